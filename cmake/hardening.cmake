# Hardening of the program, on unless JETZT_HARDENING is turned off: the
# interface library jetzt_hardening, which the runtime passes on to
# everything built on it (the program, its tests and benchmarks). The
# benchmarks' comparison programs and the tests' preload helper stay plain.
#
# Linux: what a Debian package built with hardening=+all gets (stack
# protector strong, _FORTIFY_SOURCE, format strings checked, RELRO with
# immediate binding, a position-independent executable) and stack-clash
# protection. Control-flow protection (x86 CET, ARM BTI) is left out: a link
# keeps its marking only where every object carries it, and Debian 12's C
# start files and C++ runtime do not, so the flags would buy nothing.
#
# Windows (mingw-w64): the stack protector, its runtime (libssp) linked in
# like the rest, so no DLL comes beside jetzt.exe; ASLR, DEP and on 64-bit
# high-entropy ASLR asked for by name rather than left to the linker's
# defaults. mingw-w64 has no control-flow guard.
option(JETZT_HARDENING "Build with stack protector, _FORTIFY_SOURCE, RELRO and immediate binding" ON)

add_library(jetzt_hardening INTERFACE)
if(NOT JETZT_HARDENING)
  return()
endif()

target_compile_options(jetzt_hardening INTERFACE -fstack-protector-strong)

if(MINGW)
  # gcc adds -lssp to the link for -fstack-protector-*; with -static it is
  # the archive.
  target_link_options(jetzt_hardening INTERFACE -fstack-protector-strong -Wl,--dynamicbase
                      -Wl,--nxcompat)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    target_link_options(jetzt_hardening INTERFACE -Wl,--high-entropy-va)
  endif()
  return()
endif()

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  target_compile_options(jetzt_hardening INTERFACE -fstack-clash-protection -Wformat
                         -Werror=format-security)
  # _FORTIFY_SOURCE needs the optimiser; a build without it warns instead.
  target_compile_definitions(jetzt_hardening INTERFACE
                             $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  target_link_options(jetzt_hardening INTERFACE -Wl,-z,relro -Wl,-z,now)
  if(NOT JETZT_STATIC)
    # -fPIE rather than CMake's position-independent code, which compiles
    # static libraries with -fPIC: the program's own calls would then be
    # open to interposition and not inlined.
    target_compile_options(jetzt_hardening INTERFACE -fPIE)
    target_link_options(jetzt_hardening INTERFACE
                        $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-pie>)
  endif()
endif()
