#include "lib/LxKonsole.h"

#include <gtest/gtest.h>

#include "runtime/std_output.h"
#include "testing/fake_os.h"
#include "testing/process_fixture.h"

namespace LxKonsole {
namespace {

using jetzt_testing::FakeOs;

TEST(ConsoleWriteTest, LineEndsAndEmptyTexts) {
  FakeOs os;
  os.fileKind[1] = rtl::FileKind::Char;
  rtl::StdOutputStream out(os);
  ConsoleWriteLn(out, u"");
  ConsoleWrite(out, u"");
  ConsoleWriteLn(out, u"x");
  ASSERT_EQ(os.outputWrites.size(), 2u);
  EXPECT_EQ(os.outputWrites[0], "\r\n");
  EXPECT_EQ(os.outputWrites[1], "x\r\n");  // a line and its end in one write
}

// Short lines are put together on the stack, long ones on the heap: either
// way the text and its end go out as one text.
TEST(ConsoleWriteTest, LinesOfAnyLengthKeepTheirEnd) {
  for (std::size_t length : {159, 160, 161, 1000}) {
    FakeOs os;
    os.fileKind[1] = rtl::FileKind::Disk;
    rtl::StdOutputStream out(os);
    ConsoleWriteLn(out, rtl::Text(length, u'x'));
    out.Flush();
    EXPECT_EQ(os.written[1], std::string(length, 'x') + "\r\n") << length;
  }
}

TEST(ConsoleWriteTest, EmptyTextOnUnusableOutputRaisesNothing) {
  FakeOs os;
  os.fileKind[1] = rtl::FileKind::Unknown;
  rtl::StdOutputStream out(os);
  EXPECT_NO_THROW(ConsoleWrite(out, u""));
}

TEST(ShowProgramInfoTest, NoticeIsOneLineWrittenInTwoPieces) {
  FakeOs os;
  os.fileKind[1] = rtl::FileKind::Char;
  rtl::StdOutputStream out(os);
  ShowProgramInfo(out, u"tool.exe", u"2009-2019", u"V1.01");
  ASSERT_EQ(os.outputWrites.size(), 4u);
  EXPECT_EQ(os.outputWrites[0], "tool.exe V1.01 (D10.3)\r\n");
  EXPECT_EQ(os.outputWrites[1].find("\r\n"), std::string::npos);
  std::string notice = os.outputWrites[1] + os.outputWrites[2];
  EXPECT_EQ(notice.substr(notice.size() - 12), " 2009-2019\r\n");
  EXPECT_EQ(os.outputWrites[3].substr(0, 12), "    E-Mail: ");
}

// Without a stream, the writes and the header go to the running process's
// standard output, the header with its program's name.
TEST(ProcessFacadeTest, WritesGoToTheRunningProcess) {
  FakeOs os;
  os.programPath = u"D:other.exe";
  jetzt_testing::RunInProcess(os, [] {
    ConsoleWrite(u"a");
    ConsoleWriteLn(u"b");
    ShowProgramInfo(u"2001-2002", u"V9");
    return 0;
  });
  const std::string start = "ab\r\nother.exe V9 (D10.3)\r\n";
  EXPECT_EQ(os.written[1].substr(0, start.size()), start);
  EXPECT_NE(os.written[1].find(" 2001-2002\r\n"), std::string::npos);
}

}  // namespace
}  // namespace LxKonsole
