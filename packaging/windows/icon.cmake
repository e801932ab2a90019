# The program's Windows icon: talviren.ico, drawn from resources/icon.svg by the icon
# renderer of a build for the build machine (TALVIREN_HOST_TOOLS, packaging/iconrender) at
# the sides Windows asks for, packed by make_ico.py, and compiled into the executable as
# its first icon resource (the one Explorer and the Start menu show).
# talviren_windows_icon(<target>) adds it to <target>; TALVIREN_WINDOWS_ICON names the file.
function(talviren_windows_icon target)
    set(renderer ${TALVIREN_HOST_TOOLS}/packaging/iconrender)
    find_package(Python3 COMPONENTS Interpreter)
    if(NOT TALVIREN_HOST_TOOLS OR NOT EXISTS ${renderer} OR NOT Python3_Interpreter_FOUND)
        message(WARNING "No ${renderer} or python3: talviren.exe gets no icon")
        return()
    endif()
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/icon)
    set(ico ${dir}/talviren.ico)
    set(pngs)
    set(commands)
    foreach(side 16 24 32 48 64 128 256)
        set(png ${dir}/icon-${side}.png)
        list(APPEND pngs ${png})
        list(APPEND commands COMMAND ${renderer} ${PROJECT_SOURCE_DIR}/resources/icon.svg
             ${side} ${png})
    endforeach()
    add_custom_command(
        OUTPUT ${ico}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        ${commands}
        COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/packaging/windows/make_ico.py
                ${ico} ${pngs}
        DEPENDS ${renderer} ${PROJECT_SOURCE_DIR}/resources/icon.svg
                ${PROJECT_SOURCE_DIR}/packaging/windows/make_ico.py
        COMMENT "Drawing the Windows icon"
        VERBATIM)
    set(rc ${dir}/talviren.rc)
    file(WRITE ${rc}.in "IDI_ICON1 ICON \"talviren.ico\"\n")
    configure_file(${rc}.in ${rc} COPYONLY)
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${ico})
    target_sources(${target} PRIVATE ${rc})
    set(TALVIREN_WINDOWS_ICON ${ico} CACHE INTERNAL "The program's Windows icon")
endfunction()
