# CPack install script of the Windows archive (packaging/windows/zip.cmake):
# builds the program of each Windows build, and nothing else, then installs
# that build into CPack's staging folder, stripped where CPack strips. An
# install through CPACK_INSTALL_CMAKE_PROJECTS would first build the
# "preinstall" target, which is every target of the build, the tests too.
# JETZT_ZIP_BUILDS: the build folders, JETZT_SIGN: sign.sh, from zip.cmake.
foreach(jetzt_dir IN LISTS JETZT_ZIP_BUILDS)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${jetzt_dir} --target jetzt
                  RESULT_VARIABLE jetzt_result)
  if(NOT jetzt_result EQUAL 0)
    message(FATAL_ERROR "${jetzt_dir}: building jetzt failed (${jetzt_result})")
  endif()
  set(jetzt_strip)
  if(CPACK_STRIP_FILES)
    set(jetzt_strip --strip)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${jetzt_dir} --prefix ${CMAKE_INSTALL_PREFIX}
                          ${jetzt_strip}
                  OUTPUT_QUIET RESULT_VARIABLE jetzt_result)
  if(NOT jetzt_result EQUAL 0)
    message(FATAL_ERROR "${jetzt_dir}: installing failed (${jetzt_result})")
  endif()
endforeach()

# Given a signing identity (sign.sh), each program is signed after it is
# stripped, before it is packed.
# --enabled answers 1 for no identity; the signing itself succeeds only
# with 0.
execute_process(COMMAND ${JETZT_SIGN} --enabled RESULT_VARIABLE jetzt_result)
if(jetzt_result EQUAL 0)
  file(GLOB jetzt_programs ${CMAKE_INSTALL_PREFIX}/*/jetzt.exe)
  # The signatures name the program and the build's web address.
  set(ENV{JETZT_SIGN_WEBSITE} "${CPACK_PACKAGE_HOMEPAGE_URL}")
  execute_process(COMMAND ${JETZT_SIGN} ${jetzt_programs} RESULT_VARIABLE jetzt_result)
  if(NOT jetzt_result EQUAL 0)
    message(FATAL_ERROR "signing the programs failed (${jetzt_result})")
  endif()
elseif(NOT jetzt_result EQUAL 1)
  message(FATAL_ERROR "the signing identity is not usable (${jetzt_result})")
endif()
