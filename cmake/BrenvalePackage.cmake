# What a system installation holds beside the programs, and the Debian package of it:
#   cmake --build build && (cd build && cpack -G DEB)
install(FILES "${PROJECT_SOURCE_DIR}/res/completion/brenvale-cli"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/bash-completion/completions")
install(FILES "${PROJECT_SOURCE_DIR}/res/org.brenvale.Brenvale.metainfo.xml"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brenvale)
set(CPACK_PACKAGE_VENDOR "The Brenvale developers")
set(CPACK_PACKAGE_CONTACT "The Brenvale developers <developers@brenvale.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop web crawler and link checker")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Brenvale crawls the web from a start address or from a web search service's results,\n\
follows the links it finds up to the limits you set and keeps each page's address, title,\n\
keywords and description in a list you can filter, open and export. brenvale-cli runs the\n\
same crawler from a terminal or a script.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://brenvale.org/")
# The libraries the programs link, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Qt platform and image plugins are loaded at run time, so no library dependency names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6")
include(CPack)
