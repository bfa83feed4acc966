# Installing the game into the usual places, and a Debian package of it.
#   cmake --install <build> [--prefix /usr]       (DESTDIR= for a staged install)
#   cpack --config <build>/CPackConfig.cmake      (a .deb, best from the release preset)
include(GNUInstallDirs)

# The application identifier: the desktop entry's and the icon's file names.
set(CW_APP_ID io.copperwave.Racer)

# The program finds its installed assets from its own folder, so the install may be moved to
# any prefix (or staged under DESTDIR) as long as bin and share keep their places.
file(RELATIVE_PATH CW_ASSETS_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
  ${CMAKE_INSTALL_FULL_DATADIR}/copperwave/assets)
target_compile_definitions(cw_app PRIVATE CW_INSTALLED_ASSETS="${CW_ASSETS_FROM_BIN}")

install(TARGETS copperwave RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/copperwave/assets)
set(CW_DESKTOP_EXEC copperwave)
configure_file(packaging/${CW_APP_ID}.desktop.in ${CMAKE_BINARY_DIR}/${CW_APP_ID}.desktop @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${CW_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/${CW_APP_ID}.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME copperwave-racer)
set(CPACK_PACKAGE_VERSION 0.1.0)
set(CPACK_PACKAGE_VENDOR "Copperwave Racer developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Single-player 3D car-racing game")
set(CPACK_PACKAGE_DESCRIPTION
  "Name a driver, buy, paint and tune cars in the garage, climb a career ladder of missions, and run quick races, time trials, cop chases and a versus mode.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Copperwave Racer developers <racer@copperwave.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# What the program loads: the window and text, GL ES through EGL, sound, physics, the saved
# game, the versus probe, and the one font it draws with. Mesa's drivers serve machines
# without a GPU of their own.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libc6, libstdc++6, libgcc-s1, libsdl2-2.0-0, libsdl2-ttf-2.0-0, libgles2, libegl1, libopenal1, libbullet3.24, libsqlite3-0, libcurl4, fonts-dejavu-core")
if(COPPERWAVE_SANITIZE OR COPPERWAVE_FUZZ)
  # A checking build carries the sanitizers' runtimes; ship the release build instead.
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libasan8, libubsan1")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_STRIP_FILES TRUE)
include(CPack)
