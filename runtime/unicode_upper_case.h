// Unicode simple upper-case mapping of one UTF-16 unit. Portable; serves
// the systems whose own upper-casing is not the platform's.
#pragma once

namespace rtl {

// The unit's simple upper-case form, or the unit itself where it has none
// in the Basic Multilingual Plane (surrogates are left unchanged).
char16_t UnicodeUpperCase(char16_t unit);

}  // namespace rtl
