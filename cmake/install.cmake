# Installing the game as a player gets it: the programs in bin/, the game's data in
# share/trivium/ (found by the program relative to itself), the desktop entry, icons,
# AppStream metainfo, man pages and the copyright file; and a Debian package of all that.

include(GNUInstallDirs)

set(TRIVIUM_APP_ID "io.trivium.Trivium")
# Where the project's page and its published screenshots live; a packager may point it
# elsewhere.
set(TRIVIUM_HOMEPAGE "https://trivium.example.org/" CACHE STRING "The project's web page, ending in /")
set(TRIVIUM_RELEASE_DATE "2026-12-25")

set(packaging "${CMAKE_SOURCE_DIR}/packaging/linux")
set(generated "${CMAKE_BINARY_DIR}/packaging")

install(TARGETS trivium trivium-party RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY "${TRIVIUM_ASSETS_DIR}/" DESTINATION ${CMAKE_INSTALL_DATADIR}/trivium
  PATTERN "README.md" EXCLUDE)

install(FILES "${packaging}/${TRIVIUM_APP_ID}.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file("${packaging}/${TRIVIUM_APP_ID}.metainfo.xml.in" "${generated}/${TRIVIUM_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${generated}/${TRIVIUM_APP_ID}.metainfo.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY "${packaging}/icons/hicolor" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# Man pages, compressed as Debian's policy asks (gzip -n, so the bytes do not depend on
# the time of the build).
find_program(GZIP_PROGRAM gzip REQUIRED)
foreach(page trivium.6 trivium-party.6 quizbank.1)
  string(REGEX REPLACE ".*\\." "" section "${page}")
  configure_file("${packaging}/man/${page}" "${generated}/man/${page}" @ONLY)
  add_custom_command(OUTPUT "${generated}/man/${page}.gz"
    COMMAND ${GZIP_PROGRAM} -9 -n -c "${generated}/man/${page}" > "${generated}/man/${page}.gz"
    DEPENDS "${generated}/man/${page}" VERBATIM)
  list(APPEND man_pages "${generated}/man/${page}.gz")
  install(FILES "${generated}/man/${page}.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
add_custom_target(trivium_man_pages ALL DEPENDS ${man_pages})

install(FILES "${packaging}/copyright" DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES "${CMAKE_SOURCE_DIR}/README.md" DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package: `cpack --preset release` in a release build.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "trivium")
set(CPACK_PACKAGE_VENDOR "The Trivium developers")
set(CPACK_PACKAGE_CONTACT "The Trivium developers <trivium@users.noreply.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "trivia quiz game against the clock")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TRIVIUM_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "trivia quiz game against the clock
 Trivium is a single-player trivia quiz. Pick a category from a list, or spin
 the roulette and play the category it lands on, then answer multiple-choice
 questions before the countdown runs out. It has picture questions, levels,
 lives and high scores, and a review and share of every answered question.
 .
 The package also holds quizbank, the tool for checking and converting the
 game's XML question banks.")
# Stripped programs in the package; their debug information goes to trivium-dbgsym, found
# by the programs' build ids (/usr/lib/debug/.build-id/), as Debian's own packages do. The
# generator strips them itself once it has taken the debug information out, so the
# install step must not strip them first.
set(CPACK_STRIP_FILES OFF)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
include(CPack)
