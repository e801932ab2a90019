# Debian's build flags, as a Debian package's build takes them from dpkg-buildflags with
# every hardening feature asked for (DEB_BUILD_MAINT_OPTIONS=hardening=+all): the stack
# protector, _FORTIFY_SOURCE, read-only relocations bound at start-up (-z relro -z now),
# warnings on format strings and on __DATE__ and __TIME__; position-independent executables
# are the compiler's default there. The program, its module and the tests are built and
# tested with them, so the tests check the binaries the package ships.
#
# dpkg-buildflags also gives -ffile-prefix-map=<source folder>=.: nothing built holds the
# folder it was built in, so that two builds in two folders give the same bytes
# (the package test package_reproducible).
#
# The build type keeps its own optimisation and debug information (-O and -g are left
# out), and a Debug build (the sanitizer build among them) takes none of these flags:
# _FORTIFY_SOURCE needs the optimiser. A Windows or other cross build neither.
option(TALVIREN_DEBIAN_BUILD_FLAGS
       "Build with Debian's hardening and reproducibility flags (dpkg-buildflags)" ON)

function(talviren_debian_build_flags)
    if(NOT TALVIREN_DEBIAN_BUILD_FLAGS OR CMAKE_CROSSCOMPILING OR MSVC
       OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
        return()
    endif()
    find_program(TALVIREN_DPKG_BUILDFLAGS dpkg-buildflags)
    if(NOT TALVIREN_DPKG_BUILDFLAGS)
        message(STATUS "dpkg-buildflags not found: built without Debian's hardening flags")
        return()
    endif()
    set(optimised "$<NOT:$<CONFIG:Debug>>")
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                    ${TALVIREN_DPKG_BUILDFLAGS} --get ${kind}
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
            RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
        endif()
        separate_arguments(flags UNIX_COMMAND "${flags}")
        list(FILTER flags EXCLUDE REGEX "^-(g|O.*)$")
        if(kind STREQUAL "LDFLAGS")
            add_link_options("$<${optimised}:${flags}>")
        else()
            add_compile_options("$<${optimised}:${flags}>")
        endif()
        string(REPLACE ";" " " shown "${flags}")
        message(STATUS "Debian's ${kind} (except in Debug builds): ${shown}")
    endforeach()
endfunction()
talviren_debian_build_flags()
