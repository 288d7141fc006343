# Writes the manual page of the game from its own --help and --version, so the page lists the
# options the binary has. Run as a script: cmake -DGAME=... -DOUT=... -P ManPage.cmake
execute_process(COMMAND "${GAME}" --help OUTPUT_VARIABLE help RESULT_VARIABLE help_result)
execute_process(COMMAND "${GAME}" --version OUTPUT_VARIABLE version RESULT_VARIABLE version_result)
if(NOT help_result EQUAL 0 OR NOT version_result EQUAL 0)
  message(FATAL_ERROR "${GAME} --help or --version failed; the manual page needs both")
endif()
string(REGEX REPLACE "^Ten Cards Deep ([^\n]*)\n?$" "\\1" version "${version}")

# roff treats a leading dot or quote and every backslash specially.
function(roff_escape text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(page ".TH TENCARDS 6 \"\" \"Ten Cards Deep ${version}\" \"Games\"\n")
string(APPEND page ".SH NAME\ntencards \\- a roguelike card game on a board of ten cards\n")
string(APPEND page ".SH SYNOPSIS\n.B tencards\n[\\fIoptions\\fR]\n")
string(APPEND page ".SH DESCRIPTION\n")
string(APPEND page "A single-player roguelike card game. A run is played on a board of ten cards in two rows with the hero below; between runs the player spends gold on heroes, skills and stages.\n")
string(APPEND page ".PP\nPlay with the mouse (the wheel scrolls, the right button shows a card's information), the keyboard (arrow or number keys move the focus, Enter or Space acts, Backspace goes back, Escape asks to leave, F11 toggles full screen) or a game controller.\n")
string(APPEND page ".SH OPTIONS\n")

# Each option line of the help ("  --name ARG   what it does") becomes a tagged paragraph;
# an indented line after it continues the text.
string(REPLACE "\n" ";" lines "${help}")
foreach(line IN LISTS lines)
  if(line MATCHES "^  (-[^ ]+( [A-Z][A-Z]*)?(, -[^ ]+( [A-Z]+)?)*)  +(.*)$")
    roff_escape("${CMAKE_MATCH_1}" name)
    roff_escape("${CMAKE_MATCH_5}" text)
    string(APPEND page ".TP\n.B ${name}\n${text}\n")
  elseif(line MATCHES "^      +(.*)$")
    roff_escape("${CMAKE_MATCH_1}" text)
    string(APPEND page "${text}\n")
  endif()
endforeach()

string(APPEND page ".SH ENVIRONMENT\n")
string(APPEND page ".TP\n.B LC_ALL, LC_MESSAGES, LANG, LANGUAGE\nThe first one set chooses the language of a first start; C, POSIX and languages the game does not have start in English. A language chosen in the settings is kept for later starts.\n")
string(APPEND page ".SH FILES\n")
string(APPEND page ".TP\n.I ~/.local/share/tencards\nThe save file, the settings and the log (see \\-\\-data\\-dir).\n")
string(APPEND page ".SH COPYRIGHT\nThe code is under the MIT licence; the art and sound keep their own licences, listed in the installed CREDITS file.\n")
file(WRITE "${OUT}" "${page}")
