# `cpack -G DEB` in a build folder makes a Debian package of what `cmake --install` installs: the
# program, its desktop entry and its icons. OpenSSL is only a recommendation: the program loads it
# the first time an https URL is sent and serves http without it.
set(CPACK_PACKAGE_NAME quovix)
set(CPACK_PACKAGE_VENDOR "Quovix")
set(CPACK_PACKAGE_CONTACT "Quovix developers <developers@quovix.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop tool for trying out HTTP APIs by hand")
set(CPACK_PACKAGE_INSTALL_DIRECTORY quovix)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libssl3")
set(CPACK_GENERATOR DEB)
include(CPack)
