# Installation: the program, its German manual page, the README and the
# license.
include(GNUInstallDirs)

# The version the program prints in its header (V1.01).
set(JETZT_VERSION 1.01)

# The manual page shows the header of this build, so it takes the build
# settings, with backslashes and hyphens escaped for groff.
function(jetzt_man_text out value)
  string(REPLACE "\\" "\\e" value "${value}")
  string(REPLACE "-" "\\-" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()
jetzt_man_text(JETZT_MAN_CONTACT_EMAIL "${JETZT_CONTACT_EMAIL}")
jetzt_man_text(JETZT_MAN_WEBSITE "${JETZT_WEBSITE}")
configure_file(docs/jetzt.1.in docs/jetzt.1 @ONLY)

install(FILES ${CMAKE_CURRENT_BINARY_DIR}/docs/jetzt.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
