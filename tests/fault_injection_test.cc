// Every write of a whole run fails in turn: the n-th write for every n, on
// each kind of standard output and on each path of the program, once alone
// (a write that fails and the next that works) and once with every later
// write failing too (a full disk, a pipe whose reader is gone, a terminal
// that is gone). The expected outcome is worked out here from the rules of
// the stream and of the main flow, not taken from a run:
//
// - The stream: a terminal gets each write at once; a disk file or a pipe
//   gets 128-byte blocks when the buffer is full and the rest at the end. A
//   failed block is lost with the rest of its text, and the write that
//   filled the buffer raises EInOutError.
// - The main flow stops at the failure; its handler beeps and writes an
//   empty line and "EInOutError: <message>"; the exit status is then 1.
// - When the report's own write fails, the last resort writes out the
//   stream, puts its text on standard error and the exit status is 1.
// - When the last write at the process end fails, "EInOutError: <message>"
//   goes to standard error and the exit status is 1.
// - The exit procedure runs on every path, before the last write.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/jetzt.h"
#include "testing/fake_os.h"
#include "tests/program_texts.h"

namespace {

using jetzt_testing::FakeOs;

// Fails every write to standard output from the n-th write of the run on,
// where asked; otherwise only the n-th.
class BreakingOs : public FakeOs {
 public:
  bool failLaterWritesToo = false;
  rtl::ErrorNumber WriteFile(rtl::StdHandle handle, const char* data, std::size_t size) override {
    if (failLaterWritesToo && failWriteNumber > 0 && writeCalls + 1 >= failWriteNumber)
      failAllOutputWrites = true;
    return FakeOs::WriteFile(handle, data, size);
  }
};

constexpr std::uint32_t kInheritedErrorMode = 0x8003;
const std::string kReport = "\r\nEInOutError: E/A-Fehler 112\r\n";
const std::string kLastWriteLost = "EInOutError: E/A-Fehler 112\r\n";
const std::string kLastResort =
    "Exception EInOutError in Modul tool.exe bei 00001234.\r\nE/A-Fehler 112.\r\n\r\n";

using Path = jetzt_testing::ProgramPath;
const std::vector<std::string>& kHeader = jetzt_testing::HeaderTexts();

struct Outcome {
  std::string out;
  std::string err;
  int status = 0;
  int beeps = 0;
};

// What a run gives when write n fails (and, where asked, every later one).
Outcome Expected(const Path& path, rtl::FileKind kind, int n, bool later) {
  std::string clean;
  std::vector<std::size_t> ends;  // where each text ends in the output
  for (const std::string& t : path.texts) ends.push_back((clean += t).size());
  // Texts written before the failure stopped the flow; the unknown switch
  // beeps once the header is out.
  auto flowBeeps = [&](std::size_t textsDone) {
    return path.helpBeeps && textsDone >= kHeader.size() ? 1 : 0;
  };
  Outcome o;
  if (kind == rtl::FileKind::Char) {
    std::size_t failed = static_cast<std::size_t>(n - 1);  // one write per text
    if (failed >= path.texts.size()) return {clean, "", 0, flowBeeps(path.texts.size())};
    o.out = clean.substr(0, failed == 0 ? 0 : ends[failed - 1]);
    o.beeps = flowBeeps(failed) + 1;
    o.status = 1;
    if (later)
      o.err = kLastResort;  // the report's empty line fails in turn
    else
      o.out += kReport;
    return o;
  }
  std::size_t blocks = clean.size() / 128;
  bool remainder = clean.size() % 128 != 0;
  std::size_t failed = static_cast<std::size_t>(n);
  if (failed <= blocks) {
    // The text whose bytes filled the block raised; the report waits in the
    // emptied buffer for the last write.
    std::size_t filler = static_cast<std::size_t>(
        std::lower_bound(ends.begin(), ends.end(), failed * 128) - ends.begin());
    o.out = clean.substr(0, (failed - 1) * 128);
    o.beeps = flowBeeps(filler) + 1;
    o.status = 1;
    if (later)
      o.err = kLastWriteLost;
    else
      o.out += kReport;
    return o;
  }
  if (failed == blocks + 1 && remainder)
    return {clean.substr(0, blocks * 128), kLastWriteLost, 1, flowBeeps(path.texts.size())};
  return {clean, "", 0, flowBeeps(path.texts.size())};
}

TEST(FaultInjectionTest, EachWriteOfARunFailsInTurn) {
  const struct {
    const char* name;
    rtl::FileKind kind;
  } kKinds[] = {{"terminal", rtl::FileKind::Char},
                {"disk file", rtl::FileKind::Disk},
                {"pipe", rtl::FileKind::Pipe}};
  for (const Path& path : jetzt_testing::ProgramPaths()) {
    for (const auto& text : path.texts)
      ASSERT_LE(text.size(), 128u) << "one write per text on a terminal";
    for (const auto& kind : kKinds) {
      for (bool later : {false, true}) {
        // Up to the first n whose write is never reached: a clean run.
        for (int n = 1;; ++n) {
          BreakingOs os;
          os.fileKind[1] = kind.kind;
          os.arguments = path.arguments;
          os.errorMode = kInheritedErrorMode;
          os.failWriteNumber = n;
          os.failLaterWritesToo = later;
          Outcome expected = Expected(path, kind.kind, n, later);
          SCOPED_TRACE(std::string(path.name) + " on a " + kind.name + ", write " +
                       std::to_string(n) + (later ? " and later writes" : " alone") + " failing");

          int status = jetzt::Run(os);

          EXPECT_EQ(os.written[1], expected.out);
          EXPECT_EQ(os.written[2], expected.err);
          EXPECT_EQ(status, expected.status);
          EXPECT_EQ(std::count(os.events.begin(), os.events.end(), "beep"), expected.beeps);
          // The exit procedure ran, and ran before the last write: after
          // it come at most that write and the report on standard error.
          EXPECT_EQ(os.errorMode, kInheritedErrorMode);
          auto restore = std::find(os.events.begin(), os.events.end(),
                                   "errormode " + std::to_string(kInheritedErrorMode));
          ASSERT_NE(restore, os.events.end());
          int outputAfter = 0;
          for (auto e = restore + 1; e != os.events.end(); ++e) {
            EXPECT_NE(*e, "beep");
            if (*e == "write 1" || *e == "failed write 1") ++outputAfter;
          }
          EXPECT_LE(outputAfter, kind.kind == rtl::FileKind::Char ? 0 : 1);
          if (os.writeCalls < n) break;
        }
      }
    }
  }
}

}  // namespace
