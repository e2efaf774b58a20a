# CPack post-build script of the Windows archive (packaging/windows/zip.cmake):
# CPack adds the archive's members in the order the file system lists the
# staged tree, and ext4 and tmpfs list one folder in different orders. The
# archive is therefore written again from the same staged tree, its members
# sorted, before CPack copies it out (zip_tree.py; JETZT_ZIP_TREE from
# zip.cmake).
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  execute_process(COMMAND python3 "${JETZT_ZIP_TREE}" "${package}" "${CPACK_TEMPORARY_DIRECTORY}"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
