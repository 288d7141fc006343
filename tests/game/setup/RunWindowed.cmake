# The game with a window. GAME, WORK and MODE come from -D.
#   MODE=window: under a virtual X server, runs SCRIPT; then the settings hold the window's
#                placement and full-screen state.
#   MODE=choose: without SDL_RENDER_DRIVER, under a virtual X server the window takes the
#                software renderer, the second launch from the first one's probe; --renderer
#                gpu is followed; --probe-gl alone answers in one line and writes nothing.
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

if(MODE STREQUAL "choose")
  # Without SDL_RENDER_DRIVER the game asks the GL driver itself. A virtual X server's GL, when
  # there is one, is Mesa's drawing on the processor; without one the probe fails. Either way
  # the window takes the software renderer.
  foreach(launch first second)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env --unset=SDL_RENDER_DRIVER
              xvfb-run -a -s "-screen 0 1280x1024x24" "${GAME}" --windowed --dt 0.04 --frames 40
              --data-dir "${WORK}/data"
      RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "the ${launch} windowed launch ended with ${result}")
    endif()
    file(READ "${WORK}/data/settings.txt" settings)
    if(launch STREQUAL "first" AND settings MATCHES "s GlRenderer ")
      set(remembered TRUE)
    endif()
  endforeach()
  file(READ "${WORK}/data/tencards.log" log)
  # A semicolon would split CMake's list of matches.
  string(REPLACE ";" "," log "${log}")
  string(REGEX MATCHALL "Window renderer: [^\n]*" choices "${log}")
  list(LENGTH choices count)
  if(NOT count EQUAL 2)
    message(FATAL_ERROR "two launches should log two choices of renderer:\n${log}")
  endif()
  list(GET choices 0 first)
  list(GET choices 1 second)
  if(NOT first MATCHES "^Window renderer: software, as the GL probe" OR
     NOT log MATCHES "Renderer: software")
    message(FATAL_ERROR "the first launch did not choose software from the probe:\n${log}")
  endif()
  if(remembered AND NOT second MATCHES "^Window renderer: software, as the last launch's GL probe")
    message(FATAL_ERROR "the second launch did not use the first one's answer:\n${log}")
  endif()
  if(log MATCHES "Renderer: opengl")
    message(FATAL_ERROR "a GL renderer was made in the game:\n${log}")
  endif()

  # Asked for, the GPU renderer is made whatever the probe would say.
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=SDL_RENDER_DRIVER
            xvfb-run -a -s "-screen 0 1280x1024x24" "${GAME}" --windowed --dt 0.04 --frames 3
            --renderer gpu --data-dir "${WORK}/data"
    RESULT_VARIABLE result)
  file(READ "${WORK}/data/tencards.log" log)
  if(NOT result EQUAL 0 OR NOT log MATCHES "Window renderer: accelerated[^\n]*--renderer gpu")
    message(FATAL_ERROR "--renderer gpu ended with ${result} or was not followed:\n${log}")
  endif()

  # The probe itself answers in one line and touches no data folder.
  file(MAKE_DIRECTORY "${WORK}/home")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env HOME=${WORK}/home XDG_DATA_HOME=${WORK}/home/data
            XDG_CACHE_HOME=${WORK}/home/cache
            xvfb-run -a -s "-screen 0 1280x1024x24" "${GAME}" --probe-gl
    OUTPUT_VARIABLE answer)
  if(NOT answer MATCHES "^gl-(renderer|error) [^\n]+\n$")
    message(FATAL_ERROR "--probe-gl answered \"${answer}\"")
  endif()
  file(GLOB_RECURSE touched "${WORK}/home/data/*" "${WORK}/home/.local/*")
  if(touched)
    message(FATAL_ERROR "--probe-gl wrote ${touched}")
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
