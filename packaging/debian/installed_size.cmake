# CPack post-build script of the Debian package: its Installed-Size counted
# as dpkg-gencontrol counts it, from the files it holds, rather than CPack's
# sum that takes in the folders' sizes on the disk the package was staged
# on (installed_size.py). CPack copies the package out after this.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  execute_process(COMMAND python3 "${CMAKE_CURRENT_LIST_DIR}/installed_size.py" "${package}"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
