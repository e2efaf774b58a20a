// Unicode simple upper-case mapping of one UTF-16 unit. Portable; serves
// the systems whose own upper-casing is not the platform's.
#pragma once

namespace rtl {

// The unit's simple upper-case form, or the unit itself where it has none
// in the Basic Multilingual Plane (surrogates are left unchanged).
char16_t UnicodeUpperCase(char16_t unit);

// The same, with ASCII, the most common case, done in line.
inline char16_t UpperCaseUnit(char16_t unit) {
  if (unit < 0x80) return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - 32) : unit;
  return UnicodeUpperCase(unit);
}

}  // namespace rtl
