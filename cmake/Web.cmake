# The WebAssembly build (emcmake): flags every target shares, the node form of the build tools,
# the game as a page script with its asset data, and the game for node (end-to-end scripts).

# Emscripten's default build cannot catch exceptions; the game needs them everywhere.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

set(TC_WEB_NODE_FLAGS -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1
    -sEXIT_RUNTIME=1 -sENVIRONMENT=node)

# A build tool compiled for WebAssembly runs under node with the host's files.
function(tc_web_node_tool target)
  target_link_options(${target} PRIVATE ${TC_WEB_NODE_FLAGS})
endfunction()

function(tc_web_targets)
  tc_web_node_tool(tencards-tablec)

  # SDL built outside emscripten's ports calls these runtime helpers; keep them linked.
  set(funcs ${PROJECT_BINARY_DIR}/web-library-funcs.json)
  file(WRITE ${funcs} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  target_link_options(tencards PRIVATE
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sFORCE_FILESYSTEM=1
    -sEXIT_RUNTIME=0
    -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency','ccall']"
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${funcs}
    --pre-js ${PROJECT_SOURCE_DIR}/tools/web/page-pre.js
    --preload-file ${TC_ASSET_DIR}@/assets)
  set_property(TARGET tencards APPEND PROPERTY LINK_DEPENDS
               ${PROJECT_SOURCE_DIR}/tools/web/page-pre.js)

  add_executable(tencards-node ${PROJECT_SOURCE_DIR}/game/main.cpp)
  target_link_libraries(tencards-node PRIVATE tc_game_app tc_game_setup tc_game_update)
  tc_warnings(tencards-node)
  target_link_options(tencards-node PRIVATE ${TC_WEB_NODE_FLAGS}
                      --pre-js ${PROJECT_SOURCE_DIR}/tools/web/node-pre.js)
  set_property(TARGET tencards-node APPEND PROPERTY LINK_DEPENDS
               ${PROJECT_SOURCE_DIR}/tools/web/node-pre.js)
  set_target_properties(tencards-node PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
  add_dependencies(tencards-node tc_assets)

  # The faces the game draws with, cut to what the content uses.
  add_custom_target(tc_web_fonts
    COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/web/bundle-fonts.py
            ${PROJECT_SOURCE_DIR}/content ${TC_ASSET_DIR}/Fonts
    COMMENT "Bundling the fonts"
    VERBATIM)
  add_dependencies(tc_assets tc_web_fonts)

  # The asset data is packed when the page script links; a listing of the asset folder that
  # changes with any file makes that link run again.
  set(stamp ${PROJECT_BINARY_DIR}/web-assets.listing)
  add_custom_target(tc_web_asset_listing
    COMMAND ${CMAKE_COMMAND} -DDIR=${TC_ASSET_DIR} -DSTAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/WebAssetListing.cmake
    BYPRODUCTS ${stamp}
    VERBATIM)
  add_dependencies(tc_web_asset_listing tc_assets)
  add_dependencies(tencards tc_web_asset_listing)
  set_property(TARGET tencards APPEND PROPERTY LINK_DEPENDS ${stamp})
endfunction()
