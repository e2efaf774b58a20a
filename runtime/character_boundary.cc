#include "runtime/character_boundary.h"

#include "runtime/os.h"

namespace rtl {

namespace {

// The number of bytes a UTF-8 sequence announces by its first byte; 1 for
// ASCII and for a byte that starts no sequence.
std::size_t Utf8SequenceLength(unsigned char byte) {
  if (byte >= 0xF0 && byte <= 0xF7) return 4;
  if (byte >= 0xE0) return byte <= 0xEF ? 3 : 1;
  if (byte >= 0xC0) return 2;
  return 1;
}

bool IsUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

std::size_t WholeUtf8Length(const unsigned char* bytes, std::size_t size) {
  // The last sequence starts at most three bytes before the end.
  std::size_t start = size;
  while (start > 0 && size - start < 4) {
    --start;
    if (!IsUtf8Continuation(bytes[start])) break;
  }
  if (start == size || IsUtf8Continuation(bytes[start])) return size;
  return start + Utf8SequenceLength(bytes[start]) > size ? start : size;
}

// A trail byte may look like a lead byte, so the characters are counted
// from the start.
std::size_t WholeDoubleByteLength(std::uint32_t codePage, const unsigned char* bytes,
                                  std::size_t size) {
  std::size_t at = 0;
  while (at < size) {
    if (IsLeadByte(codePage, bytes[at])) {
      if (at + 1 == size) return at;
      at += 2;
    } else {
      at += 1;
    }
  }
  return size;
}

}  // namespace

bool IsLeadByte(std::uint32_t codePage, unsigned char byte) {
  switch (codePage) {
    case 932:  // Shift JIS: 0xA1 to 0xDF are single-byte katakana
      return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936:  // GBK
    case 949:  // Unified Hangul
    case 950:  // Big5
      return byte >= 0x81 && byte <= 0xFE;
    default:
      return false;
  }
}

std::size_t WholeCharactersLength(std::uint32_t codePage, const char* bytes, std::size_t size) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes);
  switch (codePage) {
    case kCodePageUtf8:
      return WholeUtf8Length(data, size);
    case 932:
    case 936:
    case 949:
    case 950:
      return WholeDoubleByteLength(codePage, data, size);
    default:
      return size;
  }
}

}  // namespace rtl
