# CPack runs this in the staging tree of a package, after the install and
# before the archive is made. For the Debian package it adds what Debian
# expects of every package and `cmake --install` has no use for: manual
# pages compressed, the copyright file and the changelog, no comment section
# in the program, the notes for lintian, documents over 4 KB compressed, and
# the control fields CPack does not know.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")

file(GLOB manual_pages "${root}/share/man/man*/*")
foreach(page IN LISTS manual_pages)
  # -n: no name or time stamp in the archive, so the package is repeatable.
  execute_process(COMMAND gzip -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# Documents over 4 KB compressed as dh_compress does (Debian Policy 12.3):
# gzip -9n, no name or time stamp; the copyright file never.
file(GLOB documents "${root}/share/doc/jetzt/*")
foreach(document IN LISTS documents)
  file(SIZE "${document}" size)
  get_filename_component(name "${document}" NAME)
  if(size GREATER 4096 AND NOT name STREQUAL "copyright" AND NOT name MATCHES "\\.gz$")
    execute_process(COMMAND gzip -9nf "${document}" COMMAND_ERROR_IS_FATAL ANY)
  endif()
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

# Control fields that CPack's DEB generator has no setting for: it writes
# only those it knows, so they follow the value of its Source field, each on
# a line of its own. Multi-Arch foreign: a program, which serves a package
# of any architecture. Static-Built-Using: the GCC sources whose runtime
# archives the program links statically, with their exact versions, so that
# the archive's tools see that a GCC update calls for a rebuild.
execute_process(COMMAND "${CPACK_JETZT_DEBIAN_DIR}/static_built_using.sh" "${CPACK_JETZT_CXX}"
                OUTPUT_VARIABLE static_built_using OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
string(JOIN "\n" CPACK_DEBIAN_PACKAGE_SOURCE "${CPACK_PACKAGE_NAME}" "Multi-Arch: foreign"
       "Static-Built-Using: ${static_built_using}")
