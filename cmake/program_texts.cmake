# The build's settings and the header and help texts they give, for the
# tests: generated/program_texts.inc (C++) and generated/program_texts.sh
# (test scripts, also of a build without tests: the documents' examples
# are checked against the release build). Both come from
# tests/program_texts.in, so that a build with another version or other
# addresses passes its own tests.
configure_file(tests/program_texts.in generated/program_texts.txt @ONLY)
file(STRINGS ${CMAKE_CURRENT_BINARY_DIR}/generated/program_texts.txt jetzt_text_rows
     REGEX "^(header|help):" ENCODING UTF-8)

set(cxx "// Generated from tests/program_texts.in by cmake/program_texts.cmake: do not edit.\n")
set(sh "# Generated from tests/program_texts.in by cmake/program_texts.cmake: do not edit.\n")
foreach(name IN ITEMS PROJECT_VERSION JETZT_CONTACT_EMAIL JETZT_WEBSITE JETZT_YEARS)
  string(REPLACE "'" "'\\''" value "${${name}}")
  string(TOLOWER "${name}" variable)
  string(APPEND sh "${variable}='${value}'\n")
endforeach()
set(array_of_header kHeaderLines)
set(array_of_help kHelpLines)
foreach(part IN ITEMS header help)
  set(cxx_lines "")
  set(sh_lines "")
  foreach(row IN LISTS jetzt_text_rows)
    if(row MATCHES "^${part}:(.*)$")
      set(line "${CMAKE_MATCH_1}")
      string(REPLACE "\\" "\\\\" cxx_line "${line}")
      string(REPLACE "\"" "\\\"" cxx_line "${cxx_line}")
      string(APPEND cxx_lines "    \"${cxx_line}\",\n")
      string(REPLACE "'" "'\\''" sh_line "${line}")
      string(APPEND sh_lines " '${sh_line}'")
    endif()
  endforeach()
  string(APPEND cxx "inline const char* const ${array_of_${part}}[] = {\n${cxx_lines}};\n")
  string(APPEND sh "${part}_lines=(${sh_lines})\n")
endforeach()
# Written through a copy, so that an unchanged text rebuilds nothing.
foreach(file IN ITEMS inc sh)
  if(file STREQUAL "inc")
    set(content "${cxx}")
  else()
    set(content "${sh}")
  endif()
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/generated/program_texts.${file}.new "${content}")
  configure_file(${CMAKE_CURRENT_BINARY_DIR}/generated/program_texts.${file}.new
                 generated/program_texts.${file} COPYONLY)
endforeach()
