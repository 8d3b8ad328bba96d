# The built-in guide: its pages from resources/help and pictures drawn by the editor itself
# (tarnwick-helpshots on demo game data, offscreen), gathered in share/tarnwick/help of the build
# tree, where the editor built here finds them as the installed one finds its own.
if(NOT TARGET tarnwick_ui)
    return()
endif()

set(TARNWICK_HELP_DIR ${CMAKE_BINARY_DIR}/share/tarnwick/help)
set(TARNWICK_HELP_PAGES index painting units properties saving search plugins commandline testmap
    randommaps)
set(TARNWICK_HELP_PICTURES main-window minimap find-replace unit-properties random-land
    random-islands random-lakes random-forest)

add_executable(tarnwick-helpshots ${PROJECT_SOURCE_DIR}/tools/tarnwick-helpshots/main.cpp)
target_link_libraries(tarnwick-helpshots PRIVATE tarnwick_ui)

set(help_game ${CMAKE_BINARY_DIR}/help-game)
add_custom_command(
    OUTPUT ${help_game}/DATA/MAINDAT.WAR
    COMMAND tarnwick-demodata ${help_game}
    DEPENDS tarnwick-demodata
    COMMENT "Generating demo game data for the guide's pictures")

set(help_files)
set(help_pictures)
foreach(picture ${TARNWICK_HELP_PICTURES})
    list(APPEND help_pictures ${TARNWICK_HELP_DIR}/${picture}.png)
endforeach()
add_custom_command(
    OUTPUT ${help_pictures}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:tarnwick-helpshots> ${help_game} ${TARNWICK_HELP_DIR}
    DEPENDS tarnwick-helpshots ${help_game}/DATA/MAINDAT.WAR
    COMMENT "Drawing the guide's pictures")
list(APPEND help_files ${help_pictures})

foreach(page ${TARNWICK_HELP_PAGES})
    set(source ${PROJECT_SOURCE_DIR}/resources/help/${page}.html)
    add_custom_command(
        OUTPUT ${TARNWICK_HELP_DIR}/${page}.html
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${TARNWICK_HELP_DIR}/${page}.html
        DEPENDS ${source})
    list(APPEND help_files ${TARNWICK_HELP_DIR}/${page}.html)
endforeach()

add_custom_target(help_pages ALL DEPENDS ${help_files})
install(FILES ${help_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/tarnwick/help)
