# `cpack -G DEB` in a build tree (scripts/package makes a Release one): a Debian package of what
# `cmake --install` puts under /usr. Depends is computed from the programs by dpkg-shlibdeps; the
# desktop, MIME and library caches are refreshed by the system's triggers, so there are no
# maintainer scripts.
set(CPACK_PACKAGE_NAME tarnwick)
set(CPACK_PACKAGE_VERSION ${TARNWICK_VERSION})
set(CPACK_PACKAGE_VENDOR "Tarnwick")
set(CPACK_PACKAGE_CONTACT "Tarnwick developers <developers@tarnwick.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "scenario editor for WarCraft II (expansion edition)")
set(CPACK_PACKAGE_DESCRIPTION "Tarnwick paints terrain with automatic transitions, places units where
the game accepts them, sets a scenario's rules and writes PUD files that
the game loads. It reads the game's own archives; people without the
game use the demo data it generates itself.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The SDK library's shlibs file is our own, and the postinst and postrm that CPack writes to call
# ldconfig are taken out again: the system's ldconfig trigger (in `triggers`) does it.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DropLdconfigScripts.cmake)
configure_file(${PROJECT_SOURCE_DIR}/resources/debian/shlibs.in ${CMAKE_BINARY_DIR}/debian/shlibs
               @ONLY)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/resources/debian/triggers
                                       ${CMAKE_BINARY_DIR}/debian/shlibs)
set(CPACK_STRIP_FILES ON)

# The Debian changelog of a native package, compressed as the policy asks.
set(TARNWICK_CHANGELOG ${CMAKE_BINARY_DIR}/changelog)
file(WRITE ${TARNWICK_CHANGELOG}
     "tarnwick (${TARNWICK_VERSION}) unstable; urgency=medium\n\n"
     "  * Tarnwick ${TARNWICK_VERSION_TEXT}.\n\n"
     " -- ${CPACK_PACKAGE_CONTACT}  Wed, 09 Dec 2026 12:00:00 +0000\n")
add_custom_command(
    OUTPUT ${TARNWICK_CHANGELOG}.gz
    COMMAND gzip -9 -n -f -k ${TARNWICK_CHANGELOG}
    DEPENDS ${TARNWICK_CHANGELOG}
    COMMENT "Compressing the package's changelog")
add_custom_target(package_changelog ALL DEPENDS ${TARNWICK_CHANGELOG}.gz)
install(FILES ${TARNWICK_CHANGELOG}.gz ${PROJECT_SOURCE_DIR}/resources/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tarnwick)
include(CPack)
