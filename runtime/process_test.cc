/*
 * Drives whole runs of RunProcess through RunInProcess on a FakeOs and checks the exit status,
 * what reached each standard stream and the order of events. Module hooks, main flows and exit
 * procedures append words to one global trace, so a single string comparison proves an order of
 * calls. The fake is set up before a run and its records are read after it. Terminations happen in
 * death-test children, and the report text is also tested directly, without a run.
 */
#include "runtime/process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/exceptions.h"
#include "testing/process_fixture.h"

namespace rtl {
namespace {

using jetzt_testing::FakeOs;
using jetzt_testing::RunInProcess;

// The hooks are plain function pointers, so their lambdas cannot capture and must reach the trace
// through a global. It outlives each test: one that compares it clears it first.
std::string g_trace;

TEST(RunProcessTest, OrderOfStartUpExitProceduresAndShutDown) {
  static constexpr Module kModules[] = {
      {[] { g_trace += "init1 "; }, [] { g_trace += "fini1 "; }},
      {[] { g_trace += "init2 "; }, [] { g_trace += "fini2 "; }},
  };
  FakeOs os;
  g_trace.clear();
  int status = RunInProcess(
      os,
      [] {
        g_trace += "main ";
        AddExitProc([] { g_trace += "exit1 "; });
        AddExitProc([] { g_trace += "exit2 "; });
        return 0;
      },
      kModules, 2);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(os.startups, 1);
  EXPECT_EQ(g_trace, "init1 init2 main exit2 exit1 fini2 fini1 ");
}

TEST(RunProcessTest, FailedStartUpShutsDownOnlyTheModulesStarted) {
  static constexpr Module kModules[] = {
      {[] { g_trace += "init1 "; }, [] { g_trace += "fini1 "; }},
      {[] { throw EInOutError(5); }, [] { g_trace += "fini2 "; }},
  };
  FakeOs os;
  g_trace.clear();
  // The second Initialize throws before RunProcess counts its module, so started stays 1 and
  // EndProcess finalizes index 0 alone.
  int status = RunInProcess(
      os, [] { return 0; }, kModules, 2);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(g_trace, "init1 fini1 ");
  EXPECT_EQ(os.written[2],
            "Exception EInOutError in Modul tool.exe bei 00001234.\r\n"
            "Dateizugriff verweigert.\r\n\r\n");
}

TEST(RunProcessTest, LastResortWritesOutTheStreamThenTheReportAndRunsExitProcedures) {
  FakeOs os;
  g_trace.clear();
  int status = RunInProcess(os, [] {
    AddExitProc([] { g_trace += "exit "; });
    StdOut().Write(u"before");
    // An exception outside the Exception family leaves LastResort its defaults: class name
    // "Exception", offset 0 and an empty message, which gets no full stop.
    throw std::runtime_error("not of the family");
    // Never reached, but it makes the lambda return int; with the throw alone the deduced type
    // would be void.
    return 0;
  });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(g_trace, "exit ");
  EXPECT_EQ(os.written[1], "before");
  EXPECT_EQ(os.written[2], "Exception Exception in Modul tool.exe bei 00000000.\r\n\r\n\r\n");
  // The buffered text leaves first: where both streams go to one file, it
  // stands before the report, as it was written.
  auto firstWrite = [&os](const char* event) {
    // An event that never happened yields events.size(), so a missing "write 1" fails the
    // comparison below.
    return std::find(os.events.begin(), os.events.end(), event) - os.events.begin();
  };
  EXPECT_LT(firstWrite("write 1"), firstWrite("write 2"));
}

TEST(RunProcessTest, OutOfMemoryLeavingTheFlow) {
  FakeOs os;
  int status = RunInProcess(os, []() -> int { throw std::bad_alloc(); });
  EXPECT_EQ(status, 1);
  // LastResort makes a new EOutOfMemory only for its name and text and does not ask it for an
  // address, hence the zero offset.
  EXPECT_EQ(os.written[2],
            "Exception EOutOfMemory in Modul tool.exe bei 00000000.\r\n"
            "Zu wenig Arbeitsspeicher.\r\n\r\n");
}

TEST(RunProcessTest, LostLastWriteIsReportedOnStandardError) {
  FakeOs os;
  // On a pipe the 5 bytes wait in the 128-byte buffer, so Write succeeds and the failure first
  // shows in EndProcess, which turns the flow's 0 into 1.
  os.fileKind[1] = FileKind::Pipe;
  os.failWriteNumber = 1;
  os.failError = 232;
  os.oemcp = 850;
  int status = RunInProcess(os, [] {
    StdOut().Write(u"short");
    return 0;
  });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(os.written[1], "");
  EXPECT_EQ(os.written[2], "EInOutError: E/A-Fehler 232\r\n");
}

// Every end of a run that used standard output closes it, once.
TEST(RunProcessTest, EveryEndClosesTheOutputItUsed) {
  static constexpr Module kFailingStart[] = {{[] { throw EInOutError(5); }, nullptr}};
  struct Case {
    const char* what;
    int (*body)();
    const Module* modules;
    int expectedStatus;
  } const kCases[] = {
      {"normal end",
       [] {
         StdOut().Write(u"x");
         return 0;
       },
       nullptr, 0},
      {"reported failure",
       [] {
         StdOut().Write(u"x");
         return 1;
       },
       nullptr, 1},
      {"last resort",
       []() -> int {
         StdOut().Write(u"x");
         throw std::runtime_error("not of the family");
       },
       nullptr, 1},
      {"failed start-up", [] { return 0; }, kFailingStart, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    FakeOs os;
    int status = RunInProcess(os, c.body, c.modules, c.modules != nullptr ? 1 : 0);
    EXPECT_EQ(status, c.expectedStatus);
    std::vector<std::string> ends;
    for (const std::string& e : os.events)
      if (e == "close 1") ends.push_back(e);
    std::vector<std::string> expected;
    // The failed start-up writes nothing, so its stream is never opened and Close returns before
    // it reaches CloseHandle.
    if (c.modules == nullptr) expected.emplace_back("close 1");
    EXPECT_EQ(ends, expected);
  }
}

TEST(RunProcessTest, ErrorAtCloseIsReportedOnStandardError) {
  FakeOs os;
  os.closeError = 112;
  int status = RunInProcess(os, [] {
    StdOut().Write(u"all");
    return 0;
  });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(os.written[1], "all");
  EXPECT_EQ(os.written[2], "EInOutError: E/A-Fehler 112\r\n");
}

// A termination from inside the C++ runtime ends the process with status
// 1 and the fixed report, not with an abort. The death test's process
// shows on its real standard error what the fake was given for its own.
TEST(RunProcessDeathTest, TerminationEndsWithStatus1AndTheFixedReport) {
  struct ReportingOs : FakeOs {
    ErrorNumber WriteFile(StdHandle handle, const char* data, std::size_t size) override {
      // The length is passed as the precision because data comes with a size, not a promised
      // terminator; the brackets show where one write begins and ends.
      if (handle == StdHandle::Error) std::fprintf(stderr, "[%.*s]", static_cast<int>(size), data);
      return FakeOs::WriteFile(handle, data, size);
    }
  };
  ReportingOs os;
  EXPECT_EXIT(RunInProcess(os, []() -> int { std::terminate(); }), testing::ExitedWithCode(1),
              "\\[Exception\r\n\r\n\\]");
}

// The process's state exists only during a run: used outside one, each
// accessor ends the process and says which it was, not a null access.
TEST(ProcessStateDeathTest, AccessorsOutsideARunEndTheProcessWithAMessage) {
  // gtest runs suites named DeathTest first, so no other test here has yet had RunProcess replace
  // the terminate handler whose output is matched.
  EXPECT_DEATH(Platform(), "rtl::Platform\\(\\) used outside a run of rtl::RunProcess");
  EXPECT_DEATH(StdOut(), "rtl::StdOut\\(\\) used outside a run");
  EXPECT_DEATH(FormatSettings(), "rtl::FormatSettings\\(\\) used outside a run");
  EXPECT_DEATH(AddExitProc([] {}), "rtl::AddExitProc\\(\\) used outside a run");
  EXPECT_FALSE(InRun());
}

TEST(LastResortTextTest, FullStopOnlyWhereMissingAndCutAt1023) {
  EXPECT_EQ(LastResortText(u"EInOutError", u"jetzt", 0xABCDEF, u"E/A-Fehler 105"),
            u"Exception EInOutError in Modul jetzt bei 00ABCDEF.\r\nE/A-Fehler 105.\r\n");
  EXPECT_EQ(LastResortText(u"E", u"m", 0, u"Ende."),
            u"Exception E in Modul m bei 00000000.\r\nEnde.\r\n");
  EXPECT_EQ(LastResortText(u"E", u"m", 0, u""), u"Exception E in Modul m bei 00000000.\r\n\r\n");
  // The cut counts the heading too: 38 characters with its line end, then 985 of the 2000 x; the
  // added stop and last line end fall away.
  Text longMessage(2000, u'x');
  Text text = LastResortText(u"E", u"m", 0, longMessage);
  EXPECT_EQ(text.size(), 1023u);
  EXPECT_EQ(text.back(), u'x');
}

}  // namespace
}  // namespace rtl
