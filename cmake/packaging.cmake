# Installation and packages. Linux: the program, its German manual page, the
# README and the license; a Debian package made by CPack from the same
# install. Windows: the version resource of jetzt.exe, and an install laid
# out as the Windows archive is (packaging/windows/zip.cmake makes it).
include(GNUInstallDirs)

# The version the program prints in its header, from project().
set(JETZT_VERSION ${PROJECT_VERSION})
# The publisher, the one name that every part of a release gives: the
# program's version resource, the installers, the packages' vendor and
# maintainer, and the bills and manifests (they read CPACK_PACKAGE_VENDOR).
# The program's header prints the same name.
set(JETZT_VENDOR "Die Autoren von jetzt")

# The manual page shows the header of this build, so it takes the build
# settings, with backslashes and hyphens escaped for groff.
function(jetzt_man_text out value)
  string(REPLACE "\\" "\\e" value "${value}")
  string(REPLACE "-" "\\-" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

if(WIN32)
  # File and product version in the file's properties: 1.01 is 1,1,0,0.
  enable_language(RC)
  if(NOT JETZT_VERSION MATCHES "^([0-9]+)\\.([0-9]+)$")
    message(FATAL_ERROR "JETZT_VERSION ${JETZT_VERSION}: not MAJOR.MINOR")
  endif()
  math(EXPR JETZT_VERSION_MAJOR "${CMAKE_MATCH_1}")
  math(EXPR JETZT_VERSION_MINOR "${CMAKE_MATCH_2}")
  string(REPLACE "-" "–" JETZT_YEARS_RANGE "${JETZT_YEARS}")  # in prose: an en dash
  configure_file(app/jetzt.rc.in generated/jetzt.rc @ONLY)
  target_sources(jetzt PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated/jetzt.rc)

  # The program in a folder named for its machine, beside it the German
  # text, the license and the third-party notices, all with CR LF for Notepad: installing the 32-bit
  # and the 64-bit build into one folder gives the archive's tree.
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(JETZT_WINDOWS_MACHINE x86_64)
  else()
    set(JETZT_WINDOWS_MACHINE i686)
  endif()
  install(TARGETS jetzt RUNTIME DESTINATION ${JETZT_WINDOWS_MACHINE})
  file(READ LICENSE license)
  string(REPLACE "\r\n" "\n" license "${license}")
  string(REPLACE "\n" "\r\n" license "${license}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/generated/LICENSE.txt "${license}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS LICENSE)
  # What the tool chain links into the program (-static), with its
  # licences: read from the tool chain's files, CR LF as the other texts.
  # Where they cannot be read (a tool chain that is not Debian's packages)
  # the program still builds, but installing it, and so every package made
  # from it, fails: nothing ships without the notices of what it links.
  execute_process(COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/packaging/third_party.sh notices
                          ${CMAKE_CXX_COMPILER}
                  OUTPUT_VARIABLE notices ERROR_VARIABLE notices_error
                  RESULT_VARIABLE notices_result)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS packaging/third_party.sh)
  set(notices_file ${CMAKE_CURRENT_BINARY_DIR}/generated/THIRD-PARTY-NOTICES.txt)
  install(FILES packaging/windows/LIESMICH.txt ${CMAKE_CURRENT_BINARY_DIR}/generated/LICENSE.txt
          DESTINATION .)
  if(notices_result EQUAL 0)
    string(REPLACE "\n" "\r\n" notices "${notices}")
    file(WRITE ${notices_file} "${notices}")
    install(FILES ${notices_file} DESTINATION .)
  else()
    file(REMOVE ${notices_file})
    string(STRIP "${notices_error}" notices_error)
    set(notices_missing "no THIRD-PARTY-NOTICES.txt: the notices of what the tool chain links \
into the program cannot be read (${notices_error}). The program builds; installing and packaging \
it need the tool chain's Debian packages.")
    message(WARNING "${notices_missing}")
    install(CODE "message(FATAL_ERROR [==[${notices_missing}]==])")
  endif()

  # The installer's source (packaging/windows/msi.sh makes the .msi). Each
  # architecture has an upgrade code of its own that never changes; product
  # and component codes are made from it and the version.
  if(JETZT_WINDOWS_MACHINE STREQUAL "x86_64")
    set(JETZT_MSI_UPGRADE_CODE 6A3C2F0E-8B1D-4E57-9C42-1F7D3B9A6E21)
    set(JETZT_MSI_ARCH x64)  # as Windows names the machine
    set(JETZT_MSI_PROGRAM_FILES ProgramFiles64Folder)
    set(JETZT_MSI_WIN64 yes)
  else()
    set(JETZT_MSI_UPGRADE_CODE 2D81B4C7-5E09-4A36-B7F1-8C3E6D2A9F04)
    set(JETZT_MSI_ARCH x86)
    set(JETZT_MSI_PROGRAM_FILES ProgramFilesFolder)
    set(JETZT_MSI_WIN64 no)
  endif()
  string(UUID JETZT_MSI_PRODUCT_CODE NAMESPACE ${JETZT_MSI_UPGRADE_CODE}
         NAME "product ${JETZT_VERSION}" TYPE SHA1 UPPER)
  foreach(component IN ITEMS PROGRAM TEXTS)
    string(UUID JETZT_MSI_COMPONENT_${component} NAMESPACE ${JETZT_MSI_UPGRADE_CODE}
           NAME "component ${component}" TYPE SHA1 UPPER)
  endforeach()
  configure_file(packaging/windows/jetzt.wxs.in generated/jetzt.wxs @ONLY)
else()
  jetzt_man_text(JETZT_MAN_CONTACT_EMAIL "${JETZT_CONTACT_EMAIL}")
  jetzt_man_text(JETZT_MAN_WEBSITE "${JETZT_WEBSITE}")
  jetzt_man_text(JETZT_MAN_YEARS "${JETZT_YEARS}")
  string(REPLACE "-" "\\(en" JETZT_MAN_YEARS_RANGE "${JETZT_YEARS}")  # in prose: an en dash
  configure_file(docs/jetzt.1.in docs/jetzt.1 @ONLY)

  install(TARGETS jetzt RUNTIME DESTINATION bin)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/docs/jetzt.1
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES README.md LIESMICH.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# The compiler whose tool chain links its parts into the program: the
# release's bill of materials names them (tools/release.sh). A toolchain
# file's compiler is not in the cache by itself.
set(JETZT_CXX_COMPILER ${CMAKE_CXX_COMPILER} CACHE INTERNAL "C++ compiler of the program")

set(CPACK_PACKAGE_NAME jetzt)
set(CPACK_PACKAGE_VERSION ${JETZT_VERSION})
set(CPACK_PACKAGE_VENDOR "${JETZT_VENDOR}")
set(CPACK_PACKAGE_CONTACT "${JETZT_VENDOR} <${JETZT_CONTACT_EMAIL}>")
set(CPACK_PACKAGE_HOMEPAGE_URL "${JETZT_WEBSITE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "prints the current date and time in German")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "jetzt is a small console program that writes a short header and the"
  "current local date and time, labelled in German. The day and month names"
  "come from the user's locale, with built-in German names where it gives"
  "none; January reads Jänner. /? and /H print a German help text.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_SOURCE_DIR}/packaging/source_date_epoch.cmake)
set(CPACK_JETZT_SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR})

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # A cross build's package is for its target, not for this machine; its
  # dependencies come from the target's multiarch C library (libc6:arm64).
  if(CMAKE_CROSSCOMPILING)
    if(CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
      set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
    elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^armv7")
      set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE armhf)
    else()
      message(FATAL_ERROR "No Debian architecture known for ${CMAKE_SYSTEM_PROCESSOR}")
    endif()
  endif()
  # Debian's own files (copyright, changelog, compressed manual page) are
  # made in the staging tree, so that `cmake --install` stays plain.
  set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/debian/stage.cmake)
  # Installed-Size as dpkg-gencontrol counts it, whatever the disk: CPack's
  # own count takes in the folders' sizes on the disk it stages on.
  set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/debian/installed_size.cmake)
  set(CPACK_JETZT_DEBIAN_DIR ${CMAKE_CURRENT_SOURCE_DIR}/packaging/debian)
  set(CPACK_JETZT_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
  set(CPACK_JETZT_CXX ${CMAKE_CXX_COMPILER})  # what it links in goes into copyright
  set(CPACK_JETZT_YEARS ${JETZT_YEARS})
  set(CPACK_JETZT_STRIP ${CMAKE_STRIP})  # the target's strip in a cross build
elseif(WIN32)
  # `cpack` in one Windows build zips that build alone; the archive of both
  # builds is made by packaging/windows/zip.cmake.
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME jetzt-${JETZT_VERSION}-windows-${JETZT_WINDOWS_MACHINE})
endif()

include(CPack)
