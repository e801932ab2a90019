# Cross-building TALVIREN for 64-bit Windows with Debian's mingw-w64 (POSIX threads, so
# that std::thread and std::future work) against Qt for Windows built from Debian's Qt
# sources (scripts/windows/build-qt.sh). Give the Qt prefix as TALVIREN_QT_WINDOWS:
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
#         -DTALVIREN_QT_WINDOWS=$(scripts/windows/build-qt.sh --print-prefix)
# Qt's host tools (moc, rcc, uic) are Debian's own, of the same release.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)

# The toolchain file is read again for every try_compile: keep the Qt prefix there too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TALVIREN_QT_WINDOWS)
if(NOT TALVIREN_QT_WINDOWS AND DEFINED ENV{TALVIREN_QT_WINDOWS})
    set(TALVIREN_QT_WINDOWS $ENV{TALVIREN_QT_WINDOWS})
endif()

# Libraries, headers and CMake packages only from mingw-w64's and Qt for Windows' trees;
# programs (the host tools) from the machine.
set(CMAKE_FIND_ROOT_PATH /usr/${triplet} ${TALVIREN_QT_WINDOWS})
set(CMAKE_PREFIX_PATH ${TALVIREN_QT_WINDOWS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(QT_HOST_PATH /usr CACHE PATH "Qt for the build machine (Debian's)")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "Its CMake packages")

# Boost is used for its headers alone: they are the same for every platform. They are seen
# through a folder holding only a link to them, not through the whole of /usr/include.
if(NOT Boost_INCLUDE_DIR AND EXISTS /usr/include/boost/version.hpp)
    set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
    file(MAKE_DIRECTORY ${host_headers})
    if(NOT EXISTS ${host_headers}/boost)
        file(CREATE_LINK /usr/include/boost ${host_headers}/boost SYMBOLIC)
    endif()
    set(Boost_INCLUDE_DIR ${host_headers} CACHE PATH "Boost's headers (a link to the host's)")
endif()
set(Boost_NO_BOOST_CMAKE ON)

# The tests run under wine (tests/windows/wine-run.sh).
get_filename_component(talviren_source_dir ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${talviren_source_dir}/tests/windows/wine-run.sh)
