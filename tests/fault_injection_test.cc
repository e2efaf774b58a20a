// Every write of a whole run fails in turn: the n-th write for every n, on
// each kind of standard output and on each path of the program, once alone
// (a write that fails and the next that works) and once with every later
// write failing too (a full disk, a pipe whose reader is gone, a terminal
// that is gone). Each failing run is judged against a clean run of the same
// path on the same output: its writes, which of them came at the process
// end, and the beeps before each. The rules of the main flow give the rest:
//
// - A failed write is lost with the rest of its text, and the write that
//   failed raises EInOutError.
// - The main flow stops at the failure; its handler beeps and writes an
//   empty line and "EInOutError: <message>"; the exit status is then 1.
//   On a terminal that report is written at once; elsewhere it waits in
//   the stream for the last write.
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
#include "testing/program_texts.h"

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

struct Outcome {
  std::string out;
  std::string err;
  int status = 0;
  int beeps = 0;
};

// One write of a clean run to standard output.
struct CleanWrite {
  std::string bytes;
  bool atEnd = false;   // after the exit procedure: the process end's
  int beepsBefore = 0;  // beeps of the run before it
};

struct CleanRun {
  std::vector<CleanWrite> writes;
  std::string out;
  int beeps = 0;
};

CleanRun RunClean(const Path& path, rtl::FileKind kind) {
  FakeOs os;
  os.fileKind[1] = kind;
  os.arguments = path.arguments;
  os.errorMode = kInheritedErrorMode;
  EXPECT_EQ(jetzt::Run(os), 0);
  CleanRun run;
  bool ended = false;
  std::size_t written = 0;
  for (const std::string& e : os.events) {
    if (e == "beep") ++run.beeps;
    if (e == "errormode " + std::to_string(kInheritedErrorMode)) ended = true;
    if (e == "write 1") run.writes.push_back({os.outputWrites.at(written++), ended, run.beeps});
  }
  run.out = os.written[1];
  return run;
}

// What a run gives when write n fails (and, where asked, every later one).
Outcome Expected(const CleanRun& clean, rtl::FileKind kind, int n, bool later) {
  auto failed = static_cast<std::size_t>(n - 1);
  if (failed >= clean.writes.size()) return {clean.out, "", 0, clean.beeps};
  Outcome o;
  for (std::size_t i = 0; i < failed; ++i) o.out += clean.writes[i].bytes;
  o.status = 1;
  if (clean.writes[failed].atEnd) {
    // The flow was done: only the last write is lost, and reported.
    o.err = kLastWriteLost;
    o.beeps = clean.beeps;
    return o;
  }
  o.beeps = clean.writes[failed].beepsBefore + 1;
  if (!later)
    o.out += kReport;
  else if (kind == rtl::FileKind::Char)
    o.err = kLastResort;  // the report's empty line fails in turn
  else
    o.err = kLastWriteLost;  // the report waited for the last write
  return o;
}

TEST(FaultInjectionTest, EachWriteOfARunFailsInTurn) {
  const struct {
    const char* name;
    rtl::FileKind kind;
  } kKinds[] = {{"terminal", rtl::FileKind::Char},
                {"disk file", rtl::FileKind::Disk},
                {"pipe", rtl::FileKind::Pipe}};
  for (const Path& path : jetzt_testing::ProgramPaths()) {
    std::string whole;
    for (const std::string& text : path.texts) whole += text;
    for (const auto& kind : kKinds) {
      const CleanRun clean = RunClean(path, kind.kind);
      ASSERT_EQ(clean.out, whole) << path.name << " on a " << kind.name;
      for (bool later : {false, true}) {
        // Up to the first n whose write is never reached: a clean run.
        for (int n = 1;; ++n) {
          BreakingOs os;
          os.fileKind[1] = kind.kind;
          os.arguments = path.arguments;
          os.errorMode = kInheritedErrorMode;
          os.failWriteNumber = n;
          os.failLaterWritesToo = later;
          Outcome expected = Expected(clean, kind.kind, n, later);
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
