# The manual pages, made at build time from the programs' own help (cmake/ManualPage.cmake) and
# installed gzipped as Debian wants them.
find_program(HELP2MAN help2man REQUIRED)
find_program(GZIP gzip REQUIRED)

# brenvale_manual(TARGET NAME "one line" [COMMANDS])
function(brenvale_manual target name summary)
    set(page "${CMAKE_BINARY_DIR}/man/${name}.1")
    set(commands OFF)
    if(ARGN STREQUAL "COMMANDS")
        set(commands ON)
    endif()
    add_custom_command(OUTPUT "${page}" "${page}.gz"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/man/${name}"
        COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            ${CMAKE_COMMAND} -DHELP2MAN=${HELP2MAN} -DPROGRAM=$<TARGET_FILE:${target}> "-DNAME=${summary}"
            -DINCLUDE=${PROJECT_SOURCE_DIR}/res/man/${name}.h2m -DOUTPUT=${page} -DCOMMANDS=${commands}
            -DWORK=${CMAKE_BINARY_DIR}/man/${name} -P ${PROJECT_SOURCE_DIR}/cmake/ManualPage.cmake
        COMMAND ${GZIP} -9nf -k "${page}"
        DEPENDS ${target} "${PROJECT_SOURCE_DIR}/res/man/${name}.h2m" "${PROJECT_SOURCE_DIR}/cmake/ManualPage.cmake"
        COMMENT "Making the manual page of ${name}"
        VERBATIM)
    add_custom_target(${name}_manual ALL DEPENDS "${page}")
    install(FILES "${page}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
endfunction()
