# brenvale_core: every non-ui source of the subsystem folders. It links Qt6::Core and libcurl only;
# cmake/CheckIncludes.cmake fails the build on an include against cmake/FolderLayers.cmake, among
# them a core file that names a Gui or Widgets header.
include(${PROJECT_SOURCE_DIR}/cmake/FolderLayers.cmake)
brenvale_folder_sources(BRENVALE_CORE_SOURCES ${BRENVALE_CORE_FOLDERS})

add_custom_target(brenvale_include_guard
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR}
            -DLAYERS_FILE=${PROJECT_SOURCE_DIR}/cmake/FolderLayers.cmake
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Checking includes against the folder layers"
    VERBATIM)

add_library(brenvale_core STATIC ${BRENVALE_CORE_SOURCES})
add_dependencies(brenvale_core brenvale_include_guard)
target_include_directories(brenvale_core PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(brenvale_core PUBLIC Qt6::Core CURL::libcurl PRIVATE brenvale_flags)
target_link_libraries(brenvale_core PUBLIC Threads::Threads)
