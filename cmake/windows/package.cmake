# What a Windows user downloads: quovix.exe with every DLL it needs beside it, as a zip
# (target windows-zip) and as an NSIS installer with a Start-menu entry and an uninstaller
# (target windows-installer, which needs makensis; it installs for the current user alone).
get_filename_component(_qt_prefix "${Qt6_DIR}/../../.." ABSOLUTE)
set(_sdk_bin "${_qt_prefix}/bin")

install(TARGETS quovix RUNTIME DESTINATION .)
install(FILES
    $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
    # OpenSSL, loaded when the first https request goes out.
    ${_sdk_bin}/libssl-3-x64.dll ${_sdk_bin}/libcrypto-3-x64.dll
    # The MinGW runtime.
    ${_sdk_bin}/libstdc++-6.dll ${_sdk_bin}/libgcc_s_seh-1.dll ${_sdk_bin}/libwinpthread-1.dll
    DESTINATION .)
# Quovix's licence and every shipped library's notices and licence texts (licenses/
# THIRD-PARTY-NOTICES.txt says which is whose), with names Windows opens in a text editor.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
install(FILES ${PROJECT_SOURCE_DIR}/NOTICE DESTINATION . RENAME NOTICE.txt)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/licenses DESTINATION .)
# Qt looks for its plugins beside the program too.
install(FILES ${_qt_prefix}/plugins/platforms/qwindows.dll DESTINATION platforms)
install(FILES ${_qt_prefix}/plugins/styles/qwindowsvistastyle.dll DESTINATION styles)
# What is shipped is stripped: the SDK's DLLs carry their symbols, which doubled the package
# (libstdc++-6.dll is 23.7 MB with them, 2 MB without). Only the files installed above are touched.
install(CODE "set(_strip \"${CMAKE_STRIP}\")")
install(CODE [[
    set(_shipped ${CMAKE_INSTALL_MANIFEST_FILES})
    list(FILTER _shipped INCLUDE REGEX "\\.(dll|exe)$")
    execute_process(COMMAND "${_strip}" --strip-unneeded ${_shipped} COMMAND_ERROR_IS_FATAL ANY)
]])

set(CPACK_PACKAGE_NAME Quovix)
set(CPACK_PACKAGE_VENDOR "Quovix Software")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Quovix - Simple API Testing")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME quovix-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Quovix)
# One uninstall entry, kept across versions.
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Quovix)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_NSIS_DISPLAY_NAME Quovix)
set(CPACK_NSIS_PACKAGE_NAME Quovix)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/resources/windows/quovix.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/resources/windows/quovix.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME quovix.exe)
# The installer's first page, which the user accepts.
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# The installer's version block (CPack hands the template only CPACK_ variables); Windows version
# blocks take four numbers.
set(CPACK_QUOVIX_VERSION_QUAD ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
set(CPACK_QUOVIX_COPYRIGHT "${QUOVIX_COPYRIGHT}")
# Our own installer script (nsis/NSIS.template.in): an install for the current user, without
# administrator rights.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/nsis)
# A 64-bit installer for a 64-bit program.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
include(CPack)

add_custom_target(windows-zip
    COMMAND ${CMAKE_CPACK_COMMAND} -G ZIP -C $<CONFIG>
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    COMMENT "Packing the Windows zip"
    VERBATIM)
add_custom_target(windows-installer
    COMMAND ${CMAKE_CPACK_COMMAND} -G NSIS -C $<CONFIG>
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    COMMENT "Making the Windows installer"
    VERBATIM)
add_dependencies(windows-zip quovix)
add_dependencies(windows-installer quovix)
