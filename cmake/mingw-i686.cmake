# Cross build for 32-bit Windows (PE32 console program) with mingw-w64.
# The POSIX-thread compilers: GoogleTest needs std::mutex, which the win32
# variants lack. No test emulator is set: wine64 cannot run 32-bit programs;
# where a 32-bit Wine exists, pass -DCMAKE_CROSSCOMPILING_EMULATOR=wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(JETZT_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
