// Text helpers of the runtime: the UTF-16 text type and the few operations
// on it that the program needs. Portable: no operating-system calls here.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace rtl {

// All texts inside the program are UTF-16; they become bytes only when
// they are written.
using Text = std::u16string;
using TextView = std::u16string_view;

// Removes leading and trailing characters whose code is 0 to 32.
Text Trim(TextView s);

// Replaces each "%s" or "%d" of the pattern, in order, by the next
// argument. A placeholder without an argument is left as it stands, as is
// any other "%" sequence.
Text Format(TextView pattern, std::initializer_list<TextView> args);

// Decimal digits of a number, with a minus sign when it is negative and
// zero-padded to at least minDigits digits.
Text IntToText(std::int64_t value, int minDigits = 1);

// The same digits, appended to out.
void AppendInt(Text& out, std::int64_t value, int minDigits = 1);

// The part of a path after the last of the given delimiter characters.
Text ExtractFileName(TextView path, TextView delimiters);

}  // namespace rtl
