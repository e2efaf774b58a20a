# Unit tests beside the code they test, run through a fake operating system,
# and the whole-run fault and out-of-memory tests. Without GoogleTest the
# program still builds: these tests are left out, with one line that says
# what to install; the other tests of tests/CMakeLists.txt stay.
if(CMAKE_CROSSCOMPILING)
  # A cross build compiles GoogleTest from its sources with the cross compiler.
  set(JETZT_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
      "GoogleTest sources, for cross builds")
  if(NOT EXISTS ${JETZT_GOOGLETEST_SOURCE}/CMakeLists.txt OR CMAKE_DISABLE_FIND_PACKAGE_GTest)
    message(NOTICE "Unit tests left out: no GoogleTest sources in ${JETZT_GOOGLETEST_SOURCE} "
                   "(install the Debian package googletest, or set JETZT_GOOGLETEST_SOURCE)")
    return()
  endif()
  set(BUILD_GMOCK OFF)
  set(INSTALL_GTEST OFF)
  add_subdirectory(${JETZT_GOOGLETEST_SOURCE} googletest EXCLUDE_FROM_ALL)
else()
  find_package(GTest)
  if(NOT GTest_FOUND)
    if(CMAKE_DISABLE_FIND_PACKAGE_GTest)
      set(why "GoogleTest turned off by CMAKE_DISABLE_FIND_PACKAGE_GTest")
    else()
      set(why "GoogleTest not found (install the Debian package libgtest-dev)")
    endif()
    message(NOTICE "Unit tests left out: ${why}; tools/install-test-deps.sh installs all they need")
    return()
  endif()
endif()
include(GoogleTest)

add_library(jetzt_testing STATIC ${ROOT}/testing/fake_os.cc ${ROOT}/testing/process_fixture.cc
            ${ROOT}/testing/os_harness_fake.cc)
# The harness of the system the tests run on, for the contract of rtl::Os.
if(WIN32)
  target_sources(jetzt_testing PRIVATE ${ROOT}/testing/win32/os_harness.cc)
else()
  target_sources(jetzt_testing PRIVATE ${ROOT}/testing/posix/os_harness.cc)
endif()
target_link_libraries(jetzt_testing PUBLIC jetzt_runtime GTest::gtest)
# The build's expected texts (cmake/program_texts.cmake) for testing/program_texts.h.
target_include_directories(jetzt_testing PUBLIC ${PROJECT_BINARY_DIR}/generated)

add_executable(jetzt_tests
  ${ROOT}/runtime/character_boundary_test.cc
  ${ROOT}/runtime/charset_test.cc
  ${ROOT}/runtime/command_line_test.cc
  ${ROOT}/runtime/date_time_format_test.cc
  ${ROOT}/runtime/format_settings_test.cc
  ${ROOT}/runtime/local_time_test.cc
  ${ROOT}/runtime/os_contract_test.cc
  ${ROOT}/runtime/process_test.cc
  ${ROOT}/runtime/std_output_test.cc
  ${ROOT}/runtime/text_test.cc
  ${ROOT}/runtime/unicode_upper_case_test.cc
  ${ROOT}/lib/LxConst_test.cc
  ${ROOT}/lib/LxKonsole_test.cc
  ${ROOT}/lib/LxParameter_test.cc
  ${ROOT}/app/jetzt_test.cc
  ${ROOT}/app/show_date_time_test.cc)
target_link_libraries(jetzt_tests PRIVATE jetzt_app jetzt_testing GTest::gtest_main)
if(WIN32)
  # The Windows layer itself, against the system the tests run on.
  target_sources(jetzt_tests PRIVATE ${ROOT}/runtime/win32/os_test.cc)
else()
  # What the POSIX layer decides without asking the system, its write and
  # close path over scripted system calls, and its console modes on a
  # pseudo-terminal.
  target_sources(jetzt_tests PRIVATE ${ROOT}/runtime/posix/clock_policy_test.cc
                                     ${ROOT}/runtime/posix/console_mode_test.cc
                                     ${ROOT}/runtime/posix/locale_policy_test.cc
                                     ${ROOT}/runtime/posix/program_path_policy_test.cc
                                     ${ROOT}/runtime/posix/write_all_test.cc)
  # The C library's converters, which only a build with a shared C library
  # uses.
  if(NOT JETZT_STATIC)
    target_sources(jetzt_tests PRIVATE ${ROOT}/runtime/posix/system_charset_test.cc)
  endif()
endif()
# The contract of rtl::Os runs against the system layer as well as the fake.
target_link_libraries(jetzt_tests PRIVATE jetzt_system)
# Registers a test program's tests with CTest. A cross build finds them
# through the emulator when CTest runs, so the build runs no Windows program.
# Under the emulated 32-bit Wine a run costs about half a second: there the
# whole program is one CTest test, and its output names the test that fails.
function(jetzt_discover_tests target)
  if(NOT CMAKE_CROSSCOMPILING)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${JETZT_TEST_LABEL})
  elseif(CMAKE_CROSSCOMPILING_EMULATOR AND WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 600)
  elseif(CMAKE_CROSSCOMPILING_EMULATOR AND WIN32)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST
                         PROPERTIES FIXTURES_REQUIRED wine LABELS ${JETZT_TEST_LABEL})
  elseif(CMAKE_CROSSCOMPILING_EMULATOR)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST
                         PROPERTIES LABELS ${JETZT_TEST_LABEL})
  else()
    message(STATUS "No emulator for ${CMAKE_SYSTEM_NAME}: ${target} is built, not run")
  endif()
endfunction()
jetzt_discover_tests(jetzt_tests)

# Whole runs with failing writes and with memory running out. The second
# replaces the global operator new, so it is a program of its own.
add_executable(jetzt_fault_tests ${ROOT}/tests/fault_injection_test.cc)
target_link_libraries(jetzt_fault_tests PRIVATE jetzt_app jetzt_testing GTest::gtest_main)
jetzt_discover_tests(jetzt_fault_tests)
add_executable(jetzt_out_of_memory_tests ${ROOT}/tests/out_of_memory_test.cc)
target_link_libraries(jetzt_out_of_memory_tests PRIVATE jetzt_app jetzt_testing GTest::gtest_main)
jetzt_discover_tests(jetzt_out_of_memory_tests)

