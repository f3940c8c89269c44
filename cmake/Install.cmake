# Installation in the usual places of a desktop program, and the Debian package.
#   cmake --install BUILD --prefix ~/.local      (or /usr/local, as root)
#   cpack --config BUILD/CPackConfig.cmake       (velmino_<version>_<arch>.deb, installed under /usr)
# The program, velmino-render and velmino-thumbnailer go to bin/; Data.cdf, the help and the program's
# icons to share/velmino/, where the program looks when Data.cdf is not beside it (app_paths.h); the
# desktop entry, MIME types, icons and thumbnailer entry to their XDG folders under share/.
include(GNUInstallDirs)

set(velmino_share ${CMAKE_INSTALL_DATADIR}/velmino)
set(velmino_desktop_source ${PROJECT_SOURCE_DIR}/src/app/shell/desktop)
set(velmino_icons ${PROJECT_SOURCE_DIR}/src/app/icons)
set(velmino_hicolor ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable)

install(TARGETS velmino velmino-render velmino-thumbnailer RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${VELMINO_DATA_FILE} DESTINATION ${velmino_share})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/app/help ${velmino_icons} DESTINATION ${velmino_share})

# The installed entries name the programs without a folder: bin/ of both prefixes is on the PATH.
# (The registration at start-up writes the user's own entries with the full paths.)
set(EXEC "velmino %f")
configure_file(${velmino_desktop_source}/velmino.desktop.in ${PROJECT_BINARY_DIR}/desktop/velmino.desktop @ONLY)
set(TRY_EXEC "velmino-thumbnailer")
set(EXEC "velmino-thumbnailer -s %s %i %o")
configure_file(${velmino_desktop_source}/velmino.thumbnailer.in ${PROJECT_BINARY_DIR}/desktop/velmino.thumbnailer @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/desktop/velmino.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_BINARY_DIR}/desktop/velmino.thumbnailer DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers)
install(FILES ${velmino_desktop_source}/velmino.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${velmino_icons}/Velmino.svg DESTINATION ${velmino_hicolor}/apps RENAME velmino.svg)
install(FILES ${velmino_icons}/Document.svg DESTINATION ${velmino_hicolor}/mimetypes RENAME application-x-velmino-project.svg)
foreach(type template collage-template)
  install(FILES ${velmino_icons}/Template.svg DESTINATION ${velmino_hicolor}/mimetypes RENAME application-x-velmino-${type}.svg)
endforeach()

# A plain install refreshes the MIME and desktop databases of its prefix when their tools are there;
# a package leaves that to the package manager's triggers.
install(CODE [[
  if(NOT CMAKE_INSTALL_PREFIX MATCHES "_CPack_Packages" AND "$ENV{DESTDIR}" STREQUAL "")
    find_program(velmino_update_mime update-mime-database)
    find_program(velmino_update_desktop update-desktop-database)
    if(velmino_update_mime)
      execute_process(COMMAND ${velmino_update_mime} "${CMAKE_INSTALL_PREFIX}/share/mime" OUTPUT_QUIET ERROR_QUIET)
    endif()
    if(velmino_update_desktop)
      execute_process(COMMAND ${velmino_update_desktop} "${CMAKE_INSTALL_PREFIX}/share/applications" OUTPUT_QUIET ERROR_QUIET)
    endif()
  endif()
]])

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmino)
set(CPACK_PACKAGE_VENDOR "Tavrin Software")
set(CPACK_PACKAGE_CONTACT "Tavrin Software <velmino@tavrin.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Designer of greeting cards and photo collages")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The libraries the programs link come from dpkg-shlibdeps; what Qt loads at run time is named here:
# the platform plug-ins (a window on X11, offscreen for the tools), the image plug-ins for TIFF, TGA
# and WebP, and the default text face; a Wayland session does better with Qt's Wayland plug-in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-image-formats-plugins, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)
