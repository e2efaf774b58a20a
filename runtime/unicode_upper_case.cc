#include "runtime/unicode_upper_case.h"

#include <cstddef>

namespace rtl {
namespace {

struct UpperCaseRun {
  char16_t first;
  char16_t last;
  int delta;
  int stride;
};

constexpr UpperCaseRun kRuns[] = {
#include "runtime/upper_case_table.inc"
};

}  // namespace

char16_t UnicodeUpperCase(char16_t unit) {
  // Binary search for the last run that starts at or before the unit.
  std::size_t low = 0;
  std::size_t high = sizeof kRuns / sizeof kRuns[0];
  while (low < high) {
    std::size_t mid = (low + high) / 2;
    if (kRuns[mid].first <= unit)
      low = mid + 1;
    else
      high = mid;
  }
  if (low == 0) return unit;
  const UpperCaseRun& run = kRuns[low - 1];
  if (unit > run.last || (unit - run.first) % run.stride != 0) return unit;
  return static_cast<char16_t>(unit + run.delta);
}

}  // namespace rtl
