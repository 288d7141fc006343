# The game with a window. GAME, WORK and MODE come from -D.
#   MODE=window: under a virtual X server, runs SCRIPT; then the settings hold the window's
#                placement and full-screen state.
#   MODE=nodisplay: without any display the game says so in the player's language and exits
#                   with a failure; the details go to the log.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data")
if(MODE STREQUAL "nodisplay")
  foreach(case "C|tencards: no display found" "de_DE.UTF-8|tencards: kein Bildschirm gefunden")
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 locale)
    list(GET case 1 expected)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
              --unset=SDL_VIDEODRIVER LC_ALL=${locale} "${GAME}" --frames 3
              --data-dir "${WORK}/data"
      RESULT_VARIABLE result ERROR_VARIABLE err OUTPUT_QUIET)
    if(result EQUAL 0)
      message(FATAL_ERROR "the game ran without a display and reported success")
    endif()
    if(NOT err MATCHES "${expected}")
      message(FATAL_ERROR "no clear message without a display in ${locale}; it said:\n${err}")
    endif()
  endforeach()
  file(READ "${WORK}/data/tencards.log" log)
  if(NOT log MATCHES "\\[error\\] no display found \\(")
    message(FATAL_ERROR "the log lacks the details of the missing display:\n${log}")
  endif()
  return()
endif()

execute_process(
  COMMAND xvfb-run -a -s "-screen 0 1280x1024x24" "${GAME}" --windowed --dt 0.04
          --data-dir "${WORK}/data" --script "${SCRIPT}"
  WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the windowed game ended with ${result}")
endif()
file(READ "${WORK}/data/settings.txt" settings)
foreach(key WindowX WindowY WindowWidth WindowHeight Fullscreen)
  if(NOT settings MATCHES "${key}")
    message(FATAL_ERROR "the settings lack ${key} after the window closed:\n${settings}")
  endif()
endforeach()
