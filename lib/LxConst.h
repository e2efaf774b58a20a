// Shared constants and types of the reusable modules, and the adjustment
// of the day and month names at start-up.
#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>

#include "runtime/format_settings.h"
#include "runtime/os.h"
#include "runtime/text.h"

namespace LxConst {

// Upper-cases a text in place, one UTF-16 unit to one unit, by the rules of
// the system it carries (rtl::Os::UpperCase): the running system in the
// program, a fake in a test. One made without a system changes nothing and
// tests false.
class TUpperCase {
 public:
  TUpperCase() = default;
  explicit TUpperCase(rtl::Os& os) : os_(&os) {}
  explicit operator bool() const { return os_ != nullptr; }
  void operator()(rtl::Text& text) const {
    if (os_ != nullptr) os_->UpperCase(text);
  }

 private:
  rtl::Os* os_ = nullptr;
};

// A set of byte-sized characters: one membership bit for each code from 0
// to 255. A character whose code is above 255 is never a member.
class TCharSet {
 public:
  TCharSet() = default;
  TCharSet(std::initializer_list<unsigned char> members) {
    for (unsigned char c : members) bits_.set(c);
  }
  void Include(unsigned char c) { bits_.set(c); }
  bool Contains(char16_t c) const { return c <= 255 && bits_.test(c); }

 private:
  std::bitset<256> bits_;
};

// Removes one trailing full stop from each short day name.
void StripShortDayNameDots(rtl::TFormatSettings& settings);

// Short January and March names "JAN"/"MRZ" (in any case) become "Jän" and
// "Mär"; the first long month name "JANUAR" (in any case) becomes "Jänner".
// upperCase decides what "in any case" means.
void AdjustMonthNames(rtl::TFormatSettings& settings, TUpperCase upperCase);

// Both adjustments, in that order.
void AdjustNames(rtl::TFormatSettings& settings, TUpperCase upperCase);

// Of the running process (lib/process_facade.cc): the module's start-up,
// both adjustments of the process-wide record with the system's
// upper-casing.
void Initialize();

}  // namespace LxConst
