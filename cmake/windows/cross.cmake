# A Windows build made on Linux runs its programs under Wine: wine-run.sh, made here in the
# build folder, is the emulator through which CTest and gtest_discover_tests start them.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    # Windows names for Linux paths: Wine's drive Z: is the root folder.
    function(quovix_wine_path out path)
        string(REPLACE "/" "\\" windows "${path}")
        set(${out} "Z:${windows}" PARENT_SCOPE)
    endfunction()
    set(QUOVIX_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix")
    quovix_wine_path(QUOVIX_WINE_SDK_BIN "${QUOVIX_WIN_SDK}/bin")
    set(QUOVIX_FONT_DIR /usr/share/fonts/truetype/dejavu)
    include(${CMAKE_CURRENT_LIST_DIR}/test_fonts.cmake)
    quovix_wine_path(QUOVIX_WINE_TEST_FONT_DIR "${QUOVIX_TEST_FONT_DIR}")
    set(QUOVIX_FONTCONFIG_FILE "${CMAKE_BINARY_DIR}/fonts.conf")
    configure_file(${CMAKE_CURRENT_LIST_DIR}/fonts.conf.in ${QUOVIX_FONTCONFIG_FILE} @ONLY)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run.sh
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                    WORLD_READ WORLD_EXECUTE
                   @ONLY)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run.sh)
endif()
