#include "lib/LxConst.h"

namespace LxConst {
namespace {

constexpr rtl::TextView kJanUpper = u"JAN";
constexpr rtl::TextView kMrzUpper = u"MRZ";
constexpr rtl::TextView kJanuarUpper = u"JANUAR";

rtl::Text UpperCased(const rtl::Text& name, const TUpperCase& upperCase) {
  rtl::Text copy = name;
  upperCase(copy);
  return copy;
}

}  // namespace

void StripShortDayNameDots(rtl::TFormatSettings& settings) {
  for (rtl::Text& name : settings.ShortDayNames) {
    if (!name.empty() && name.back() == u'.') name.pop_back();
  }
}

void AdjustMonthNames(rtl::TFormatSettings& settings, TUpperCase upperCase) {
  // Upper-casing keeps the number of units: a name of another length than
  // the text it is compared with is not upper-cased at all.
  for (rtl::Text& name : settings.ShortMonthNames) {
    if (name.size() != kJanUpper.size()) continue;
    rtl::Text upper = UpperCased(name, upperCase);
    if (upper == kJanUpper)
      name = u"Jän";
    else if (upper == kMrzUpper)
      name = u"Mär";
  }
  for (rtl::Text& name : settings.LongMonthNames) {
    if (name.size() == kJanuarUpper.size() && UpperCased(name, upperCase) == kJanuarUpper) {
      name = u"Jänner";
      break;
    }
  }
}

void AdjustNames(rtl::TFormatSettings& settings, TUpperCase upperCase) {
  StripShortDayNameDots(settings);
  AdjustMonthNames(settings, upperCase);
}

}  // namespace LxConst
