# Checks of what a CI stage makes beside the build that registers them: the
# whole source (lint), documents, packages, other builds of the same source.
# Each carries the label of the stage that makes what it checks
# (tools/ci/NN-*.sh builds it, then runs `ctest -L LABEL`); run alone, a
# check whose input is missing says which file and how to make it.
#
# The builds of the presets lie side by side in JETZT_BUILDS (build/PRESET).
set(JETZT_BUILDS ${ROOT}/build CACHE PATH "Folder of the presets' builds, one folder per preset")

# The build of this machine with its C library shared (preset default) hosts
# the checks of the source and of the release build.
if(JETZT_TEST_LABEL STREQUAL "linux" AND NOT JETZT_STATIC AND NOT CMAKE_CROSSCOMPILING)
  # Formatting, clang-tidy and cppcheck, with this build's compile commands.
  add_test(NAME lint COMMAND ${ROOT}/tests/lint/lint_test.sh ${PROJECT_BINARY_DIR})
  set_tests_properties(lint PROPERTIES LABELS lint TIMEOUT 1800)

  # The end-to-end tests of the Linux program with every run under memcheck.
  add_test(NAME valgrind COMMAND ${ROOT}/tests/e2e/valgrind_test.sh $<TARGET_FILE:jetzt>)
  set_tests_properties(valgrind PROPERTIES LABELS valgrind TIMEOUT 1800)

  # Documents: the manual page renders cleanly and is dated by its last
  # change, every shell example is the program's output, the Windows text
  # keeps CR LF, the references say the same of the terminal and of a socket
  # reader as the program does, the German guide and the manual page share no
  # sentence, and every repository path the documents name exists.
  add_test(NAME manual_page
           COMMAND ${ROOT}/tests/docs/manual_page_test.sh $<TARGET_FILE:jetzt>)
  add_test(NAME manual_page_date COMMAND ${ROOT}/tests/docs/manual_page_date_test.sh ${ROOT})
  add_test(NAME examples
           COMMAND ${ROOT}/tests/docs/examples_test.sh $<TARGET_FILE:jetzt>
                   ${PROJECT_BINARY_DIR}/docs/jetzt.1 ${ROOT}/README.md ${ROOT}/LIESMICH.md)
  add_test(NAME windows_text_line_ends
           COMMAND ${ROOT}/tests/docs/crlf_lines_test.sh ${ROOT}/packaging/windows/LIESMICH.txt)
  add_test(NAME terminal_statement
           COMMAND ${ROOT}/tests/docs/terminal_statement_test.sh ${ROOT}/docs/behaviour.md
                   ${ROOT}/LIESMICH.md ${PROJECT_BINARY_DIR}/docs/jetzt.1)
  add_test(NAME socket_reader
           COMMAND ${ROOT}/tests/docs/socket_reader_test.sh $<TARGET_FILE:jetzt>
                   ${ROOT}/docs/behaviour.md ${ROOT}/LIESMICH.md ${PROJECT_BINARY_DIR}/docs/jetzt.1)
  add_test(NAME shared_sentences
           COMMAND ${ROOT}/tests/docs/shared_sentences_test.sh ${ROOT}/LIESMICH.md
                   ${PROJECT_BINARY_DIR}/docs/jetzt.1)
  add_test(NAME named_paths COMMAND ${ROOT}/tests/docs/named_paths_test.sh ${ROOT})
  set_tests_properties(manual_page manual_page_date examples windows_text_line_ends
                       terminal_statement socket_reader shared_sentences named_paths
                       PROPERTIES LABELS docs)
  set_tests_properties(manual_page_date PROPERTIES SKIP_RETURN_CODE 77)

  # What a user installs: the release build (preset release), its
  # installation and its Debian package; installing the package takes root.
  set(release ${JETZT_BUILDS}/release)
  add_test(NAME install COMMAND ${ROOT}/tests/package/install_test.sh ${release})
  add_test(NAME deb_package COMMAND ${ROOT}/tests/package/deb_package_test.sh ${release} amd64)
  add_test(NAME deb_install COMMAND ${ROOT}/tests/package/deb_install_test.sh ${release})
  # Every protection of cmake/hardening.cmake in the compile commands of
  # the release program's sources, also those no program-file check sees.
  add_test(NAME release_compile_flags
           COMMAND ${ROOT}/tests/package/release_compile_flags_test.sh ${release} ${ROOT})
  # The signing identity a release reads from its environment.
  add_test(NAME signing_identity COMMAND ${ROOT}/tests/package/signing_identity_test.sh)
  # What tools/release.sh refuses before it builds, and the release folder
  # it takes and replaces.
  add_test(NAME release_args COMMAND ${ROOT}/tests/package/release_args_test.sh)
  # The modules that make a release's bills of materials and manifests
  # (packaging/release), each on a small description of a release.
  add_test(NAME release_documents
           COMMAND /usr/bin/python3 -B -m unittest discover -s ${ROOT}/packaging/release -p "*_test.py")
  set_tests_properties(install deb_package deb_install release_compile_flags signing_identity
                       release_args release_documents PROPERTIES LABELS package)
  set_tests_properties(deb_install PROPERTIES SKIP_RETURN_CODE 77 RESOURCE_LOCK dpkg)

  # The README as installed, also from the package, links to nothing the
  # install lacks.
  add_test(NAME installed_readme COMMAND ${ROOT}/tests/docs/installed_readme_test.sh ${release})
  set_tests_properties(installed_readme PROPERTIES LABELS package)

  # Two builds of the last commit, each in a clone of its own, give the same
  # bytes.
  add_test(NAME reproducible COMMAND ${ROOT}/tests/package/reproducible_test.sh)
  set_tests_properties(reproducible PROPERTIES LABELS reproducible TIMEOUT 3600)

  # The release build's Debian package: its Installed-Size counted as
  # dpkg-gencontrol counts it.
  add_test(NAME deb_installed_size
           COMMAND ${ROOT}/tests/package/deb_installed_size_test.sh ${release})
  set_tests_properties(deb_installed_size PROPERTIES LABELS package)
  # A release with time-stamped Authenticode signatures, SHA256SUMS.asc,
  # its apt repository (installed from as root) and its source archive.
  add_test(NAME signed_release COMMAND ${ROOT}/tests/package/signed_release_test.sh)
  set_tests_properties(signed_release PROPERTIES LABELS signed TIMEOUT 1800 RESOURCE_LOCK dpkg)
  # The time-stamp server and the OpenPGP key are checked before a release
  # builds.
  add_test(NAME signing_settings COMMAND ${ROOT}/tests/package/signing_settings_test.sh)
  set_tests_properties(signing_settings PROPERTIES LABELS signed)
endif()

# The static build prints what the default build prints.
if(JETZT_STATIC AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME compare_builds COMMAND ${ROOT}/tests/e2e/compare_builds_test.sh
                                       ${JETZT_BUILDS}/default/jetzt $<TARGET_FILE:jetzt>)
endif()

# An ARM build's Debian package, checked like the amd64 one.
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_CROSSCOMPILING_EMULATOR)
  # The labels of the ARM builds are Debian's names of their architectures.
  add_test(NAME deb_package COMMAND ${ROOT}/tests/package/deb_package_test.sh ${PROJECT_BINARY_DIR}
                                    ${JETZT_TEST_LABEL})
  set_tests_properties(deb_package PROPERTIES ENVIRONMENT
                       "JETZT_RUNNER=${CMAKE_CROSSCOMPILING_EMULATOR}")
endif()

# The arm64 program has no stack object of dynamic size that Debian 12's
# AArch64 cross compiler would leave outside the stack protector's guard.
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_NAME STREQUAL "Linux" AND JETZT_TEST_LABEL STREQUAL "arm64")
  add_test(NAME arm64_dynamic_stack
           COMMAND ${ROOT}/tests/package/arm64_dynamic_stack_test.sh $<TARGET_FILE:jetzt>
                   ${CMAKE_CXX_COMPILER} ${CMAKE_READELF} ${CMAKE_NM} ${CMAKE_OBJDUMP})
endif()

# The 64-bit Windows build hosts the checks of both Windows builds together:
# the same output, the archive, the Windows text's examples, the installers.
if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 8 AND CMAKE_CROSSCOMPILING_EMULATOR AND CMAKE_HOST_UNIX)
  set(x86 ${JETZT_BUILDS}/windows-x86)
  add_test(NAME windows_compare COMMAND ${ROOT}/tests/e2e/windows_compare_test.sh
                                        ${x86}/jetzt.exe $<TARGET_FILE:jetzt>)
  add_test(NAME windows_examples
           COMMAND ${ROOT}/tests/docs/windows_examples_test.sh $<TARGET_FILE:jetzt>
                   ${ROOT}/packaging/windows/LIESMICH.txt)
  set_tests_properties(windows_compare windows_examples PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 600)
  add_test(NAME windows_zip COMMAND ${ROOT}/tests/package/windows_zip_test.sh
                                    ${JETZT_BUILDS}/windows-zip ${x86} ${PROJECT_BINARY_DIR})
  # A tool chain whose notices cannot be read builds the program and
  # installs nothing without them.
  add_test(NAME windows_notices_missing
           COMMAND ${ROOT}/tests/package/windows_notices_missing_test.sh windows-x64)
  # The installers, made by packaging/windows/msi.sh into each build, in a
  # Wine prefix of their own.
  add_test(NAME msi COMMAND ${ROOT}/tests/package/windows_msi_test.sh
                            x64 ${PROJECT_BINARY_DIR}/jetzt.msi x86 ${x86}/jetzt.msi)
  set_tests_properties(msi PROPERTIES LABELS msi TIMEOUT 1200
                       ENVIRONMENT "JETZT_PROGRAM_TEXTS=${PROJECT_BINARY_DIR}/generated/program_texts.sh")
endif()
