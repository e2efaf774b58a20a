// Where a piece of converted text may end without cutting a character in
// two. A console decodes each write by itself: a character whose bytes are
// split across two writes shows as garbage and can take the next character
// with it. Portable: the lead bytes are those the system reports for each
// code page.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rtl {

// True where byte starts a two-byte character in the double-byte code page
// (932, 936, 949, 950); false for every byte of any other code page.
bool IsLeadByte(std::uint32_t codePage, unsigned char byte);

// The length of the longest start of bytes[0, size) that ends on a
// character boundary of the code page, given that bytes begins on one:
// size itself where the last character is whole (or the code page has one
// byte per character), less the bytes of a last character that is cut
// short (a double-byte lead byte, the start of a UTF-8 sequence). Bytes
// that form no character count one by one.
std::size_t WholeCharactersLength(std::uint32_t codePage, const char* bytes, std::size_t size);

}  // namespace rtl
