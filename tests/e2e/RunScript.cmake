# Runs one end-to-end script: GAME, SCRIPT and WORK come from -D, options to add in EXTRA. WORK
# is emptied first and holds the data folder and the screenshots.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data")
execute_process(
  COMMAND "${GAME}" --headless --dt 0.04 --data-dir "${WORK}/data" --script "${SCRIPT}" ${EXTRA}
  WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} ended with ${result}")
endif()
