# Cross build for 32-bit Windows (PE32 console program) with mingw-w64.
# The POSIX-thread compilers: GoogleTest needs std::mutex, which the win32
# variants lack. The tests run under the 32-bit Wine, emulated by qemu-i386
# (tests/wine/run32.sh), where both are installed; elsewhere they are built,
# not run.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(JETZT_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
find_program(JETZT_QEMU_I386 qemu-i386)
if(EXISTS /usr/lib/wine/wine AND JETZT_QEMU_I386)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/wine/run32.sh)
endif()
