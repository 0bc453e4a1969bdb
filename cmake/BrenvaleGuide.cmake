# The HTML user guide. The program looks for it beside itself first (the build tree), then in the
# documentation folder it is installed to.
set(BRENVALE_GUIDE "${PROJECT_SOURCE_DIR}/docs/BrenvaleGuide.html")
file(RELATIVE_PATH BRENVALE_GUIDE_RELATIVE_DIR "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_DOCDIR}")
target_compile_definitions(brenvale_gui PRIVATE BRENVALE_GUIDE_RELATIVE_DIR="${BRENVALE_GUIDE_RELATIVE_DIR}")
install(FILES "${BRENVALE_GUIDE}" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# Beside the program and the GUI test programs of the build tree.
configure_file("${BRENVALE_GUIDE}" "${CMAKE_BINARY_DIR}/BrenvaleGuide.html" COPYONLY)
configure_file("${BRENVALE_GUIDE}" "${CMAKE_BINARY_DIR}/tests/BrenvaleGuide.html" COPYONLY)
