# `cpack -G DEB` in a build folder makes a Debian package of what `cmake --install` installs: the
# program (stripped), its desktop entry, icons, AppStream description and manual page, with the
# documents Debian asks of every package in usr/share/doc/quovix: the copyright (DEP-5, debian/
# copyright), the changelog and the README, whose "Behaviour notes" the manual page points to.
# The dependencies on libraries are dpkg-shlibdeps' reading of the program, with the versions it
# needs; the platform plugins are loaded by Qt at run time, where dpkg-shlibdeps cannot see them.
# OpenSSL is only a recommendation: the program loads it the first time an https URL is sent and
# serves http without it. The window sets Qt's scale factor through Qt's private interface
# (app/window_scale.cpp), which holds only for the Qt release it was built with: hence the
# dependency on that release's ABI, which Debian's libqt6core6 provides.
set(CPACK_PACKAGE_NAME quovix)
set(CPACK_PACKAGE_VENDOR "Quovix")
set(CPACK_PACKAGE_CONTACT "Quovix developers <developers@quovix.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop tool for trying out HTTP APIs by hand")
# Lines of at most 80 characters, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION
    "Quovix sends one HTTP request at a time and shows the answer. Type a URL,
pick GET or POST, tick query parameters and headers, type or load a body and
press Send. The answer is shown as raw text, as a grid of the response headers
and, for JSON, as an expandable tree; the raw answer can be saved to a file.
Quovix keeps no settings and no history between runs.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY quovix)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION})
# The first Debian packaging of each release; a package of this kind carries its changelog as
# changelog.Debian.gz.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-base-abi (= ${Qt6_VERSION})")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libssl3")
# The installed program is stripped as Debian strips programs: its symbols and the compiler's notes.
include(GNUInstallDirs)
install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded --remove-section=.comment
    --remove-section=.note \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/quovix\"
    COMMAND_ERROR_IS_FATAL ANY)")

# The changelog's entry for this release, dated by the project's release date.
execute_process(COMMAND env LC_ALL=C date -u -R -d "${QUOVIX_RELEASE_DATE} 12:00"
    OUTPUT_VARIABLE QUOVIX_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(_changelog ${CMAKE_BINARY_DIR}/debian/changelog.Debian)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${_changelog} @ONLY)
add_custom_command(OUTPUT ${_changelog}.gz
    COMMAND gzip -9 -n -c ${_changelog} > ${_changelog}.gz
    DEPENDS ${_changelog}
    VERBATIM)
add_custom_target(quovix_debian_changelog ALL DEPENDS ${_changelog}.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${_changelog}.gz ${PROJECT_SOURCE_DIR}/README.md
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quovix)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
    RENAME quovix)

set(CPACK_GENERATOR DEB)
include(CPack)
