# Plays the seeded runs of a golden report with --fast and compares the report with the one kept
# in the source tree, so a change to any rule, table or dealing rhythm shows. After an intended
# change, rewrite the kept report with TC_UPDATE_GOLDEN=1 (ctest -R game_bot_golden) and review
# the diff before committing it.
set(dir ${WORK_DIR}/golden-report)
file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${dir}/home ${dir}/tmp)
separate_arguments(args UNIX_COMMAND "${ARGS}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${dir}/home TMPDIR=${dir}/tmp
                        ${TENCARDS} --headless --autoplay --fast ${args} --report ${dir}/report.json
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the golden runs failed (exit ${code}):\n${out}\n${err}")
endif()
if("$ENV{TC_UPDATE_GOLDEN}" STREQUAL "1")
  file(COPY_FILE ${dir}/report.json ${GOLDEN})
  message(STATUS "rewrote ${GOLDEN}")
  file(REMOVE_RECURSE ${dir})
  return()
endif()
if(NOT EXISTS ${GOLDEN})
  message(FATAL_ERROR "no golden report ${GOLDEN}; write it with TC_UPDATE_GOLDEN=1")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${GOLDEN} ${dir}/report.json
                RESULT_VARIABLE differ)
if(differ)
  message(FATAL_ERROR "the runs no longer match ${GOLDEN}: a rule, table or dealing rhythm "
                      "changed. The new report is ${dir}/report.json; after an intended change "
                      "rewrite the golden one with TC_UPDATE_GOLDEN=1.")
endif()
file(REMOVE_RECURSE ${dir})
