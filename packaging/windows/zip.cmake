# CPack configuration of the Windows archive: the 32-bit and the 64-bit
# build installed into one tree, which is the archive's layout
#
#   jetzt-1.01-windows/i686/jetzt.exe
#   jetzt-1.01-windows/x86_64/jetzt.exe
#   jetzt-1.01-windows/LIESMICH.txt
#   jetzt-1.01-windows/LICENSE.txt
#   jetzt-1.01-windows/THIRD-PARTY-NOTICES.txt
#
# Configure both presets first (build/windows-x86, build/windows-x64; the
# program is built here if it is not yet), then, from the source folder:
#
#   cpack --config packaging/windows/zip.cmake -B build/windows-zip
# JETZT_WINDOWS_BUILDS in the environment names another folder that holds
# both builds (tools/release.sh uses its own).
if(DEFINED ENV{JETZT_WINDOWS_BUILDS})
  set(jetzt_build "$ENV{JETZT_WINDOWS_BUILDS}")
else()
  get_filename_component(jetzt_build "${CMAKE_CURRENT_LIST_DIR}/../../build" ABSOLUTE)
endif()
set(jetzt_x86 ${jetzt_build}/windows-x86)
set(jetzt_x64 ${jetzt_build}/windows-x64)
foreach(jetzt_dir IN ITEMS ${jetzt_x86} ${jetzt_x64})
  if(NOT EXISTS ${jetzt_dir}/CPackConfig.cmake)
    message(FATAL_ERROR "${jetzt_dir}: not configured; configure the Windows presets first")
  endif()
endforeach()

# Name, version, vendor and stripping as the builds set them.
include(${jetzt_x64}/CPackConfig.cmake)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}-windows)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
# Each build's program alone is built and installed (install_programs.cmake),
# not every target of the build as CPack's own install of a CMake project
# would: a build configured with its tests packs without compiling them.
set(CPACK_INSTALL_CMAKE_PROJECTS "")
set(JETZT_ZIP_BUILDS ${jetzt_x86} ${jetzt_x64})
set(JETZT_SIGN ${CMAKE_CURRENT_LIST_DIR}/sign.sh)
set(CPACK_INSTALL_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/install_programs.cmake)

# The members in one order on every file system: the archive is written
# again from the staged tree, sorted (zip_sorted.cmake).
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/zip_sorted.cmake)
set(JETZT_ZIP_TREE ${CMAKE_CURRENT_LIST_DIR}/zip_tree.py)
