# Where an installed game puts its files (the GNU layout under the install prefix), and the
# Debian package CPack builds from them (scripts/package builds and checks it).
include(GNUInstallDirs)

# What a packager sets: who answers for the package, and where the game lives on the web.
# The defaults claim no one's address: the maintainer's lies under .invalid (a top-level
# domain that never resolves), and without a home page or a screenshot address the package
# and the metainfo name none.
set(IDLE_MAINTAINER "挂机勇者开发组 <maintainer@idle-hero.invalid>" CACHE STRING
    "The package's maintainer, as Name <address>: the control file, the changelog, the copyright")
set(IDLE_HOMEPAGE "" CACHE STRING
    "The game's web page (https://…): the package's Homepage, AppStream's homepage, the copyright's Source")
set(IDLE_SCREENSHOT_URL "" CACHE STRING
    "Address of a published picture of the main screen (a copy of docs/screenshot.png) for AppStream")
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

# The optional lines of the metainfo and the copyright: empty without their setting.
set(IDLE_METAINFO_HOMEPAGE "")
set(IDLE_COPYRIGHT_SOURCE "")
if(IDLE_HOMEPAGE)
  set(IDLE_METAINFO_HOMEPAGE "\n  <url type=\"homepage\">${IDLE_HOMEPAGE}</url>")
  set(IDLE_COPYRIGHT_SOURCE "\nSource: ${IDLE_HOMEPAGE}")
endif()
set(IDLE_METAINFO_SCREENSHOTS "")
if(IDLE_SCREENSHOT_URL)
  string(CONCAT IDLE_METAINFO_SCREENSHOTS
         "\n  <screenshots>\n    <screenshot type=\"default\">"
         "\n      <caption>The main screen: the fight, the attributes and the function bar</caption>"
         "\n      <caption xml:lang=\"zh-CN\">主界面：战斗、属性与功能栏</caption>"
         "\n      <image>${IDLE_SCREENSHOT_URL}</image>\n    </screenshot>\n  </screenshots>")
endif()

# A program installed to the programs' folder. When stripped (as the package's are), also
# without the compiler's .comment and .note sections, as Debian strips its programs.
function(idle_install_program target)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${target}>\"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endfunction()

idle_configure(changelog.in changelog)
idle_configure(copyright.in copyright)
idle_configure(idle-sim.6 idle-sim.6)
idle_gzip(changelog)
idle_gzip(idle-sim.6)

idle_install_program(idle-sim)
install(FILES ${IDLE_GENERATED}/idle-sim.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${IDLE_GENERATED}/copyright ${IDLE_GENERATED}/changelog.gz
        DESTINATION ${IDLE_DOC_DIR})

if(IDLE_BUILD_UI)
  idle_configure(idle-hero.desktop.in ${IDLE_APP_ID}.desktop)
  idle_configure(idle-hero.metainfo.xml.in ${IDLE_APP_ID}.metainfo.xml)
  idle_configure(idle-hero.6 idle-hero.6)
  idle_gzip(idle-hero.6)

  idle_install_program(idle-hero)
  install(FILES ${IDLE_GENERATED}/idle-hero.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  # The data folder mirrors assets/: the game looks its pictures up there (Qt's
  # AppDataLocation) when none lie beside the program.
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/images DESTINATION ${IDLE_DATA_DIR})
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/sounds DESTINATION ${IDLE_DATA_DIR})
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

# The Debian package: `cpack -G DEB` on the build folder (scripts/package). Installing
# (and so packaging) takes the programs as built: scripts/package builds only them, not the
# whole folder with its tests and benchmarks.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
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
if(IDLE_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${IDLE_HOMEPAGE}")
endif()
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
