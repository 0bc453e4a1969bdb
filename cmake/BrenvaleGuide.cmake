# The HTML user guide: installed with the documentation, and copied beside every program of the
# build tree that opens it, which finds it beside itself first.
set(BRENVALE_GUIDE "${PROJECT_SOURCE_DIR}/docs/BrenvaleGuide.html")
file(RELATIVE_PATH BRENVALE_GUIDE_RELATIVE_DIR "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_DOCDIR}")
install(FILES "${BRENVALE_GUIDE}" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

function(brenvale_put_guide_beside target)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy_if_different "${BRENVALE_GUIDE}" "$<TARGET_FILE_DIR:${target}>"
        VERBATIM)
endfunction()
