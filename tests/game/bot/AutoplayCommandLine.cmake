# Runs the bot from the command line: twice from one seed (the reports must match), through the
# screens and with --fast (the reports must match), taking the revive both ways (the bot's own
# checks must pass and the reports must match), once under a turn cap, on a stage and a hero the
# tables lack (a clear error, told once), once stopped by SIGTERM (the runs so far are reported,
# the throwaway folder goes). Without --data-dir nothing may land in the player's data folder.
set(dir ${WORK_DIR}/autoplay-cli)
set(home ${dir}/home)
set(tmp ${dir}/tmp)
file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${home} ${tmp})

# `prefix` goes before the game's command (a wrapper such as timeout).
function(play_with prefix name expected_code)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${home} XDG_DATA_HOME=${home}/data
                          XDG_CACHE_HOME=${home}/cache TMPDIR=${tmp}
                          ${prefix} ${TENCARDS} --headless --autoplay ${ARGN}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL ${expected_code})
    message(FATAL_ERROR "${name}: exit ${code}, expected ${expected_code}\n${out}\n${err}")
  endif()
  set(last_output "${out}${err}" PARENT_SCOPE)
endfunction()

macro(play name expected_code)
  play_with("" ${name} ${expected_code} ${ARGN})
endmacro()

# `text` stands in the last output exactly once, and no summary table was printed.
function(told_once text)
  string(REGEX MATCHALL "${text}" told "${last_output}")
  list(LENGTH told count)
  if(NOT count EQUAL 1 OR last_output MATCHES "mean turns")
    message(FATAL_ERROR "'${text}' should be told once, without a table:\n${last_output}")
  endif()
endfunction()

play(first 0 --runs 6 --seed 77 --report ${dir}/a.json)
play(again 0 --runs 6 --seed 77 --report ${dir}/b.json)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${dir}/a.json ${dir}/b.json
                RESULT_VARIABLE differ)
if(differ)
  message(FATAL_ERROR "two autoplays from seed 77 wrote different reports")
endif()
if(NOT last_output MATCHES "stage  hero    runs   median      p90  mean turns")
  message(FATAL_ERROR "no summary table in:\n${last_output}")
endif()

# The rules alone give the same report as the screens: every stage, then a second hero.
play(screens 0 --runs 14 --seed 100 --report ${dir}/screens.json)
play(fast 0 --fast --runs 14 --seed 100 --report ${dir}/fast.json)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${dir}/screens.json ${dir}/fast.json
                RESULT_VARIABLE differ)
if(differ)
  file(READ ${dir}/screens.json screens)
  file(READ ${dir}/fast.json fast)
  message(FATAL_ERROR "--fast played other runs than the screens:\n${screens}\n${fast}")
endif()

play(revive 0 --runs 7 --stage 301 --seed 5 --revive --report ${dir}/revive.json)
file(READ ${dir}/revive.json revived)
if(NOT revived MATCHES "\"revived\": true")
  message(FATAL_ERROR "no run took its revive:\n${revived}")
endif()
string(REGEX MATCHALL "\"revived\": true" revives "${revived}")
list(LENGTH revives revive_count)
if(revive_count GREATER 5)
  message(FATAL_ERROR "${revive_count} revives past the day's cap of 5 videos:\n${revived}")
endif()
# A revived run goes on drawing from its own seeded source through the screens as on the rules
# alone, and on both the day's cap of revive videos ends the later runs without one.
play(fast_revive 0 --fast --runs 7 --stage 301 --seed 5 --revive --report ${dir}/fast-revive.json)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${dir}/revive.json
                        ${dir}/fast-revive.json RESULT_VARIABLE differ)
if(differ)
  file(READ ${dir}/fast-revive.json fast_revived)
  message(FATAL_ERROR "--fast played other revived runs than the screens:\n${revived}\n${fast_revived}")
endif()

play(capped 0 --runs 2 --turn-cap 3 --seed 5 --report ${dir}/capped.json)
file(READ ${dir}/capped.json capped)
string(REGEX MATCHALL "\"kind\": \"turn cap\"" caps "${capped}")
list(LENGTH caps cap_count)
if(NOT cap_count EQUAL 2)
  message(FATAL_ERROR "both runs should end at the turn cap:\n${capped}")
endif()

play(missing_stage 2 --stage 399)
told_once("no stage 399 in the tables")
play(missing_hero 2 --hero 98 --report ${dir}/none.json)
told_once("no hero 98 in the tables")
if(EXISTS ${dir}/none.json)
  message(FATAL_ERROR "a plan the tables cannot serve wrote a report")
endif()

# SIGTERM some seconds into endless runs (long enough for a slow machine to start the bot):
# 128 + 15, with the summary of the runs finished.
play_with("timeout;--preserve-status;-s;TERM;15" stopped 143 --runs 100000 --seed 3)
if(NOT last_output MATCHES "runs, seed 3")
  message(FATAL_ERROR "a stopped autoplay printed no summary:\n${last_output}")
endif()
file(GLOB left_behind ${tmp}/tencards-bot-*)
if(left_behind)
  message(FATAL_ERROR "a stopped autoplay left its folder behind: ${left_behind}")
endif()
file(GLOB_RECURSE left ${home}/data/* ${home}/data/.*)
if(left)
  message(FATAL_ERROR "the bot wrote into the player's data folder: ${left}")
endif()
file(REMOVE_RECURSE ${dir})
