// DecodeBySystem in the fully static build, which loads no converters of
// the C library at run time: only the runtime's own character sets decode.
#include "runtime/posix/system_charset.h"

namespace rtl {

bool DecodeBySystem(const char*, std::string_view, Text&) { return false; }

}  // namespace rtl
