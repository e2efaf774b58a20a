// Conversion between UTF-16 texts and the byte character sets that Linux
// locales use. Portable: tables and arithmetic only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/text.h"

namespace rtl {

// Code page number of a character set's name as locales spell it
// ("UTF-8", "utf8", "ISO-8859-1", "ANSI_X3.4-1968" ...); 0 when unknown.
std::uint32_t CodePageOfCharset(std::string_view name);

// UTF-16 to bytes. A character the code page lacks becomes "?" (U+FFFD in
// UTF-8 for a lone surrogate). An unknown code page is treated as ASCII.
std::string EncodeText(std::uint32_t codePage, TextView text);

// Most bytes that one UTF-16 unit becomes in any code page above.
constexpr std::size_t kMaxBytesPerUnit = 3;

// EncodeText into out, which has room for room bytes: returns the number
// of bytes of the whole conversion. Where that is more than room, out holds
// only a part of them.
std::size_t EncodeTextInto(std::uint32_t codePage, TextView text, char* out, std::size_t room);

// Bytes to UTF-16. A byte sequence that does not decode becomes U+FFFD.
Text DecodeText(std::uint32_t codePage, std::string_view bytes);

// DecodeText into out, which it replaces; out's storage is used again.
// False where some bytes did not decode (and became U+FFFD).
bool DecodeTextInto(std::uint32_t codePage, std::string_view bytes, Text& out);

}  // namespace rtl
