# `cpack -G DEB` in a build tree (scripts/package makes a Release one): a Debian package of what
# `cmake --install` puts under /usr. Depends is computed from the programs by dpkg-shlibdeps; the
# desktop and MIME caches are refreshed by the system's triggers, so there are no maintainer
# scripts.
set(CPACK_PACKAGE_NAME tarnwick)
set(CPACK_PACKAGE_VERSION ${TARNWICK_VERSION})
set(CPACK_PACKAGE_VENDOR "Tarnwick")
set(CPACK_PACKAGE_CONTACT "Tarnwick developers <tarnwick@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "scenario editor for WarCraft II (expansion edition)")
set(CPACK_PACKAGE_DESCRIPTION
    "Tarnwick paints terrain with automatic transitions, places units where the game accepts\n"
    "them, sets a scenario's rules and writes PUD files that the game loads. It reads the\n"
    "game's own archives; people without the game use the demo data it generates itself.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
