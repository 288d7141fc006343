# Configures the link guard's tiny project for one CASE. EXPECT is "ok" for a configure that
# must succeed, else the messages (a list) it must fail with; spaces match any white space,
# since CMake wraps long messages.
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${FIXTURE} -B ${WORK_DIR}/${CASE} -DCASE=${CASE}
          -DTC_CMAKE_DIR=${TC_CMAKE_DIR}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(EXPECT STREQUAL "ok")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "case ${CASE}: the configure failed:\n${output}")
  endif()
  return()
endif()
if(result EQUAL 0)
  message(FATAL_ERROR "case ${CASE}: the configure succeeded; expected: ${EXPECT}\n${output}")
endif()
string(REGEX REPLACE "[ \n]+" " " flat "${output}")
foreach(expected IN LISTS EXPECT)
  string(FIND "${flat}" "${expected}" at)
  if(at LESS 0)
    message(FATAL_ERROR "case ${CASE}: expected the message '${expected}' in:\n${output}")
  endif()
endforeach()
