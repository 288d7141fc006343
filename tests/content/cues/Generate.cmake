# Generates the cue header from SOURCE into OUT with the build's own function (for the tests).
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/../../../game/resources/Cues.cmake)
tc_generate_cues(${SOURCE} ${OUT})
