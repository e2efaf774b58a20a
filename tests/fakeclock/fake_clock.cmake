# The frozen wall clock of fake_clock.c, built once for the processes whose
# clock the tests freeze, and the environment that hands it to them:
#   JETZT_FAKE_CLOCK        a Linux build's own program (preloaded; under a
#                           qemu-user emulator given to the emulated process)
#   JETZT_FAKE_CLOCK_WINE64 the 64-bit Wine's processes (a Linux library of
#                           this machine, whatever the build's compiler)
#   JETZT_FAKE_CLOCK_WINE32 the 32-bit Wine under qemu-i386: a preload list
#                           with $LIB, which names the i386 library in the
#                           emulated process and one that does nothing in
#                           Wine's 64-bit helpers (a frozen clock stalls them)
# jetzt_fake_clock_environment holds NAME=VALUE entries for the ENVIRONMENT
# of a test. A Windows build needs the C compilers of this machine (gcc, and
# gcc-i686-linux-gnu for the 32-bit one); without one the variable is left
# out, and the scripts that need it name what is missing. A build whose
# clock has a 32-bit time_t (armhf, and the i386 one of the 32-bit Windows
# build) tests the clock itself: fake_clock_32_bit.
set(fake_clock_source ${CMAKE_CURRENT_LIST_DIR}/fake_clock.c)
set(jetzt_fake_clock_environment "")

if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT JETZT_STATIC)
  add_library(jetzt_fake_clock MODULE ${fake_clock_source})
  target_link_libraries(jetzt_fake_clock PRIVATE ${CMAKE_DL_LIBS})
  list(APPEND jetzt_fake_clock_environment "JETZT_FAKE_CLOCK=$<TARGET_FILE:jetzt_fake_clock>")
  # Where time_t has 32 bits (armhf), the clock's own answers at the edges
  # of 32-bit time; under an emulator the clock goes to the emulated
  # process alone.
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    add_executable(fake_clock_32_test ${CMAKE_CURRENT_LIST_DIR}/fake_clock_32_test.c)
    add_test(NAME fake_clock_32_bit COMMAND fake_clock_32_test)
    if(CMAKE_CROSSCOMPILING_EMULATOR)
      set(preload "QEMU_SET_ENV=LD_PRELOAD=$<TARGET_FILE:jetzt_fake_clock>")
    else()
      set(preload "LD_PRELOAD=$<TARGET_FILE:jetzt_fake_clock>")
    endif()
    set_tests_properties(fake_clock_32_bit PROPERTIES ENVIRONMENT "${preload}")
  endif()
elseif(WIN32 AND CMAKE_HOST_UNIX)
  find_program(JETZT_HOST_CC NAMES gcc cc DOC "C compiler of this machine, for the frozen clock")
  find_program(JETZT_I686_LINUX_CC i686-linux-gnu-gcc
               DOC "i686 Linux C compiler, for the frozen clock of the 32-bit Wine")
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/fake_clock)
  set(libraries "")
  set(flags -shared -fPIC -O2)
  if(JETZT_HOST_CC)
    set(wine64 ${dir}/wine64/fake_clock.so)
    add_custom_command(OUTPUT ${wine64}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}/wine64
      COMMAND ${JETZT_HOST_CC} ${flags} -o ${wine64} ${fake_clock_source} -ldl
      DEPENDS ${fake_clock_source} ${CMAKE_CURRENT_LIST_DIR}/time64.h VERBATIM)
    list(APPEND libraries ${wine64})
    list(APPEND jetzt_fake_clock_environment "JETZT_FAKE_CLOCK_WINE64=${wine64}")
  endif()
  if(JETZT_HOST_CC AND JETZT_I686_LINUX_CC)
    set(wine32 ${dir}/wine32/lib/i386-linux-gnu/fake_clock.so)
    set(helpers ${dir}/wine32/lib/x86_64-linux-gnu/fake_clock.so)
    add_custom_command(OUTPUT ${wine32} ${helpers}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}/wine32/lib/i386-linux-gnu
                                                 ${dir}/wine32/lib/x86_64-linux-gnu
      COMMAND ${JETZT_I686_LINUX_CC} ${flags} -o ${wine32} ${fake_clock_source} -ldl
      COMMAND ${JETZT_HOST_CC} ${flags} -DJETZT_FAKE_CLOCK_NOTHING -o ${helpers}
              ${fake_clock_source}
      DEPENDS ${fake_clock_source} ${CMAKE_CURRENT_LIST_DIR}/time64.h VERBATIM)
    list(APPEND libraries ${wine32} ${helpers})
    list(APPEND jetzt_fake_clock_environment
         "JETZT_FAKE_CLOCK_WINE32=${dir}/wine32/\$LIB/fake_clock.so")
    # The i386 clock's own answers at the edges of 32-bit time, in a 32-bit
    # process of its own under qemu-i386; a test of the 32-bit build, whose
    # Wine that clock serves.
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
      set(probe ${dir}/fake_clock_32_test)
      add_custom_command(OUTPUT ${probe}
        COMMAND ${JETZT_I686_LINUX_CC} -O2 -Wall -Wextra -Werror -o ${probe}
                ${CMAKE_CURRENT_LIST_DIR}/fake_clock_32_test.c
        DEPENDS ${CMAKE_CURRENT_LIST_DIR}/fake_clock_32_test.c ${CMAKE_CURRENT_LIST_DIR}/time64.h VERBATIM)
      list(APPEND libraries ${probe})
      add_test(NAME fake_clock_32_bit COMMAND qemu-i386 -E LD_PRELOAD=${wine32} ${probe})
    endif()
  else()
    message(STATUS "No i686 Linux C compiler (gcc-i686-linux-gnu): the 32-bit Wine runs no "
                   "test with a frozen clock")
  endif()
  if(libraries)
    add_custom_target(jetzt_fake_clock ALL DEPENDS ${libraries})
  endif()
endif()
