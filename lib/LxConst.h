// Shared constants and types of the reusable modules, and the adjustment
// of the process-wide day and month names at start-up.
#pragma once

#include <bitset>
#include <cstdint>

namespace LxConst {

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
void StripShortDayNameDots();

// Short January and March names "JAN"/"MRZ" (in any case) become "Jän" and
// "Mär"; the first long month name "JANUAR" (in any case) becomes "Jänner".
void AdjustMonthNames();

// Start-up of the module: both adjustments, in that order.
void Initialize();

}  // namespace LxConst
