# Stand-in for the desktop program's GUI build until it lands: the GUI library of views/ and every
# */ui folder, with AUTOMOC. Dropped when cmake/BrenvaleGui.cmake arrives.
find_package(Qt6 REQUIRED COMPONENTS Gui Widgets Svg)
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)
file(GLOB BRENVALE_GUI_SOURCES CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/views/*.cpp" "${PROJECT_SOURCE_DIR}/views/*.h"
    "${PROJECT_SOURCE_DIR}/*/ui/*.cpp" "${PROJECT_SOURCE_DIR}/*/ui/*.h")
add_library(brenvale_gui STATIC ${BRENVALE_GUI_SOURCES})
target_include_directories(brenvale_gui PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(brenvale_gui PUBLIC brenvale_core Qt6::Widgets Qt6::Svg PRIVATE brenvale_flags)
target_compile_definitions(brenvale_gui PRIVATE BRENVALE_GUIDE_RELATIVE_DIR="${BRENVALE_GUIDE_RELATIVE_DIR}")
