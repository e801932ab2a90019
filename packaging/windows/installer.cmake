# The Windows installer, talviren-<version>-win64.exe, made by CPack's NSIS generator
# (Debian's nsis package): everything in one folder, <Program Files>\TALVIREN\bin, as
# Windows programs carry their libraries beside them:
#   talviren.exe and its on-demand module talviren-ondemand.dll (the pictures are inside
#   the program, as Qt resources);
#   Qt's DLLs, its platform plugins (platforms\qwindows.dll, and qoffscreen.dll for runs
#   without a screen), the windowsvista style (styles\), the image plugins;
#   qt.conf, which tells Qt to look for those plugins and its texts there;
#   Qt's French texts (translations\qtbase_fr.qm, from qt6-translations-l10n);
#   mingw-w64's C++ runtime (libstdc++-6, libgcc_s_seh-1, libwinpthread-1).
# A Start-menu folder "TALVIREN" with the program's entry (its icon) and "Désinstaller
# TALVIREN", an uninstaller, and an entry in the system's list of programs. The installer
# speaks French throughout (NSIS.template.in, which CPack takes in place of its own): its
# licence page shows the program's copyright (licence.txt.in). Included by
# packaging/CMakeLists.txt on Windows.

set(bin ${CMAKE_INSTALL_BINDIR})

# Qt's libraries, and the plugins the program loads.
set(qt_modules Core Gui Widgets PrintSupport)
if(TARGET Qt6::Svg)
    list(APPEND qt_modules Svg)
endif()
foreach(module IN LISTS qt_modules)
    install(FILES $<TARGET_FILE:Qt6::${module}> DESTINATION ${bin})
endforeach()
foreach(plugin_dir_target IN ITEMS
        platforms:QWindowsIntegrationPlugin platforms:QOffscreenIntegrationPlugin
        styles:QWindowsVistaStylePlugin imageformats:QICOPlugin imageformats:QGifPlugin
        iconengines:QSvgIconPlugin imageformats:QSvgPlugin)
    string(REPLACE ":" ";" pair ${plugin_dir_target})
    list(GET pair 0 dir)
    list(GET pair 1 plugin)
    if(TARGET Qt6::${plugin})
        install(FILES $<TARGET_FILE:Qt6::${plugin}> DESTINATION ${bin}/${dir})
    elseif(plugin MATCHES "^QWindows")
        message(FATAL_ERROR "Qt for Windows has no ${plugin}")
    endif()
endforeach()
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/qt.conf
     "[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/qt.conf DESTINATION ${bin})

# Qt's French texts: the same files on every platform, taken from the build machine.
find_file(TALVIREN_QTBASE_FR qtbase_fr.qm
          PATHS /usr/share/qt6/translations NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT TALVIREN_QTBASE_FR)
    message(FATAL_ERROR "qtbase_fr.qm not found (Debian's qt6-translations-l10n)")
endif()
install(FILES ${TALVIREN_QTBASE_FR} DESTINATION ${bin}/translations)
# Also beside the program and the tests in the build tree, where Qt for Windows has none of
# its own: run from there, they find the texts as the installed program does.
file(COPY ${TALVIREN_QTBASE_FR} DESTINATION ${PROJECT_BINARY_DIR}/translations)

# mingw-w64's runtime, where its compiler finds it.
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${dll} is")
    endif()
    install(FILES ${path} DESTINATION ${bin})
endforeach()

set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME talviren)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${TALVIREN_AUTHOR}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "estimation de la composition corporelle")
set(CPACK_PACKAGE_FILE_NAME talviren-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY TALVIREN)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY TALVIREN)
set(CPACK_PACKAGE_EXECUTABLES talviren TALVIREN)
set(CPACK_NSIS_PACKAGE_NAME TALVIREN)
set(CPACK_NSIS_DISPLAY_NAME TALVIREN)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\talviren.exe")
if(TALVIREN_WINDOWS_ICON)
    set(CPACK_NSIS_MUI_ICON ${TALVIREN_WINDOWS_ICON})
    set(CPACK_NSIS_MUI_UNIICON ${TALVIREN_WINDOWS_ICON})
endif()
# The French installer, and the program's copyright on its licence page.
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
configure_file(${CMAKE_CURRENT_LIST_DIR}/licence.txt.in ${CMAKE_CURRENT_BINARY_DIR}/licence.txt
               @ONLY)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_BINARY_DIR}/licence.txt)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
# A 64-bit installer, like the program: it runs where no 32-bit Windows layer is (a 64-bit
# wine without its 32-bit part, say), and sees the 64-bit Program Files and registry.
set(CPACK_NSIS_EXECUTABLE ${CMAKE_CURRENT_LIST_DIR}/makensis-amd64.sh)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
include(CPack)
