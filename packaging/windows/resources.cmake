# The program's Windows resources, compiled into talviren.exe (talviren.rc.in):
#   - its icon, talviren.ico, drawn from resources/icon.svg by the icon renderer of a build
#     for the build machine (TALVIREN_HOST_TOOLS, packaging/iconrender) at the sides Windows
#     asks for and packed by make_ico.py: the first icon resource, the one Explorer and the
#     Start menu show;
#   - its version information (VERSIONINFO, in French): the product's name and version,
#     the author as the company, what the program does;
#   - its application manifest (talviren.exe.manifest.in): the common controls of version 6,
#     run as the user who starts it (asInvoker), aware of each monitor's DPI as Qt makes
#     the process (per monitor, version 2), the Windows versions it knows.
# talviren_windows_resources(<target>) adds them to <target>; TALVIREN_WINDOWS_ICON names
# the icon's file, when there is one.
function(talviren_windows_resources target)
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/resources)
    file(MAKE_DIRECTORY ${dir})
    set(rc ${dir}/talviren.rc)
    set(depends ${dir}/talviren.exe.manifest)
    set(TALVIREN_RC_ICON "")
    set(renderer ${TALVIREN_HOST_TOOLS}/packaging/iconrender)
    find_package(Python3 COMPONENTS Interpreter)
    if(TALVIREN_HOST_TOOLS AND EXISTS ${renderer} AND Python3_Interpreter_FOUND)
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
            ${commands}
            COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/packaging/windows/make_ico.py
                    ${ico} ${pngs}
            DEPENDS ${renderer} ${PROJECT_SOURCE_DIR}/resources/icon.svg
                    ${PROJECT_SOURCE_DIR}/packaging/windows/make_ico.py
            COMMENT "Drawing the Windows icon"
            VERBATIM)
        set(TALVIREN_RC_ICON "IDI_ICON1 ICON \"talviren.ico\"")
        list(APPEND depends ${ico})
        set(TALVIREN_WINDOWS_ICON ${ico} CACHE INTERNAL "The program's Windows icon")
    else()
        message(WARNING "No ${renderer} or python3: talviren.exe gets no icon")
    endif()

    # Four numbers, as Windows gives versions: 1.0 is 1.0.0.0.
    set(numbers ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH}
                ${PROJECT_VERSION_TWEAK})
    list(LENGTH numbers count)
    while(count LESS 4)
        list(APPEND numbers 0)
        math(EXPR count "${count} + 1")
    endwhile()
    list(JOIN numbers "," TALVIREN_RC_VERSION)
    list(JOIN numbers "." TALVIREN_MANIFEST_VERSION)
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/talviren.exe.manifest.in
                   ${dir}/talviren.exe.manifest @ONLY)
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/talviren.rc.in ${rc} @ONLY)
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${depends}")
    target_sources(${target} PRIVATE ${rc})
endfunction()
