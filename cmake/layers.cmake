# The folders' allowed graph comes from layers.json at the source root, the one place it is
# written: talviren_link_layers(<target> <folder> [PUBLIC|PRIVATE]) links target to the
# project library talviren_<name> of every name in the folder's "links". The CTest test
# `layering` (tests/layering.py) checks every #include against the same file.
file(READ ${PROJECT_SOURCE_DIR}/layers.json talviren_layers)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/layers.json)

function(talviren_link_layers target folder)
    set(scope PUBLIC)
    if(ARGC GREATER 2)
        set(scope ${ARGV2})
    endif()
    string(JSON entry ERROR_VARIABLE missing GET "${talviren_layers}" libraries ${folder})
    if(missing)
        string(JSON entry ERROR_VARIABLE missing GET "${talviren_layers}" others ${folder})
    endif()
    if(missing)
        message(FATAL_ERROR "layers.json names no folder ${folder}")
    endif()
    string(JSON count LENGTH "${entry}" links)
    set(libraries)
    if(count GREATER 0)
        math(EXPR last "${count} - 1")
        foreach(i RANGE ${last})
            string(JSON name GET "${entry}" links ${i})
            list(APPEND libraries talviren_${name})
        endforeach()
    endif()
    if(libraries)
        target_link_libraries(${target} ${scope} ${libraries})
    endif()
endfunction()
