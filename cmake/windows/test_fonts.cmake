# The fonts the tests' offscreen platform sees under Wine: a folder of this build's own
# (QUOVIX_TEST_FONT_DIR) with links to DejaVu, the window tests' font, and to exactly the Noto fonts
# the text and drawing tests name or fall back to, Noto Color Emoji included. Hebrew and Arabic
# text that platform takes from DejaVu Sans, which has those scripts, so Noto's fonts for them would
# go unused. Qt's offscreen platform on Windows reads its
# fonts from this one folder alone, so a font installed on the machine later changes nothing. Wine's own
# font list (fonts.conf) is not this folder: the colour emoji font, which the offscreen platform
# draws with FreeType, crashes Qt's Windows font engine under Wine (see README.md, "testing under Wine").
set(QUOVIX_TEST_FONT_DIR "${CMAKE_BINARY_DIR}/test-fonts")
set(quovix_noto /usr/share/fonts/truetype/noto)
set(QUOVIX_TEST_FONTS
    # fonts-dejavu-core, the whole of it (other packages may add more DejaVu fonts beside it).
    ${QUOVIX_FONT_DIR}/DejaVuSans.ttf
    ${QUOVIX_FONT_DIR}/DejaVuSans-Bold.ttf
    ${QUOVIX_FONT_DIR}/DejaVuSansMono.ttf
    ${QUOVIX_FONT_DIR}/DejaVuSansMono-Bold.ttf
    ${QUOVIX_FONT_DIR}/DejaVuSerif.ttf
    ${QUOVIX_FONT_DIR}/DejaVuSerif-Bold.ttf
    # fonts-noto-core: Noto Sans and the scripts of the test texts that DejaVu lacks.
    ${quovix_noto}/NotoSans-Regular.ttf
    ${quovix_noto}/NotoSansDevanagari-Regular.ttf
    ${quovix_noto}/NotoSansThai-Regular.ttf
    # fonts-noto-cjk: Chinese, Japanese and Korean (Noto Sans CJK JP and its sisters).
    /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
    # fonts-noto-color-emoji
    ${quovix_noto}/NotoColorEmoji.ttf)
# Made anew at each configure, so a link to a font no longer listed goes.
file(REMOVE_RECURSE "${QUOVIX_TEST_FONT_DIR}")
file(MAKE_DIRECTORY "${QUOVIX_TEST_FONT_DIR}")
foreach(font IN LISTS QUOVIX_TEST_FONTS)
    get_filename_component(name "${font}" NAME)
    if(EXISTS "${font}")
        file(CREATE_LINK "${font}" "${QUOVIX_TEST_FONT_DIR}/${name}" SYMBOLIC)
    else()
        # The tests that name it are skipped; scripts/packages-windows.txt installs it.
        message(STATUS "Test font ${font} is not installed")
    endif()
endforeach()
