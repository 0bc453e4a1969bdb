# Makes a program's manual page from its own --help with help2man, so the manual cannot drift
# from the program. With COMMANDS set, each command listed under "Commands:" in the help gets a
# subsection with its own "COMMAND --help".
#
#   cmake -DHELP2MAN=... -DPROGRAM=... -DNAME="one line" -DINCLUDE=file.h2m -DOUTPUT=prog.1
#         [-DCOMMANDS=ON] -DWORK=folder -P ManualPage.cmake
set(includes --include "${INCLUDE}")
if(COMMANDS)
    execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE help RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${PROGRAM} --help failed")
    endif()
    string(REGEX MATCH "\nCommands:\n(([ ][^\n]*\n)+)" block "${help}")
    string(REGEX MATCHALL "\n  [a-z-]+" names "\n${CMAKE_MATCH_1}")
    set(sections "[COMMANDS]\n")
    foreach(name IN LISTS names)
        string(STRIP "${name}" name)
        execute_process(COMMAND "${PROGRAM}" ${name} --help OUTPUT_VARIABLE text RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "${PROGRAM} ${name} --help failed")
        endif()
        # Preformatted, with roff's escape character and line-start controls made plain text.
        string(REPLACE "\\" "\\e" text "${text}")
        string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
        string(APPEND sections ".SS ${name}\n.nf\n${text}.fi\n")
    endforeach()
    file(WRITE "${WORK}/commands.h2m" "${sections}")
    list(APPEND includes --include "${WORK}/commands.h2m")
endif()
execute_process(
    COMMAND "${HELP2MAN}" --no-info --no-discard-stderr --name=${NAME} ${includes} --output=${OUTPUT} "${PROGRAM}"
    RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "help2man failed for ${PROGRAM}")
endif()
