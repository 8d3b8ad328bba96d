# What `cmake --install` puts where: the programs, the desktop entry and MIME package (made by
# tarnwick-desktop-files from the texts the editor's association writes), the icons, the
# AppStream metainfo and the manual page.
include(GNUInstallDirs)

set(TARNWICK_DESKTOP_DIR ${CMAKE_BINARY_DIR}/desktop)
add_executable(tarnwick-desktop-files ${PROJECT_SOURCE_DIR}/tools/tarnwick-desktop-files/main.cpp)
target_link_libraries(tarnwick-desktop-files PRIVATE tarnwick_core)
add_custom_command(
    OUTPUT ${TARNWICK_DESKTOP_DIR}/tarnwick.desktop ${TARNWICK_DESKTOP_DIR}/tarnwick-pud.xml
    COMMAND tarnwick-desktop-files ${TARNWICK_DESKTOP_DIR}
    DEPENDS tarnwick-desktop-files
    COMMENT "Writing the desktop entry and the MIME package")

# The icon at the usual sizes, drawn from the SVG when rsvg-convert is there.
set(TARNWICK_ICON_SVG ${PROJECT_SOURCE_DIR}/resources/tarnwick.svg)
set(TARNWICK_ICON_SIZES 16 22 24 32 48 64 128 256)
set(TARNWICK_ICON_PNGS)
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
    foreach(size ${TARNWICK_ICON_SIZES})
        # Laid out as installed, so that the editor built here finds its window icon too.
        set(icon_dir ${CMAKE_BINARY_DIR}/share/icons/hicolor/${size}x${size}/apps)
        set(png ${icon_dir}/tarnwick.png)
        add_custom_command(
            OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
            COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${TARNWICK_ICON_SVG}
            DEPENDS ${TARNWICK_ICON_SVG}
            COMMENT "Drawing the ${size} px icon")
        list(APPEND TARNWICK_ICON_PNGS ${png})
        install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
else()
    message(STATUS "rsvg-convert not found: only the scalable icon is installed")
endif()

add_custom_target(desktop_files ALL
    DEPENDS ${TARNWICK_DESKTOP_DIR}/tarnwick.desktop ${TARNWICK_DESKTOP_DIR}/tarnwick-pud.xml
            ${TARNWICK_ICON_PNGS})

set(TARNWICK_PROGRAMS tarnwick-pud tarnwick-demodata)
if(TARGET tarnwick)
    list(PREPEND TARNWICK_PROGRAMS tarnwick)
endif()
install(TARGETS ${TARNWICK_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${TARNWICK_DESKTOP_DIR}/tarnwick.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TARNWICK_DESKTOP_DIR}/tarnwick-pud.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
# File managers draw a map's picture for its icon with tarnwick-pud.
install(FILES ${PROJECT_SOURCE_DIR}/resources/tarnwick.thumbnailer
        DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers)
install(FILES ${TARNWICK_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
configure_file(${PROJECT_SOURCE_DIR}/resources/org.tarnwick.Tarnwick.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/org.tarnwick.Tarnwick.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/org.tarnwick.Tarnwick.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Manual pages are installed compressed, as man finds them on every distribution.
set(TARNWICK_MANPAGE ${CMAKE_BINARY_DIR}/tarnwick-pud.1.gz)
add_custom_command(
    OUTPUT ${TARNWICK_MANPAGE}
    COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/resources/tarnwick-pud.1 > ${TARNWICK_MANPAGE}
    DEPENDS ${PROJECT_SOURCE_DIR}/resources/tarnwick-pud.1
    COMMENT "Compressing the manual page")
add_custom_target(manual_page ALL DEPENDS ${TARNWICK_MANPAGE})
install(FILES ${TARNWICK_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
