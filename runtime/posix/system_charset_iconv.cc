// DecodeBySystem through iconv, in the build whose C library is shared: the
// converters are the C library's loadable modules.
#include <iconv.h>

#include <cstring>

#include "runtime/posix/system_charset.h"

namespace rtl {
namespace {

// UTF-16 in the byte order of char16_t, without a byte order mark.
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr char kUtf16[] = "UTF-16BE";
#else
constexpr char kUtf16[] = "UTF-16LE";
#endif

// One converter for the run: all names come from one locale.
struct Converter {
  char charset[64] = "";
  iconv_t cd = nullptr;
  bool usable = false;
};
Converter g_converter;

}  // namespace

bool DecodeBySystem(const char* charset, std::string_view bytes, Text& out) {
  Converter& c = g_converter;
  if (std::strncmp(c.charset, charset, sizeof c.charset) != 0) {
    if (c.usable) iconv_close(c.cd);
    std::strncpy(c.charset, charset, sizeof c.charset - 1);
    c.charset[sizeof c.charset - 1] = '\0';
    c.cd = iconv_open(kUtf16, charset);
    // (iconv_t)-1 where the C library has no converter.
    c.usable = c.cd != reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
  }
  if (!c.usable) return false;
  iconv(c.cd, nullptr, nullptr, nullptr, nullptr);  // a fresh shift state
  // Room for more than any character set needs; short of it, the name is
  // not decoded.
  out.resize(4 * bytes.size());
  char* in = const_cast<char*>(bytes.data());  // iconv does not write there
  std::size_t inLeft = bytes.size();
  char* to = reinterpret_cast<char*>(&out[0]);
  std::size_t toLeft = out.size() * sizeof(char16_t);
  if (iconv(c.cd, &in, &inLeft, &to, &toLeft) == static_cast<std::size_t>(-1) ||
      iconv(c.cd, nullptr, nullptr, &to, &toLeft) == static_cast<std::size_t>(-1))
    return false;
  out.resize(out.size() - toLeft / sizeof(char16_t));
  return true;
}

}  // namespace rtl
