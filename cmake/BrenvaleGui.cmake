# The desktop program: brenvale_gui holds every widget class (views/ and the ui/ folders), so the
# GUI tests link the same code the program runs; the executable adds only main().
include(${PROJECT_SOURCE_DIR}/cmake/FolderLayers.cmake)
brenvale_folder_sources(BRENVALE_GUI_SOURCES ${BRENVALE_GUI_FOLDERS})
list(FILTER BRENVALE_GUI_SOURCES EXCLUDE REGEX "/shell/ui/main\\.cpp$")

# Qt Charts draws the summary window's bar charts: the desktop program needs it.
find_package(Qt6 REQUIRED COMPONENTS Charts)

add_library(brenvale_gui STATIC ${BRENVALE_GUI_SOURCES} ${PROJECT_SOURCE_DIR}/res/brenvale.qrc)
set_target_properties(brenvale_gui PROPERTIES AUTOMOC ON AUTORCC ON)
target_link_libraries(brenvale_gui PUBLIC brenvale_core Qt6::Widgets Qt6::Svg Qt6::Charts PRIVATE Qt6::DBus brenvale_flags)

add_executable(brenvale ${PROJECT_SOURCE_DIR}/shell/ui/main.cpp)
set_target_properties(brenvale PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_libraries(brenvale PRIVATE brenvale_gui brenvale_flags)

install(TARGETS brenvale RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/res/brenvale.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/res/icons/brenvale.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/res/icons/hicolor/${size}x${size}/brenvale.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
