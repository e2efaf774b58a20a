// Names in character sets that the runtime's own tables do not know,
// decoded by the C library. Used by the POSIX system layer alone.
#pragma once

#include <string_view>

#include "runtime/text.h"

namespace rtl {

// Decodes bytes of the character set charset (a name as the locale gives
// it, "KOI8-R") into out. False, with out unspecified, where the C library
// cannot convert that character set or the bytes are not valid in it; the
// static build converts none.
bool DecodeBySystem(const char* charset, std::string_view bytes, Text& out);

}  // namespace rtl
