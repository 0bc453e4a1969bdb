# The folders of the program, bottom layer first, each with the folders its sources may include
# besides itself. cmake/CheckIncludes.cmake fails the build on an include against this table, on a
# table that names a folder before the folders it includes (which is what keeps it free of cycles),
# and on a core folder that names a Gui or Widgets header. tests/, bench/ and fuzz/ may include
# anything.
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
