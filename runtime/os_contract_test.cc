// The contract of rtl::Os, one set of tests for every side: the system the
// tests run on (the POSIX layer, or the Windows layer under Wine) and the
// fake, so that none of them can answer differently unseen.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "runtime/date_time_format.h"
#include "runtime/os.h"
#include "runtime/text.h"
#include "testing/fake_os.h"
#include "testing/os_harness.h"

namespace rtl {
namespace {

using jetzt_testing::OsHarness;
using jetzt_testing::OutputTarget;

struct Side {
  const char* name;
  std::function<std::unique_ptr<OsHarness>()> make;
};

void PrintTo(const Side& side, std::ostream* out) { *out << side.name; }

class OsContractTest : public ::testing::TestWithParam<Side> {
 protected:
  void SetUp() override {
    harness_ = GetParam().make();
    if (harness_ == nullptr)
      GTEST_SKIP() << "this system takes its locale from the user's settings";
    if (const char* missing = harness_->MissingLocale())
      FAIL() << "locale " << missing << " is missing (tools/install-test-deps.sh makes it)";
    harness_->Restore();
  }
  void TearDown() override {
    if (harness_ != nullptr) harness_->Restore();
  }
  Os& os() { return harness_->System(); }

  std::unique_ptr<OsHarness> harness_;
};

// What a side answers with standard output led somewhere: gathered first,
// checked after the test's own output is back.
struct Observed {
  FileKind kind = FileKind::Unknown;
  bool console = true;
  bool consoleSet = true;
  rtl::ErrorNumber writeError = 0;
  std::string received;
  rtl::ErrorNumber closeError = 1;
};

TEST_P(OsContractTest, StandardOutputLedToAClosedHandleAFileOrAPipe) {
  struct Case {
    OutputTarget target;
    FileKind kind;
    bool writes;  // the bytes arrive, the write returns 0
  } const cases[] = {
      {OutputTarget::Closed, FileKind::Unknown, false},
      {OutputTarget::File, FileKind::Disk, true},
      {OutputTarget::Pipe, FileKind::Pipe, true},
      {OutputTarget::PipeWithoutReader, FileKind::Pipe, false},
  };
  for (const Case& c : cases) {
    Observed seen;
    harness_->LeadOutputTo(c.target);
    seen.kind = os().GetFileType(StdHandle::Output);
    std::uint32_t mode = 0;
    seen.console = os().GetConsoleMode(StdHandle::Output, mode);
    seen.consoleSet = os().SetConsoleMode(StdHandle::Output, kConsoleProcessedMode);
    seen.writeError = os().WriteFile(StdHandle::Output, "abc", 3);
    seen.received = harness_->Received();
    seen.closeError = os().CloseHandle(StdHandle::Output);
    harness_->Restore();

    int target = static_cast<int>(c.target);
    EXPECT_EQ(seen.kind, c.kind) << target;
    EXPECT_FALSE(seen.console) << target;  // none of them is a console
    EXPECT_FALSE(seen.consoleSet) << target;
    EXPECT_EQ(seen.received, c.writes ? "abc" : "") << target;
    EXPECT_EQ(seen.closeError, 0) << target;  // nothing more to report
    switch (c.target) {
      case OutputTarget::Closed:
        EXPECT_EQ(seen.writeError, kErrorInvalidHandle);
        break;
      case OutputTarget::PipeWithoutReader:
        // Windows may also say the pipe is not connected (233).
        EXPECT_TRUE(seen.writeError == kErrorNoData || seen.writeError == 233) << seen.writeError;
        break;
      default:
        EXPECT_EQ(seen.writeError, 0) << target;
    }
  }
}

TEST_P(OsContractTest, ClockReadingIsADateAndTimeOfTheCalendar) {
  SystemTime t;
  ASSERT_TRUE(os().GetLocalTime(t));
  EXPECT_GE(t.year, 1970);
  EXPECT_GE(t.month, 1);
  EXPECT_LE(t.month, 12);
  EXPECT_GE(t.day, 1);
  EXPECT_LE(t.day, 31);
  EXPECT_EQ(t.dayOfWeek, DayOfWeek(t.year, t.month, t.day));
  EXPECT_GE(t.hour, 0);
  EXPECT_LE(t.hour, 23);
  EXPECT_GE(t.minute, 0);
  EXPECT_LE(t.minute, 59);
  EXPECT_GE(t.second, 0);
  EXPECT_LE(t.second, 59);
  EXPECT_GE(t.milliseconds, 0);
  EXPECT_LE(t.milliseconds, 999);
}

// Outside its range an item never answers; inside it, a side with names
// answers every index with a name, and under German names with the one of
// its place (Monday first, the long month name standing alone).
TEST_P(OsContractTest, LocaleItemsInsideTheirRangeOnly) {
  struct Case {
    LocaleItem item;
    int first;
    int last;
    const char16_t* firstName;  // "Mo" or "Mo." alike
    const char16_t* lastName;
  } const cases[] = {
      {LocaleItem::ShortDayName, 1, 7, u"Mo", u"So"},
      {LocaleItem::ShortMonthName, 1, 12, u"Jan", u"Dez"},
      {LocaleItem::LongMonthName, 1, 12, u"Januar", u"Dezember"},
  };
  bool german = harness_->HasGermanNames();
  auto isGerman = [](const Text& name, const char16_t* expected) {
    return name == expected || name == Text(expected) + u".";
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.item));
    Text name;
    EXPECT_FALSE(os().GetLocaleInfo(c.item, c.first - 1, name));
    EXPECT_FALSE(os().GetLocaleInfo(c.item, c.last + 1, name));
    for (int index = c.first; index <= c.last; ++index) {
      name.clear();
      bool answered = os().GetLocaleInfo(c.item, index, name);
      if (answered) {
        EXPECT_FALSE(name.empty()) << index;
      }
      if (!german) continue;
      EXPECT_TRUE(answered) << index;
      if (index == c.first) {
        EXPECT_TRUE(isGerman(name, c.firstName)) << name.size();
      }
      if (index == c.last) {
        EXPECT_TRUE(isGerman(name, c.lastName)) << name.size();
      }
    }
  }
  Text separator;
  bool answered = os().GetLocaleInfo(LocaleItem::TimeSeparator, 0, separator);
  if (answered) {
    EXPECT_EQ(separator.size(), 1u);
  }
  if (german) {
    EXPECT_EQ(separator, u":");
  }
}

TEST_P(OsContractTest, UpperCasesUnitByUnitAndEncodes) {
  Text text = u"/äßéz\u0101";
  os().UpperCase(text);
  EXPECT_EQ(text, u"/ÄßÉZ\u0100");
  EXPECT_EQ(os().Encode(kCodePageUtf8, u"Jänner"), "J\xc3\xa4nner");
  EXPECT_EQ(os().Encode(kCodePageLatin1, u"Jänner"), "J\xe4nner");
  EXPECT_EQ(os().Encode(kCodePageLatin1, u""), "");
}

TEST_P(OsContractTest, ProgramNameAndArgumentsOutsideTheRange) {
  Text name = ExtractFileName(os().ProgramPath(), os().PathDelimiters());
  EXPECT_FALSE(name.empty());
  int count = os().ArgumentCount();
  EXPECT_GE(count, 0);
  EXPECT_EQ(os().Argument(0), u"");
  EXPECT_EQ(os().Argument(count + 1), u"");
}

// Where a locale has a stand-alone month name beside the genitive of a
// date (Polish), the long month name is the one that stands alone.
TEST_P(OsContractTest, LongMonthNameStandsAlone) {
  if (!harness_->StartWithLocale("pl_PL.UTF-8"))
    GTEST_SKIP() << "this side starts under no named locale, or pl_PL.UTF-8 is missing "
                    "(tools/install-test-deps.sh makes it)";
  Text january;
  Text shortJanuary;
  ASSERT_TRUE(os().GetLocaleInfo(LocaleItem::LongMonthName, 1, january));
  ASSERT_TRUE(os().GetLocaleInfo(LocaleItem::ShortMonthName, 1, shortJanuary));
  EXPECT_EQ(january, u"styczeń");  // not "stycznia"
  EXPECT_EQ(shortJanuary, u"sty");
}

INSTANTIATE_TEST_SUITE_P(Sides, OsContractTest,
                         ::testing::Values(Side{"System", jetzt_testing::SystemHarness},
                                           Side{"SystemGerman", jetzt_testing::GermanSystemHarness},
                                           Side{"Fake", jetzt_testing::FakeHarness}),
                         [](const ::testing::TestParamInfo<Side>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace rtl
