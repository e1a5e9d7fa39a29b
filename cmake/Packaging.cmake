# Install rules and the Debian package, for `./dev package` (cpack on a build with SV2_PACKAGE=ON).
# Installed: the two programs, the desktop entry, the icon (SVG and PNG sizes rendered from it),
# the AppStream metainfo, the manual pages and the README. The demo installation generator is a
# developer tool and stays out.
if(NOT SV2_QT)
    message(FATAL_ERROR "SV2_PACKAGE needs SV2_QT: the package holds the editor")
endif()

include(GNUInstallDirs)

set(SV2_PACKAGE_NAME "sv2-weapons-editor")
# The project has no web home yet: the example.org names below (reserved for examples) stand in
# for the maintainer's address and the published screenshots until it has one (SV2_APP_ID too).
set(SV2_MAINTAINER "Sky Vane 2 Weapons Editor developers <sv2-weapons-editor@example.org>")
# Where the pictures of docs/screenshots are published, for software centres.
set(SV2_SCREENSHOT_BASE "https://sv2-weapons-editor.example.org/screenshots")

set(pkg ${PROJECT_BINARY_DIR}/packaging)
set(src ${PROJECT_SOURCE_DIR}/packaging)
configure_file(${src}/sv2-weapons-editor.desktop.in ${pkg}/${SV2_APP_ID}.desktop @ONLY)
configure_file(${src}/sv2-weapons-editor.metainfo.xml.in ${pkg}/${SV2_APP_ID}.metainfo.xml @ONLY)
configure_file(${src}/copyright.in ${pkg}/copyright @ONLY)
configure_file(${src}/changelog.in ${pkg}/changelog @ONLY)
set(generated)

# Manual pages and the changelog go compressed, without a time stamp in the gzip header.
find_program(GZIP_PROGRAM gzip REQUIRED)
foreach(page sv2-weapons-editor sv2-weapons)
    configure_file(${src}/man/${page}.1.in ${pkg}/man/${page}.1 @ONLY)
    add_custom_command(OUTPUT ${pkg}/man/${page}.1.gz
                       COMMAND ${GZIP_PROGRAM} -9nf -k ${pkg}/man/${page}.1
                       DEPENDS ${pkg}/man/${page}.1)
    list(APPEND generated ${pkg}/man/${page}.1.gz)
    install(FILES ${pkg}/man/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
add_custom_command(OUTPUT ${pkg}/changelog.gz COMMAND ${GZIP_PROGRAM} -9nf -k ${pkg}/changelog
                   DEPENDS ${pkg}/changelog)
list(APPEND generated ${pkg}/changelog.gz)

# The icon: the SVG as drawn, and the usual PNG sizes rendered from it.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(icon ${src}/icons/sv2-weapons-editor.svg)
install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${SV2_APP_ID}.svg)
foreach(size 16 24 32 48 64 128 256)
    set(png ${pkg}/icons/${size}/${SV2_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${pkg}/icons/${size}
                       COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${icon}
                       DEPENDS ${icon})
    list(APPEND generated ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(package_files ALL DEPENDS ${generated})

install(TARGETS sv2-weapons sv2-weapons-editor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${pkg}/${SV2_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${pkg}/${SV2_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
set(doc ${CMAKE_INSTALL_DATADIR}/doc/${SV2_PACKAGE_NAME})
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${pkg}/copyright ${pkg}/changelog.gz DESTINATION ${doc})

# The package: ./dev package builds the targets above, then runs cpack; installing needs no build
# of everything else.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${SV2_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR ${SV2_COPYRIGHT_HOLDER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${SV2_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends: from the libraries the programs link, through dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "weapons data editor for Sky Vane 2 mods")
# The long description only: cpack puts the summary first and indents each line; an empty line
# becomes the " ." between paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A desktop editor for the weapon data of the combat flight simulator
Sky Vane 2. It finds the game and its stock weapons, lists the saved-game
mod folders, merges stock and mod weapons into one list, edits each weapon
in a dialog of its type and saves back into the mod folder only what
changed.

The command-line tool sv2-weapons reads, converts and writes the game's
weapon and catalog files without a window.")
include(CPack)
