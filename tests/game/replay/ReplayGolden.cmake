# Replays one golden recording: TENCARDS and RECORDING come from -D. With TC_UPDATE_GOLDEN=1
# in the environment the recording's states are rewritten to the replayed ones instead.
set(extra "")
if("$ENV{TC_UPDATE_GOLDEN}" STREQUAL "1")
  set(extra --update-golden)
endif()
execute_process(
  COMMAND "${TENCARDS}" --replay "${RECORDING}" ${extra}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${RECORDING} does not replay (exit ${result}):\n${out}\n${err}")
endif()
message(STATUS "${out}")
