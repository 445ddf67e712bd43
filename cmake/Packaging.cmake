# Where an installed game puts its files (the GNU layout under the install prefix), and the
# Debian package CPack builds from them (scripts/package builds and checks it).
include(GNUInstallDirs)

set(IDLE_PROJECT_URL "https://idlehero.org" CACHE STRING
    "The game's web page: AppStream's homepage, and the base of its screenshot address")
set(IDLE_MAINTAINER "挂机勇者开发组 <dev@idlehero.org>")
set(IDLE_RELEASE_DATE 2026-12-30)
set(IDLE_RELEASE_RFC2822 "Wed, 30 Dec 2026 08:00:00 +0000")
# The menu entry starts the game by its full path: Debian's games live in /usr/games,
# which is not on every PATH (root's, for one).
set(IDLE_EXEC ${CMAKE_INSTALL_FULL_BINDIR}/idle-hero)

set(IDLE_DATA_DIR ${CMAKE_INSTALL_DATADIR}/idle-hero)
set(IDLE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/idle-hero)
set(IDLE_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(IDLE_GENERATED ${CMAKE_BINARY_DIR}/packaging)

# Text files with the version and names filled in; manual pages and the changelog are
# compressed without a time stamp, as Debian wants them.
function(idle_configure template out)
  configure_file(${IDLE_PACKAGING}/${template} ${IDLE_GENERATED}/${out} @ONLY)
endfunction()
function(idle_gzip file)
  execute_process(COMMAND gzip -9 -n -f -k ${IDLE_GENERATED}/${file} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

idle_configure(changelog.in changelog)
idle_configure(copyright.in copyright)
idle_configure(idle-sim.6 idle-sim.6)
idle_gzip(changelog)
idle_gzip(idle-sim.6)

install(TARGETS idle-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${IDLE_GENERATED}/idle-sim.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${IDLE_GENERATED}/copyright ${IDLE_GENERATED}/changelog.gz
        DESTINATION ${IDLE_DOC_DIR})

if(IDLE_BUILD_UI)
  idle_configure(idle-hero.desktop.in ${IDLE_APP_ID}.desktop)
  idle_configure(idle-hero.metainfo.xml.in ${IDLE_APP_ID}.metainfo.xml)
  idle_configure(idle-hero.6 idle-hero.6)
  idle_gzip(idle-hero.6)

  install(TARGETS idle-hero RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${IDLE_GENERATED}/idle-hero.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  # The data folder mirrors assets/: the game looks its pictures up there (Qt's
  # AppDataLocation) when none lie beside the program.
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/images DESTINATION ${IDLE_DATA_DIR})
  install(FILES ${CMAKE_SOURCE_DIR}/assets/icon.png DESTINATION ${IDLE_DATA_DIR})
  install(FILES ${IDLE_GENERATED}/${IDLE_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${IDLE_GENERATED}/${IDLE_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  foreach(size 16 22 24 32 48 64 128 256 512)
    install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${IDLE_APP_ID}.png)
  endforeach()
  install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/scalable.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          RENAME ${IDLE_APP_ID}.svg)
endif()

# The Debian package: `cpack -G DEB` in the build folder (scripts/package).
set(CPACK_PACKAGE_NAME idle-hero)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${IDLE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "idle role-playing game 挂机勇者")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Your hero fights one foe after another without a click: kills give
experience, equipment and materials, and ten kills open the stage boss.
Around the fight you gather and enhance equipment, run the dungeon, climb
the 1000-floor tower, rebirth, temper and raise pets. Every text of the
game is in Chinese.

The package also holds idle-sim, which plays the game headless as fast as
the machine allows.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${IDLE_PROJECT_URL}")
# The libraries come from the binaries (dpkg-shlibdeps). Named here, since no binary links
# them: the fonts the texts and emoji are drawn with, and the icon theme that the menu
# finds the icon through.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, fonts-noto-color-emoji, hicolor-icon-theme, qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
# The package installs where the build was configured to (scripts/package: /usr, with the
# programs in /usr/games as Debian wants a game's).
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_GENERATOR DEB)
include(CPack)
