# Builds that give the same bytes wherever and whenever they run: the
# compilers write paths relative to the source and build folders (assertion
# texts, debug information), and a Windows program's header carries no
# link time. Packages take their times from SOURCE_DATE_EPOCH
# (packaging/source_date_epoch.cmake).
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
if(MINGW)
  # The PE header's time stamp is 0 instead of the time of linking.
  add_link_options(-Wl,--no-insert-timestamp)
endif()
