#include "runtime/std_output.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/exceptions.h"
#include "testing/fake_os.h"

namespace rtl {
namespace {

using jetzt_testing::FakeOs;

TEST(StdOutputStreamTest, DiskFileCollects128ByteBlocksAndTheRestAtFlush) {
  FakeOs os;
  os.fileKind[1] = FileKind::Disk;
  StdOutputStream out(os);
  out.Write(Text(100, u'a'));
  EXPECT_TRUE(os.outputWrites.empty());
  out.Write(Text(200, u'b'));
  ASSERT_EQ(os.outputWrites.size(), 2u);
  EXPECT_EQ(os.outputWrites[0], std::string(100, 'a') + std::string(28, 'b'));
  EXPECT_EQ(os.outputWrites[1], std::string(128, 'b'));
  EXPECT_EQ(out.Flush(), 0);
  ASSERT_EQ(os.outputWrites.size(), 3u);
  EXPECT_EQ(os.outputWrites[2], std::string(44, 'b'));
  EXPECT_EQ(out.Flush(), 0);  // nothing left, nothing written
  EXPECT_EQ(os.outputWrites.size(), 3u);
}

// A file gets full blocks only, wherever the texts end: a text that stops
// a byte short of a full buffer writes nothing; the next one completes it.
TEST(StdOutputStreamTest, FileGetsOnlyFullBlocksWhereverTextsEnd) {
  // Lengths of the texts written one after the other.
  const std::vector<std::size_t> cases[] = {
      {127}, {127, 1}, {127, 2}, {128}, {1, 126, 1, 127, 2}, {255},
  };
  for (const std::vector<std::size_t>& lengths : cases) {
    FakeOs os;
    os.fileKind[1] = FileKind::Disk;
    StdOutputStream out(os);
    std::size_t total = 0;
    for (std::size_t length : lengths) {
      out.Write(Text(length, u'x'));
      total += length;
    }
    for (const std::string& block : os.outputWrites) EXPECT_EQ(block.size(), 128u) << total;
    EXPECT_EQ(os.outputWrites.size(), total / 128) << total;
    EXPECT_EQ(out.Flush(), 0);
    EXPECT_EQ(os.written[1].size(), total);
    if (total % 128 != 0) {
      EXPECT_EQ(os.outputWrites.back().size(), total % 128) << total;
    }
  }
}

TEST(StdOutputStreamTest, CharacterDeviceGetsEveryWriteAtOnceIn128BytePieces) {
  FakeOs os;
  os.fileKind[1] = FileKind::Char;
  StdOutputStream out(os);
  out.Write(u"a");
  out.Write(Text(300, u'b'));
  ASSERT_EQ(os.outputWrites.size(), 4u);
  EXPECT_EQ(os.outputWrites[0], "a");
  EXPECT_EQ(os.outputWrites[1], std::string(128, 'b'));
  EXPECT_EQ(os.outputWrites[2], std::string(128, 'b'));
  EXPECT_EQ(os.outputWrites[3], std::string(44, 'b'));
}

// A console shows each write by itself: a piece for it ends after the last
// whole character, still at most 128 bytes. A file or a pipe joins the
// pieces and keeps its full blocks. "日" is three bytes in UTF-8: "a" and 42
// of them are 127 bytes, so the 43rd is cut by a full buffer.
TEST(StdOutputStreamTest, ConsolePiecesEndOnWholeCharactersFilesKeepFullBlocks) {
  Text line = u"a" + Text(60, u'日');
  struct Case {
    FileKind kind;
    std::vector<std::size_t> pieces;  // sizes of the writes, flush included
  } const kCases[] = {
      {FileKind::Char, {127, 54}},
      {FileKind::Disk, {128, 53}},
      {FileKind::Pipe, {128, 53}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    FakeOs os;
    os.fileKind[1] = c.kind;
    os.consoleCP = kCodePageUtf8;
    os.acp = kCodePageUtf8;
    StdOutputStream out(os);
    out.Write(line);
    EXPECT_EQ(out.Flush(), 0);
    std::vector<std::size_t> pieces;
    for (const std::string& piece : os.outputWrites) pieces.push_back(piece.size());
    EXPECT_EQ(pieces, c.pieces);
    EXPECT_EQ(os.written[1], jetzt_testing::Utf8(line));
  }
}

// The bytes held back from a failed console piece belong to the lost text:
// they never reach the next one.
TEST(StdOutputStreamTest, ConsolePieceThatFailsTakesTheCutCharacterWithIt) {
  FakeOs os;
  os.fileKind[1] = FileKind::Char;
  os.consoleCP = kCodePageUtf8;
  os.failWriteNumber = 1;
  StdOutputStream out(os);
  EXPECT_THROW(out.Write(u"a" + Text(60, u'日')), EInOutError);
  out.Write(u"c");
  EXPECT_EQ(os.written[1], "c");
}

TEST(StdOutputStreamTest, CodePageByKindOfOutput) {
  struct Case {
    FileKind kind;
    std::uint32_t consoleCP;
    std::string bytes;
  } const cases[] = {
      {FileKind::Char, 850, "J\x84nner"},  // console code page
      {FileKind::Char, 0, "J\xE4nner"},    // no console: ANSI code page
      {FileKind::Disk, 850, "J\xE4nner"},  // redirected: ANSI code page
      {FileKind::Pipe, 850, "J\xE4nner"},
  };
  for (const Case& c : cases) {
    FakeOs os;
    os.fileKind[1] = c.kind;
    os.consoleCP = c.consoleCP;
    StdOutputStream out(os);
    out.Write(u"Jänner");
    out.Flush();
    EXPECT_EQ(os.written[1], c.bytes);
  }
}

// A text converts on the stack up to kStackBytes bytes and on the heap
// beyond; both arrive whole, in 128-byte pieces on a character device.
TEST(StdOutputStreamTest, TextsAroundTheStackLimitArriveWhole) {
  const std::size_t limit = StdOutputStream::kStackBytes;
  for (std::size_t units : {limit / 2 - 1, limit / 2, limit / 2 + 1, limit * 2}) {
    FakeOs os;
    os.fileKind[1] = FileKind::Char;
    os.consoleCP = kCodePageUtf8;  // two bytes for each "ä"
    StdOutputStream out(os);
    out.Write(Text(units, u'ä'));
    std::string expected;
    for (std::size_t i = 0; i < units; ++i) expected += "\xC3\xA4";
    EXPECT_EQ(os.written[1], expected) << units;
    EXPECT_EQ(os.outputWrites.size(), (2 * units + 127) / 128) << units;
  }
}

TEST(StdOutputStreamTest, EmptyTextNeverOpensOrFails) {
  FakeOs os;
  os.fileKind[1] = FileKind::Unknown;
  StdOutputStream out(os);
  out.Write(u"");
  EXPECT_FALSE(out.IsOpen());
  EXPECT_EQ(os.writeCalls, 0);
}

TEST(StdOutputStreamTest, UnusableOutputFailsWith105AtEveryWrite) {
  FakeOs os;
  os.fileKind[1] = FileKind::Unknown;
  StdOutputStream out(os);
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      out.Write(u"x");
      FAIL() << "no exception";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.ErrorCode(), 105);
      EXPECT_EQ(e.Message(), u"E/A-Fehler 105");
    }
    EXPECT_FALSE(out.IsOpen());
  }
  EXPECT_EQ(os.writeCalls, 0);
}

TEST(StdOutputStreamTest, FailedBufferAndRestOfItsTextAreLostThenWritingGoesOn) {
  FakeOs os;
  os.fileKind[1] = FileKind::Disk;
  os.failWriteNumber = 1;
  StdOutputStream out(os);
  out.Write(Text(100, u'a'));
  try {
    out.Write(Text(300, u'b'));  // the first full buffer fails
    FAIL() << "no exception";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.ErrorCode(), 112);
    EXPECT_EQ(e.Message(), u"E/A-Fehler 112");
  }
  EXPECT_TRUE(out.IsOpen());
  out.Write(u"c");
  EXPECT_EQ(out.Flush(), 0);
  EXPECT_EQ(os.written[1], "c");
}

TEST(StdOutputStreamTest, FlushReportsTheErrorOfTheLastWrite) {
  FakeOs os;
  os.fileKind[1] = FileKind::Pipe;
  os.failWriteNumber = 1;
  os.failError = 232;
  StdOutputStream out(os);
  out.Write(u"x");
  EXPECT_EQ(out.Flush(), 232);
  EXPECT_EQ(out.Flush(), 0);  // the lost bytes are not tried again
}

// Close: the last write, then the close; the first error counts. A stream
// never opened closes nothing.
TEST(StdOutputStreamTest, CloseWritesOutThenClosesAndGivesTheFirstError) {
  struct Case {
    const char* what;
    bool write;
    int failWriteNumber;
    ErrorNumber closeError;
    ErrorNumber expected;
    const char* lastEvents;
  } const kCases[] = {
      {"both succeed", true, 0, 0, 0, "write 1|close 1"},
      {"close fails", true, 0, 112, 112, "write 1|close 1"},
      {"write fails", true, 1, 0, 232, "failed write 1|close 1"},
      {"both fail", true, 1, 112, 232, "failed write 1|close 1"},
      {"never opened", false, 0, 112, 0, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    FakeOs os;
    os.fileKind[1] = FileKind::Disk;
    os.failWriteNumber = c.failWriteNumber;
    os.failError = 232;
    os.closeError = c.closeError;
    StdOutputStream out(os);
    if (c.write) out.Write(u"x");
    EXPECT_EQ(out.Close(), c.expected);
    std::string events;
    for (const std::string& e : os.events) events += (events.empty() ? "" : "|") + e;
    EXPECT_EQ(events, c.lastEvents);
  }
}

TEST(InOutErrorMessageTest, MessagesByNumber) {
  EXPECT_EQ(InOutErrorMessage(2), u"Datei nicht gefunden");
  EXPECT_EQ(InOutErrorMessage(3), u"Ungültiger Dateiname");
  EXPECT_EQ(InOutErrorMessage(4), u"Zu viele geöffnete Dateien");
  EXPECT_EQ(InOutErrorMessage(5), u"Dateizugriff verweigert");
  EXPECT_EQ(InOutErrorMessage(100), u"Versuch hinter dem Dateiende zu lesen");
  EXPECT_EQ(InOutErrorMessage(101), u"Zu wenig Speicherplatz");
  EXPECT_EQ(InOutErrorMessage(106), u"Ungültige numerische Eingabe");
  EXPECT_EQ(InOutErrorMessage(232), u"E/A-Fehler 232");
  EXPECT_EQ(InOutErrorMessage(-1), u"E/A-Fehler -1");
}

}  // namespace
}  // namespace rtl
