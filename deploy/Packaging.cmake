# Installed layout and the two Debian packages (cpack -G DEB, or scripts/package).
include(GNUInstallDirs)

set(deploy ${PROJECT_SOURCE_DIR}/deploy)
set(gen ${PROJECT_BINARY_DIR}/deploy)
file(MAKE_DIRECTORY ${gen})
foreach(f io.brontix.Brontix.metainfo.xml man/brontix.6 man/brontix-server.8 debian/changelog)
  configure_file(${deploy}/${f} ${gen}/${f} @ONLY)
endforeach()

# Debian wants manuals and changelogs compressed, and reproducibly (-n: no time stamp).
set(gz_outputs)
foreach(f man/brontix.6 man/brontix-server.8 debian/changelog)
  add_custom_command(OUTPUT ${gen}/${f}.gz COMMAND gzip -9nfk ${gen}/${f}
                     DEPENDS ${gen}/${f} VERBATIM)
  list(APPEND gz_outputs ${gen}/${f}.gz)
endforeach()

# The icon is drawn once as SVG; the menus want PNGs at the usual sizes too.
set(icon_sizes 16 32 48 64 128 256)
find_program(RSVG_CONVERT rsvg-convert)
set(icon_outputs)
if(RSVG_CONVERT)
  foreach(size ${icon_sizes})
    set(png ${gen}/icons/${size}x${size}/brontix.png)
    add_custom_command(OUTPUT ${png}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${gen}/icons/${size}x${size}
                       COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} ${deploy}/brontix.svg -o ${png}
                       DEPENDS ${deploy}/brontix.svg VERBATIM)
    list(APPEND icon_outputs ${png})
    install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps COMPONENT game)
  endforeach()
endif()
add_custom_target(brontix_deploy_files ALL DEPENDS ${gz_outputs} ${icon_outputs})

# --- the game ---
if(TARGET brontix)
  install(TARGETS brontix RUNTIME DESTINATION games COMPONENT game)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION share/brontix COMPONENT game
          PATTERN "CATALOGUE.md" EXCLUDE)
  install(FILES ${deploy}/brontix.desktop DESTINATION share/applications COMPONENT game)
  install(FILES ${deploy}/brontix.svg DESTINATION share/icons/hicolor/scalable/apps COMPONENT game)
  install(FILES ${gen}/io.brontix.Brontix.metainfo.xml DESTINATION share/metainfo COMPONENT game)
  install(FILES ${gen}/man/brontix.6.gz DESTINATION share/man/man6 COMPONENT game)
  install(FILES ${deploy}/debian/copyright DESTINATION share/doc/brontix COMPONENT game)
  install(FILES ${gen}/debian/changelog.gz DESTINATION share/doc/brontix COMPONENT game)
endif()

# --- the server ---
if(TARGET brontix-server)
  install(TARGETS brontix-server RUNTIME DESTINATION sbin COMPONENT server)
  install(FILES ${deploy}/debian/brontix-server.service DESTINATION /lib/systemd/system COMPONENT server)
  install(FILES ${deploy}/debian/server.ini DESTINATION /etc/brontix COMPONENT server
          PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ)
  install(FILES ${gen}/man/brontix-server.8.gz DESTINATION share/man/man8 COMPONENT server)
  install(FILES ${deploy}/debian/brontix-server.lintian-overrides DESTINATION share/lintian/overrides
          RENAME brontix-server COMPONENT server)
  install(FILES ${deploy}/debian/copyright DESTINATION share/doc/brontix-server COMPONENT server)
  install(FILES ${gen}/debian/changelog.gz DESTINATION share/doc/brontix-server COMPONENT server)
endif()

# --- the packages ---
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_NAME brontix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Brontix developers <dev@brontix.invalid>")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/dist)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game server)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME brontix)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_COMPONENT_GAME_DESCRIPTION "times-tables game for children
A child plays as a dinosaur and answers multiplication, missing-number and
division facts on a calculator keypad against a shrinking timer, levels up,
builds and shares levels and follows friends. It plays on a brontix-server.")
# The font and the flags are read at run time, so the linker cannot see them.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-sil-andika, iso-flags-svg")
set(CPACK_DEBIAN_GAME_PACKAGE_SUGGESTS "brontix-server")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME brontix-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_COMPONENT_SERVER_DESCRIPTION "server for the Brontix times-tables game
Keeps the players, levels, follows and statistics of the Brontix game and
answers its requests over HTTP. Runs as a systemd service under its own user,
with its settings in /etc/brontix/server.ini and its database in
/var/lib/brontix.")
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA ${deploy}/debian/conffiles
    ${gen}/debian/server/postinst ${gen}/debian/server/prerm ${gen}/debian/server/postrm)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)
foreach(script postinst prerm postrm)
  configure_file(${deploy}/debian/server-${script} ${gen}/debian/server/${script} COPYONLY)
endforeach()

include(CPack)
