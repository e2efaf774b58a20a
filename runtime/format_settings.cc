#include "runtime/format_settings.h"

#include "runtime/os.h"

namespace rtl {
namespace {

constexpr TextView kShortDayNames[7] = {u"So", u"Mo", u"Di", u"Mi", u"Do", u"Fr", u"Sa"};
constexpr TextView kShortMonthNames[12] = {u"Jan", u"Feb", u"Mär", u"Apr", u"Mai", u"Jun",
                                           u"Jul", u"Aug", u"Sep", u"Okt", u"Nov", u"Dez"};
constexpr TextView kLongMonthNames[12] = {u"Januar",    u"Februar", u"März",     u"April",
                                          u"Mai",       u"Juni",    u"Juli",     u"August",
                                          u"September", u"Oktober", u"November", u"Dezember"};

// Fills one name in place, so that a name the record can hold without the
// heap is never copied through one.
void SetName(Os& os, LocaleItem item, int index, TextView builtIn, Text& name) {
  if (!os.GetLocaleInfo(item, index, name) || name.empty()) {
    name.clear();  // then append: lighter than assign, which allows for overlap
    name.append(builtIn);
  }
}

}  // namespace

void FillFormatSettings(Os& os, TFormatSettings& settings) {
  for (int i = 0; i < 7; ++i) {
    // The locale numbers the days from Monday (1) to Sunday (7).
    int localeDay = (i + 6) % 7 + 1;
    SetName(os, LocaleItem::ShortDayName, localeDay, kShortDayNames[i], settings.ShortDayNames[i]);
  }
  for (int i = 0; i < 12; ++i) {
    SetName(os, LocaleItem::ShortMonthName, i + 1, kShortMonthNames[i],
            settings.ShortMonthNames[i]);
    SetName(os, LocaleItem::LongMonthName, i + 1, kLongMonthNames[i], settings.LongMonthNames[i]);
  }
  // A one-character separator is taken as it is and an empty one gives NUL;
  // where the locale has none that fits in one character, ":" applies.
  Text separator;
  if (os.GetLocaleInfo(LocaleItem::TimeSeparator, 0, separator))
    settings.TimeSeparator = separator.empty() ? u'\0' : separator[0];
  else
    settings.TimeSeparator = u':';
}

}  // namespace rtl
