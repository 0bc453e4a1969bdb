# The folders of the program, bottom layer first, each with the folders its sources may include
# besides itself: the one list of source folders the build and its checks read. cmake/CheckIncludes.cmake
# fails the build on an include against this table (written "folder/…" or <folder/…>), on a table
# that names a folder before the folders it includes (which is what keeps it free of cycles), on a
# folder of sources the table does not name, and on a core folder that names a Gui or Widgets header.
# tests/, bench/ and fuzz/ may include anything.
set(BRENVALE_FOLDER_LAYERS
    # the core: Qt6::Core and libcurl only
    "platform:"
    "records: platform"
    "store: records platform"
    "engine: store records platform"
    "search: records platform"
    "export: store records platform"
    "cli: export search engine store records platform"
    # the desktop program
    "platform/ui: platform"
    "widgets: platform/ui records platform"
    "views: widgets platform/ui engine store records platform"
    "search/ui: widgets platform/ui search engine store records platform"
    "export/ui: widgets platform/ui export store records platform"
    "shell/ui: views search/ui export/ui widgets platform/ui export search engine store records platform")
set(BRENVALE_GUI_FOLDERS platform/ui widgets views search/ui export/ui shell/ui)
# The folders with code of their own only for the command-line tool.
set(BRENVALE_TOOL_FOLDERS cli)
# Folders holding sources that are not the program's.
set(BRENVALE_OTHER_SOURCE_FOLDERS tests bench fuzz)

# The core library's folders: every folder of the table but the desktop's and the tool's.
set(BRENVALE_CORE_FOLDERS)
foreach(row IN LISTS BRENVALE_FOLDER_LAYERS)
    string(REGEX MATCH "^([^:]+):" _ "${row}")
    if(NOT CMAKE_MATCH_1 IN_LIST BRENVALE_GUI_FOLDERS AND NOT CMAKE_MATCH_1 IN_LIST BRENVALE_TOOL_FOLDERS)
        list(APPEND BRENVALE_CORE_FOLDERS "${CMAKE_MATCH_1}")
    endif()
endforeach()

# The .cpp and .h files of the folders, for a library made of them.
function(brenvale_folder_sources out)
    set(sources)
    foreach(dir IN LISTS ARGN)
        file(GLOB dir_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp" "${PROJECT_SOURCE_DIR}/${dir}/*.h")
        list(APPEND sources ${dir_sources})
    endforeach()
    set(${out} ${sources} PARENT_SCOPE)
endfunction()
