# The bot plays the same seeded runs through the screens at every game speed: the speed changes
# only how fast the battle is shown, so the three reports must be the same, byte for byte.
set(dir ${WORK_DIR}/game-speed)
file(REMOVE_RECURSE ${dir})
foreach(speed 0 1 2)
  file(MAKE_DIRECTORY ${dir}/${speed}/home ${dir}/${speed}/tmp ${dir}/${speed}/data)
  # The speed as the settings row stores it.
  file(WRITE ${dir}/${speed}/data/settings.txt "# tencards settings\ni GameSpeed ${speed}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${dir}/${speed}/home
                          TMPDIR=${dir}/${speed}/tmp
                          ${TENCARDS} --headless --autoplay --runs 14 --seed 100
                          --data-dir ${dir}/${speed}/data --report ${dir}/${speed}/report.json
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the runs at speed ${speed} failed (exit ${code}):\n${out}\n${err}")
  endif()
  file(STRINGS ${dir}/${speed}/data/settings.txt kept REGEX "^i GameSpeed ")
  if(NOT kept STREQUAL "i GameSpeed ${speed}")
    message(FATAL_ERROR "the bot changed the speed setting to '${kept}'")
  endif()
endforeach()
foreach(speed 1 2)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${dir}/0/report.json
                          ${dir}/${speed}/report.json
                  RESULT_VARIABLE differ)
  if(differ)
    file(READ ${dir}/0/report.json normal)
    file(READ ${dir}/${speed}/report.json other)
    message(FATAL_ERROR "speed ${speed} played other runs than the normal speed:\n${normal}\n${other}")
  endif()
endforeach()
file(REMOVE_RECURSE ${dir})
