#include "lib/LxKonsole.h"

#include <gtest/gtest.h>

#include "runtime/process.h"
#include "testing/process_fixture.h"

namespace LxKonsole {
namespace {

using jetzt_testing::FakeOs;

TEST(ConsoleWriteTest, LineEndsAndEmptyTexts) {
  FakeOs os;
  os.fileKind[1] = rtl::FileKind::Char;
  jetzt_testing::RunInProcess(os, [] {
    ConsoleWriteLn(u"");
    ConsoleWrite(u"");
    ConsoleWriteLn(u"x");
    return 0;
  });
  ASSERT_EQ(os.outputWrites.size(), 2u);
  EXPECT_EQ(os.outputWrites[0], "\r\n");
  EXPECT_EQ(os.outputWrites[1], "x\r\n");  // a line and its end in one write
}

// Short lines are put together on the stack, long ones on the heap: either
// way the text and its end go out as one text.
TEST(ConsoleWriteTest, LinesOfAnyLengthKeepTheirEnd) {
  for (std::size_t length : {159, 160, 161, 1000}) {
    static rtl::Text s_line;
    s_line = rtl::Text(length, u'x');
    FakeOs os;
    os.fileKind[1] = rtl::FileKind::Disk;
    jetzt_testing::RunInProcess(os, [] {
      ConsoleWriteLn(s_line);
      return 0;
    });
    EXPECT_EQ(os.written[1], std::string(length, 'x') + "\r\n") << length;
  }
}

TEST(ConsoleWriteTest, EmptyTextOnUnusableOutputRaisesNothing) {
  FakeOs os;
  os.fileKind[1] = rtl::FileKind::Unknown;
  EXPECT_EQ(jetzt_testing::RunInProcess(os,
                                        [] {
                                          ConsoleWrite(u"");
                                          return 0;
                                        }),
            0);
}

TEST(ShowProgramInfoTest, NoticeIsOneLineWrittenInTwoPieces) {
  FakeOs os;
  os.fileKind[1] = rtl::FileKind::Char;
  os.programPath = u"C:\\Tools\\tool.exe";
  jetzt_testing::RunInProcess(os, [] {
    ShowProgramInfo(u"2009-2019", u"V1.01");
    return 0;
  });
  ASSERT_EQ(os.outputWrites.size(), 4u);
  EXPECT_EQ(os.outputWrites[0], "tool.exe V1.01 (D10.3)\r\n");
  EXPECT_EQ(os.outputWrites[1].find("\r\n"), std::string::npos);
  std::string notice = os.outputWrites[1] + os.outputWrites[2];
  EXPECT_EQ(notice.substr(notice.size() - 12), " 2009-2019\r\n");
  EXPECT_EQ(os.outputWrites[3].substr(0, 12), "    E-Mail: ");
}

}  // namespace
}  // namespace LxKonsole
