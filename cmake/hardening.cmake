# Hardening of the programs, on unless JETZT_HARDENING is turned off.
#
# Linux: what a Debian package built with hardening=+all gets (stack
# protector strong, _FORTIFY_SOURCE, format strings checked, RELRO with
# immediate binding, a position-independent executable) and stack-clash
# protection. Control-flow protection (x86 CET, ARM branch protection) only
# where every object of the link carries it: one part without it switches
# it off for the whole program, so the flags alone would buy nothing.
#
# Windows (mingw-w64): the stack protector, its runtime (libssp) linked in
# like the rest, so no DLL comes beside jetzt.exe; ASLR, DEP and on 64-bit
# high-entropy ASLR asked for by name rather than left to the linker's
# defaults. mingw-w64 has no control-flow guard.
option(JETZT_HARDENING "Build with stack protector, _FORTIFY_SOURCE, RELRO and immediate binding" ON)

if(NOT JETZT_HARDENING)
  return()
endif()

add_compile_options(-fstack-protector-strong)

if(MINGW)
  # gcc adds -lssp to the link for -fstack-protector-*; with -static it is
  # the archive.
  add_link_options(-fstack-protector-strong -Wl,--dynamicbase -Wl,--nxcompat)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    add_link_options(-Wl,--high-entropy-va)
  endif()
  return()
endif()

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  add_compile_options(-fstack-clash-protection -Wformat -Werror=format-security)
  # _FORTIFY_SOURCE needs the optimiser; a build without it warns instead.
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
  if(NOT JETZT_STATIC)
    # -fPIE rather than CMake's position-independent code, which compiles
    # static libraries with -fPIC: the program's own calls would then be
    # open to interposition and not inlined. Shared objects (test helpers)
    # keep their -fPIC.
    set(type $<TARGET_PROPERTY:TYPE>)
    set(shared $<OR:$<STREQUAL:${type},SHARED_LIBRARY>,$<STREQUAL:${type},MODULE_LIBRARY>>)
    add_compile_options($<$<NOT:${shared}>:-fPIE>)
    add_link_options($<$<STREQUAL:${type},EXECUTABLE>:-pie>)
  endif()
endif()
