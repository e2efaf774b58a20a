# CPack runs this in the staging tree of a package, after the install and
# before the archive is made. For the Debian package it adds what Debian
# expects of every package and `cmake --install` has no use for: manual
# pages compressed, the copyright file and the changelog, no comment section
# in the program, and the notes for lintian.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")

file(GLOB manual_pages "${root}/share/man/man*/*")
foreach(page IN LISTS manual_pages)
  # -n: no name or time stamp in the archive, so the package is repeatable.
  execute_process(COMMAND gzip -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# copyright-format 1.0: the project's licence, and what the tool chain
# links into the program with its licence, from the tool chain's own files.
execute_process(COMMAND "${CPACK_JETZT_SOURCE_DIR}/packaging/third_party.sh" copyright
                        "${CPACK_JETZT_CXX}" "${CPACK_JETZT_LICENSE}" "${CPACK_PACKAGE_CONTACT}"
                        "${CPACK_PACKAGE_HOMEPAGE_URL}" "${CPACK_JETZT_YEARS}"
                OUTPUT_FILE "${root}/share/doc/jetzt/copyright" COMMAND_ERROR_IS_FATAL ANY)

# Modes 644 whatever the checkout's umask gave the sources.
configure_file("${CPACK_JETZT_DEBIAN_DIR}/changelog.in"
               "${root}/share/doc/jetzt/changelog.Debian" @ONLY NO_SOURCE_PERMISSIONS)
execute_process(COMMAND gzip -9nf "${root}/share/doc/jetzt/changelog.Debian"
                COMMAND_ERROR_IS_FATAL ANY)

# CPack has stripped the program already; Debian also drops the comment.
execute_process(COMMAND "${CPACK_JETZT_STRIP}" --remove-section=.comment "${root}/bin/jetzt"
                COMMAND_ERROR_IS_FATAL ANY)

configure_file("${CPACK_JETZT_DEBIAN_DIR}/lintian-overrides"
               "${root}/share/lintian/overrides/jetzt" COPYONLY NO_SOURCE_PERMISSIONS)
