# Installation under a prefix (GNUInstallDirs) and the Debian package (make deb, CPack).
# The game finds its assets in ../share/tencards/assets beside bin/, so an installed tree
# works from any working folder.
include(GNUInstallDirs)

set(TC_APP_ID "invalid.tencards.TenCardsDeep" CACHE STRING
    "Reverse-DNS id of the desktop entry and the AppStream component")
set(TC_HOMEPAGE_URL "https://tencards.invalid" CACHE STRING
    "Home page; the AppStream screenshots are read from its docs/ folder")

set(TC_PACKAGING_DIR ${PROJECT_BINARY_DIR}/packaging)
configure_file(${PROJECT_SOURCE_DIR}/packaging/tencards.desktop
               ${TC_PACKAGING_DIR}/${TC_APP_ID}.desktop COPYONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/tencards.metainfo.xml.in
               ${TC_PACKAGING_DIR}/${TC_APP_ID}.metainfo.xml @ONLY)

# The manual page is written from the built game's own --help.
set(TC_MAN_PAGE ${TC_PACKAGING_DIR}/tencards.6)
add_custom_command(
  OUTPUT ${TC_MAN_PAGE}
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:tencards> -DOUT=${TC_MAN_PAGE}
          -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
  DEPENDS tencards ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
  COMMENT "Writing the manual page from tencards --help"
  VERBATIM)
add_custom_target(tc_man_page ALL DEPENDS ${TC_MAN_PAGE})

install(TARGETS tencards RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${TC_ASSET_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tencards/assets)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/icons/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${TC_PACKAGING_DIR}/${TC_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TC_PACKAGING_DIR}/${TC_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${TC_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/assets/CREDITS
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tencards)

set(CPACK_PACKAGE_NAME tencards)
set(CPACK_PACKAGE_VENDOR "The Ten Cards Deep developers")
set(CPACK_PACKAGE_CONTACT "The Ten Cards Deep developers <tencards@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Roguelike card game on a board of ten cards")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TC_HOMEPAGE_URL})
# The libraries' packages come from dpkg-shlibdeps; the fonts are read at run time, so no
# library links them and they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-core, fonts-noto-cjk")
set(CPACK_STRIP_FILES ON)
include(CPack)
