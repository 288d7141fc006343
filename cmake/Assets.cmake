# Copies the binary art and sound of the source folder assets/ into the built asset folder
# ${TC_ASSET_DIR} at build time. Included from content/CMakeLists.txt; the same file is the
# copy script when run with "cmake -P".

if(CMAKE_SCRIPT_MODE_FILE)
  # Script mode: SOURCE and DESTINATION come from -D. A missing assets/ copies nothing.
  if(IS_DIRECTORY "${SOURCE}")
    file(MAKE_DIRECTORY "${DESTINATION}")
    # file(COPY) keeps timestamps and skips files already up to date.
    file(COPY "${SOURCE}/" DESTINATION "${DESTINATION}"
         PATTERN ".*" EXCLUDE)
  endif()
  return()
endif()

add_custom_target(tc_assets_copy
  COMMAND ${CMAKE_COMMAND}
          -DSOURCE=${PROJECT_SOURCE_DIR}/assets
          -DDESTINATION=${TC_ASSET_DIR}
          -P ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Copying assets/ into the built asset folder"
  VERBATIM)
add_dependencies(tc_assets tc_assets_copy)
