# Prints the name-based (SHA-1) UUID of NAME in the namespace NAMESPACE, in
# upper case: cmake -DNAMESPACE=UUID -DNAME=TEXT -P name_uuid.cmake
string(UUID uuid NAMESPACE "${NAMESPACE}" NAME "${NAME}" TYPE SHA1 UPPER)
if(NOT uuid)
  message(FATAL_ERROR "NAMESPACE '${NAMESPACE}' is not a UUID")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${uuid}")
