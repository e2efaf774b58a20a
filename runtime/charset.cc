#include "runtime/charset.h"

#include <algorithm>

#include "runtime/os.h"

namespace rtl {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Where ISO-8859-15 differs from ISO-8859-1.
struct Latin9Difference {
  unsigned char byte;
  char16_t unit;
};
constexpr Latin9Difference kLatin9[] = {{0xA4, 0x20AC}, {0xA6, 0x0160}, {0xA8, 0x0161},
                                        {0xB4, 0x017D}, {0xB8, 0x017E}, {0xBC, 0x0152},
                                        {0xBD, 0x0153}, {0xBE, 0x0178}};

int Latin9ByteOf(char16_t unit) {
  for (const auto& d : kLatin9) {
    if (d.unit == unit) return d.byte;
  }
  if (unit > 0xFF) return -1;
  for (const auto& d : kLatin9) {
    if (d.byte == unit) return -1;  // replaced in ISO-8859-15
  }
  return unit;
}

char16_t Latin9UnitOf(unsigned char byte) {
  for (const auto& d : kLatin9) {
    if (d.byte == byte) return d.unit;
  }
  return byte;
}

// The encoders write the bytes that fit in room and count all of them.
// Locals only, so that the count stays in a register while bytes are stored;
// where the room holds the most bytes that the text can become, no byte
// needs the test for room (kChecked false).
template <bool kChecked>
std::size_t EncodeUtf8(TextView text, char* out, std::size_t room) {
  std::size_t count = 0;
  auto put = [&](char32_t byte) {
    if (!kChecked || count < room) out[count] = static_cast<char>(byte);
    ++count;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c < 0x80) {
      // A run of ASCII, the bulk of every text: found first, then copied
      // byte for unit in a loop the compiler can widen.
      size_t end = i + 1;
      while (end < text.size() && text[end] < 0x80) ++end;
      size_t fit = !kChecked ? end - i : std::min(end - i, count < room ? room - count : 0);
      for (size_t k = 0; k < fit; ++k) out[count + k] = static_cast<char>(text[i + k]);
      count += end - i;
      i = end - 1;
      continue;
    }
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacement;
    }
    if (c < 0x800) {
      put(0xC0 | (c >> 6));
      put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      put(0xE0 | (c >> 12));
      put(0x80 | ((c >> 6) & 0x3F));
      put(0x80 | (c & 0x3F));
    } else {
      put(0xF0 | (c >> 18));
      put(0x80 | ((c >> 12) & 0x3F));
      put(0x80 | ((c >> 6) & 0x3F));
      put(0x80 | (c & 0x3F));
    }
  }
  return count;
}

// Decodes into out, which has room for one unit per byte: no byte becomes
// more than one unit, and four bytes become at most two. Returns the count;
// valid turns false where a byte did not decode.
std::size_t DecodeUtf8(std::string_view bytes, char16_t* out, bool& valid) {
  std::size_t count = 0;
  size_t i = 0;
  while (i < bytes.size()) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    int length;
    char32_t c;
    char32_t minimum;
    if (b < 0x80) {
      // A run of ASCII, the bulk of every text, unit for byte.
      do {
        out[count++] = b;
      } while (++i < bytes.size() && (b = static_cast<unsigned char>(bytes[i])) < 0x80);
      continue;
    } else if (b >= 0xC2 && b <= 0xDF) {
      length = 2, c = b & 0x1F, minimum = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3, c = b & 0x0F, minimum = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4, c = b & 0x07, minimum = 0x10000;
    } else {
      out[count++] = kReplacement;
      valid = false;
      ++i;
      continue;
    }
    int taken = 1;
    while (taken < length && i + taken < bytes.size() &&
           (static_cast<unsigned char>(bytes[i + taken]) & 0xC0) == 0x80) {
      c = (c << 6) | (static_cast<unsigned char>(bytes[i + taken]) & 0x3F);
      ++taken;
    }
    if (taken < length || c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      // One replacement for the lead byte; what follows is decoded anew.
      out[count++] = kReplacement;
      valid = false;
      ++i;
      continue;
    }
    if (c < 0x10000) {
      out[count++] = static_cast<char16_t>(c);
    } else {
      c -= 0x10000;
      out[count++] = static_cast<char16_t>(0xD800 + (c >> 10));
      out[count++] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
    i += taken;
  }
  return count;
}

// Latin-1 and Latin-9 have a character for every byte; ASCII has none
// above 0x7F.
std::size_t DecodeSingleByte(std::uint32_t codePage, std::string_view bytes, char16_t* out,
                             bool& valid) {
  std::size_t count = 0;
  for (char c : bytes) {
    unsigned char b = static_cast<unsigned char>(c);
    if (codePage == kCodePageLatin9) {
      out[count++] = Latin9UnitOf(b);
    } else if (codePage == kCodePageLatin1 || b < 0x80) {
      out[count++] = b;
    } else {
      out[count++] = kReplacement;
      valid = false;
    }
  }
  return count;
}

std::size_t EncodeSingleByte(std::uint32_t codePage, TextView text, char* out, std::size_t room) {
  std::size_t count = 0;
  for (char16_t unit : text) {
    int byte;
    if (codePage == kCodePageLatin1)
      byte = unit <= 0xFF ? unit : -1;
    else if (codePage == kCodePageLatin9)
      byte = Latin9ByteOf(unit);
    else
      byte = unit < 0x80 ? unit : -1;
    if (count < room) out[count] = byte < 0 ? '?' : static_cast<char>(byte);
    ++count;
  }
  return count;
}

}  // namespace

std::uint32_t CodePageOfCharset(std::string_view name) {
  std::string key;
  for (char c : name) {
    if (c == '-' || c == '_' || c == '.' || c == ' ') continue;
    key.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  }
  if (key == "UTF8") return kCodePageUtf8;
  if (key == "ISO88591" || key == "LATIN1") return kCodePageLatin1;
  if (key == "ISO885915" || key == "LATIN9") return kCodePageLatin9;
  if (key == "ANSIX341968" || key == "ASCII" || key == "USASCII") return kCodePageAscii;
  return 0;
}

std::string EncodeText(std::uint32_t codePage, TextView text) {
  std::string out(kMaxBytesPerUnit * text.size(), '\0');
  out.resize(EncodeTextInto(codePage, text, &out[0], out.size()));
  return out;
}

std::size_t EncodeTextInto(std::uint32_t codePage, TextView text, char* out, std::size_t room) {
  if (codePage == kCodePageUtf8) {
    return room / kMaxBytesPerUnit >= text.size() ? EncodeUtf8<false>(text, out, room)
                                                  : EncodeUtf8<true>(text, out, room);
  }
  return EncodeSingleByte(codePage, text, out, room);
}

Text DecodeText(std::uint32_t codePage, std::string_view bytes) {
  Text out;
  DecodeTextInto(codePage, bytes, out);
  return out;
}

bool DecodeTextInto(std::uint32_t codePage, std::string_view bytes, Text& out) {
  // Short texts (names, arguments) are decoded on the stack and stored in
  // one step; longer ones in place. Start-up decodes 31 names so
  // (docs/performance.md, "Kept for speed").
  bool valid = true;
  char16_t onStack[64];
  if (bytes.size() <= sizeof onStack / sizeof onStack[0]) {
    std::size_t count = codePage == kCodePageUtf8
                            ? DecodeUtf8(bytes, onStack, valid)
                            : DecodeSingleByte(codePage, bytes, onStack, valid);
    out.clear();  // then append: lighter than assign, which allows for overlap
    out.append(onStack, count);
    return valid;
  }
  out.resize(bytes.size());
  out.resize(codePage == kCodePageUtf8 ? DecodeUtf8(bytes, &out[0], valid)
                                       : DecodeSingleByte(codePage, bytes, &out[0], valid));
  return valid;
}

}  // namespace rtl
