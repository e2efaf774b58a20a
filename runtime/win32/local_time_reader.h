// What the Windows layer (win32/os.cc) lets its tests replace: the call it
// reads the local clock with. Only the Windows build has this file.
#pragma once

struct _SYSTEMTIME;

namespace rtl {

// Fills the record as GetLocalTime does.
using LocalTimeReader = void (*)(_SYSTEMTIME* now);

// Makes the layer read the clock through reader; returns the reader it
// used before. The layer starts with GetLocalTime itself.
LocalTimeReader SetLocalTimeReader(LocalTimeReader reader);

}  // namespace rtl
