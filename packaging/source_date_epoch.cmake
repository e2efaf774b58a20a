# CPack runs this before it makes a package (CPACK_PROJECT_CONFIG_FILE).
# Every time stamp in a package (archive members, file times, compressed
# streams) is SOURCE_DATE_EPOCH: the caller's if set, else the time of the
# source's last commit, so that a package of one commit is the same file
# whenever and wherever it is made. Outside a git checkout, and without the
# variable, the times are those of the files.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  return()
endif()
execute_process(COMMAND git log -1 --format=%ct
                WORKING_DIRECTORY "${CPACK_JETZT_SOURCE_DIR}"
                OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE status ERROR_QUIET)
if(status EQUAL 0 AND epoch MATCHES "^[0-9]+$")
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
else()
  message(WARNING "SOURCE_DATE_EPOCH unset and no git commit found: "
                  "the package takes the files' times and is not repeatable")
endif()
