/*
 * Turns raw fuzzer bytes into text, cuts that text into lines and reads numbers from a line, so
 * that a target can lay out its input as fields. NumberAt moves the caller's position on, so
 * repeated calls on one line read one field after another. Fail prints the broken property and
 * aborts, which ends the run.
 */
#include "fuzz/fuzz_input.h"

#include <string>

#include "runtime/charset.h"
#include "runtime/os.h"

namespace jetzt_fuzz {

rtl::Text InputText(const std::uint8_t* data, std::size_t size) {
  if (size > 0 && data[0] == 0xFF) {
    rtl::Text text;
    // Low byte first; a last byte without a partner is dropped, so FF 41 00 42 gives "A".
    for (std::size_t i = 1; i + 1 < size; i += 2)
      text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    return text;
  }
  return rtl::DecodeText(rtl::kCodePageUtf8,
                         std::string_view(reinterpret_cast<const char*>(data), size));
}

std::vector<rtl::Text> Lines(rtl::TextView text) {
  std::vector<rtl::Text> lines;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.find(u'\n', start);
    if (end == rtl::TextView::npos) {
      lines.emplace_back(text.substr(start));
      return lines;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
}

std::int32_t NumberAt(rtl::TextView text, std::size_t& pos) {
  while (pos < text.size() && text[pos] == u' ') ++pos;
  bool negative = pos < text.size() && text[pos] == u'-';
  if (negative) ++pos;
  // Unsigned, so too many digits wrap instead of overflowing: "4294967295" gives -1.
  std::uint32_t value = 0;
  while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9')
    value = value * 10u + static_cast<std::uint32_t>(text[pos++] - u'0');
  if (negative) value = 0u - value;
  return static_cast<std::int32_t>(value);
}

std::string Printable(rtl::TextView text) { return rtl::EncodeText(rtl::kCodePageUtf8, text); }

void Fail(const char* file, int line, const char* what) {
  std::fprintf(stderr, "%s:%d: property failed: %s\n", file, line, what);
  std::abort();
}

}  // namespace jetzt_fuzz
