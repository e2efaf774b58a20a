/*
 * Runs the whole program on a FakeOs and compares what it leaves there: the bytes of standard
 * output in written[1] and of standard error in written[2], the calls logged in events, and the
 * exit status. A test first sets arguments, file kinds or failing writes, because Run takes them
 * from the fake. The failure tests follow an exception to its report, on standard output or else
 * on standard error. The last test calls single routines through RunInProcess instead of Run.
 */
#include "app/jetzt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/main_flow.h"
#include "app/parameter_check.h"
#include "app/show_date_time.h"
#include "testing/fake_os.h"
#include "testing/process_fixture.h"
#include "testing/program_texts.h"

namespace jetzt {
namespace {

using jetzt_testing::FakeOs;

const std::string kHeader = jetzt_testing::Header("tool.exe");

class JetztRunTest : public ::testing::Test {
 protected:
  JetztRunTest() {
    os.UseGermanWindowsLocale();
    // Differs from the 1 that the run sets, so a mode that is not put back shows up as 1.
    os.errorMode = 0x8003;  // inherited flags besides SEM_FAILCRITICALERRORS
  }
  FakeOs os;
};

TEST_F(JetztRunTest, NoArgumentsPrintsHeaderDateAndTime) {
  EXPECT_EQ(jetzt::Run(os), 0);
  EXPECT_EQ(os.written[1], kHeader +
                               "Datum:   Mo., 1. September 2025\r\n"
                               "Uhrzeit: 09:05:07\r\n");
  EXPECT_EQ(os.written[2], "");
  // A second reading could fall after midnight and pair a date with the time of another day.
  EXPECT_EQ(os.clockReadings, 1);
  // Critical-error dialogs off for the run, the old mode back at the end.
  EXPECT_EQ(os.events.front(), "errormode 1");
  EXPECT_EQ(os.errorMode, 0x8003u);
}

TEST_F(JetztRunTest, LocaleNamesAreAdjustedAndBytesFollowTheCodePage) {
  os.time = {2026, 1, 4, 15, 23, 59, 59, 999};
  os.fileKind[1] = rtl::FileKind::Char;  // a console with code page 850
  EXPECT_EQ(jetzt::Run(os), 0);
  EXPECT_NE(os.written[1].find("Datum:   Do., 15. J\x84nner 2026\r\nUhrzeit: 23:59:59\r\n"),
            std::string::npos);
}

TEST_F(JetztRunTest, ConsoleModesAreSwitchedOnOnlyForConsoles) {
  // Bit 0 is clear in both modes and the run adds just that bit: 01F6 becomes 01F7, 0002 becomes
  // 0003.
  os.consoleMode[0] = 0x01F6;  // input console, processed input off
  os.consoleMode[1] = 0x0002;  // output console, processed output off
  os.fileKind[1] = rtl::FileKind::Char;
  jetzt::Run(os);
  EXPECT_EQ(*os.consoleMode[0], 0x01F7u);
  EXPECT_EQ(*os.consoleMode[1], 0x0003u);

  FakeOs redirected;  // no console anywhere: nothing is set
  jetzt::Run(redirected);
  // rfind from position 0 matches only at the start, so "errormode 1" does not count as a "mode"
  // entry.
  for (const std::string& e : redirected.events) EXPECT_EQ(e.rfind("mode", 0), std::string::npos);
}

TEST_F(JetztRunTest, FailureAfterTheDateLineIsReportedAfterIt) {
  os.fileKind[1] = rtl::FileKind::Char;  // one write per line
  os.failWriteNumber = 7;                // header is 6 writes, then the date line
  EXPECT_EQ(jetzt::Run(os), 1);
  // Write 7 is lost, so the report's empty line and message, writes 8 and 9, directly follow the
  // header.
  EXPECT_EQ(os.written[1], kHeader + "\r\nEInOutError: E/A-Fehler 112\r\n");
  os.failWriteNumber = 8;
  os.written[1].clear();
  os.events.clear();
  // failWriteNumber is compared with a count that must start at 0 again for write 8 to be the time
  // line.
  os.writeCalls = 0;
  EXPECT_EQ(jetzt::Run(os), 1);
  EXPECT_EQ(os.written[1], kHeader +
                               "Datum:   Mo., 1. September 2025\r\n"
                               "\r\nEInOutError: E/A-Fehler 112\r\n");
  // The beep comes before the report's empty line.
  auto beep = std::find(os.events.begin(), os.events.end(), "beep");
  ASSERT_NE(beep, os.events.end());
  EXPECT_EQ(std::count(beep, os.events.end(), "write 1"), 2);
}

TEST_F(JetztRunTest, NoUsableStandardOutputEndsInTheLastResort) {
  os.fileKind[1] = rtl::FileKind::Unknown;
  EXPECT_EQ(jetzt::Run(os), 1);
  EXPECT_EQ(os.written[1], "");
  EXPECT_EQ(os.written[2],
            "Exception EInOutError in Modul tool.exe bei 00001234.\r\nE/A-Fehler 105.\r\n\r\n");
  EXPECT_EQ(std::count(os.events.begin(), os.events.end(), "beep"), 1);
  EXPECT_EQ(os.errorMode, 0x8003u);  // restored also on this path
}

TEST_F(JetztRunTest, CharacterDeviceRefusingEveryWriteEndsInTheLastResort) {
  os.fileKind[1] = rtl::FileKind::Char;
  // The first header line throws, and so does the report in the handler. An exception thrown
  // inside a catch block leaves MainFlow, so the runtime writes the longer text with module and
  // address to standard error.
  os.failAllOutputWrites = true;
  EXPECT_EQ(jetzt::Run(os), 1);
  EXPECT_EQ(os.written[2],
            "Exception EInOutError in Modul tool.exe bei 00001234.\r\nE/A-Fehler 112.\r\n\r\n");
}

TEST_F(JetztRunTest, PipeWhoseReaderIsGoneReportsOnStandardError) {
  os.fileKind[1] = rtl::FileKind::Pipe;
  os.failAllOutputWrites = true;
  os.failError = 232;
  EXPECT_EQ(jetzt::Run(os), 1);
  EXPECT_EQ(os.written[1], "");
  // The number is failError, and the text has the short form "class: message" without the module
  // line of the last resort.
  EXPECT_EQ(os.written[2], "EInOutError: E/A-Fehler 232\r\n");
}

TEST_F(JetztRunTest, HelpSwitches) {
  const std::string kHelp = jetzt_testing::Help("tool.exe");
  const std::string kDateTime = "Datum:   Mo., 1. September 2025\r\nUhrzeit: 09:05:07\r\n";
  // Only the first switch decides, wherever it stands: "a.txt /?" gives help, "/? /x" ignores the
  // unknown second one, "/x /?" reports the first. A slash inside a word starts a switch too, so
  // "abc/h" gives help, while "-h" is an ordinary word. Only the first letter is upper-cased:
  // "/help" becomes "/Help", which is not "/H".
  struct Case {
    std::vector<rtl::Text> arguments;
    bool beep;
    std::string after;  // what follows the header
  } const cases[] = {
      {{u"/?"}, false, kHelp},
      {{u"/h"}, false, kHelp},
      {{u"/H"}, false, kHelp},
      {{u"a.txt", u"/?"}, false, kHelp},
      {{u"abc/h"}, false, kHelp},
      {{u"/?", u"/x"}, false, kHelp},
      {{u"/x"}, true, kHelp + "Der Parameter \"/X\" existiert nicht!\r\n"},
      {{u"/help"}, true, kHelp + "Der Parameter \"/Help\" existiert nicht!\r\n"},
      {{u"/"}, true, kHelp + "Der Parameter \"/\" existiert nicht!\r\n"},
      {{u"/x", u"/?"}, true, kHelp + "Der Parameter \"/X\" existiert nicht!\r\n"},
      {{u"/??"}, true, kHelp + "Der Parameter \"/??\" existiert nicht!\r\n"},
      {{u"/?x"}, true, kHelp + "Der Parameter \"/?x\" existiert nicht!\r\n"},
      {{u"/ä"}, true, kHelp + "Der Parameter \"/\xC4\" existiert nicht!\r\n"},
      {{}, false, kDateTime},
      {{u"a.txt"}, false, kDateTime},
      {{u"-h"}, false, kDateTime},
  };
  for (const Case& c : cases) {
    FakeOs run;
    run.UseGermanWindowsLocale();
    run.arguments = c.arguments;
    // An unknown switch is answered with help and an error line, but the run still counts as
    // successful.
    EXPECT_EQ(jetzt::Run(run), 0);
    EXPECT_EQ(run.written[1], kHeader + c.after)
        << jetzt_testing::Utf8(c.arguments.empty() ? u"" : c.arguments[0]);
    EXPECT_EQ(std::count(run.events.begin(), run.events.end(), "beep"), c.beep ? 1 : 0);
  }
}

TEST_F(JetztRunTest, HelpNamesTheProgramAsItIsCalled) {
  // With no backslash in the path, the name starts after the drive's colon.
  os.programPath = u"D:other.exe";
  os.arguments = {u"/?"};
  jetzt::Run(os);
  EXPECT_NE(os.written[1].find("Syntax: other.exe [/?|/H]\r\n"), std::string::npos);
  EXPECT_NE(os.written[1].find("Beispiel: other.exe\r\n"), std::string::npos);
}

// The routines without arguments work on the running process: its stream,
// and its system for the beep, the program's name, the command line and
// the clock.
TEST(ProcessFacadeTest, RoutinesWithoutArgumentsWorkOnTheRunningProcess) {
  const std::string kHelp = jetzt_testing::Help("tool.exe");
  struct Case {
    const char* name;
    std::vector<rtl::Text> arguments;
    // Lambdas without captures convert to this pointer. The comma operator turns a void call into
    // status 0, and the CheckParameters bodies return 0 only for the expected answer.
    int (*body)();
    std::string written;
    bool beep;
  } const cases[] = {
      {"ShowHeader", {}, [] { return ShowHeader(), 0; }, kHeader, false},
      {"ShowHelp", {}, [] { return ShowHelp(true), 0; }, kHelp, true},
      {"CheckParameters with a switch",
       {u"/x"},
       [] { return CheckParameters() ? 1 : 0; },
       kHelp + "Der Parameter \"/X\" existiert nicht!\r\n",
       true},
      {"CheckParameters without", {u"a"}, [] { return CheckParameters() ? 0 : 1; }, "", false},
      {"ShowDateTime",
       {},
       [] { return ShowDateTime(), 0; },
       "Datum:   Mo., 1. September 2025\r\nUhrzeit: 09:05:07\r\n",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeOs os;
    os.arguments = c.arguments;
    EXPECT_EQ(jetzt_testing::RunInProcess(os, c.body), 0);
    EXPECT_EQ(os.written[1], c.written);
    EXPECT_EQ(std::count(os.events.begin(), os.events.end(), "beep"), c.beep ? 1 : 0);
  }
}

}  // namespace
}  // namespace jetzt
