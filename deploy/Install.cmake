# SPDX-License-Identifier: GPL-3.0-or-later
# The installed layout. debian/ packages it (dpkg-buildpackage, or scripts/package): the unit,
# the copyright and the changelog are debhelper's to install.
include(GNUInstallDirs)

set(deploy ${PROJECT_SOURCE_DIR}/deploy)
set(gen ${PROJECT_BINARY_DIR}/deploy)
file(MAKE_DIRECTORY ${gen})
configure_file(${deploy}/io.brontix.Brontix.metainfo.xml ${gen}/io.brontix.Brontix.metainfo.xml @ONLY)

# The manual pages are made from the programs' own --help, so they list what the programs take.
find_program(HELP2MAN help2man)
set(gz_outputs)
if(HELP2MAN)
  file(MAKE_DIRECTORY ${gen}/man)
  foreach(page brontix:6 brontix-server:8)
    string(REPLACE ":" ";" page ${page})
    list(GET page 0 prog)
    list(GET page 1 section)
    if(TARGET ${prog})
      set(man ${gen}/man/${prog}.${section})
      add_custom_command(OUTPUT ${man}
                         COMMAND ${HELP2MAN} --no-info --section=${section} --include=${deploy}/man/${prog}.h2m
                                 --output=${man} $<TARGET_FILE:${prog}>
                         DEPENDS ${prog} ${deploy}/man/${prog}.h2m VERBATIM)
      # Debian wants manuals compressed, and reproducibly (-n: no time stamp).
      add_custom_command(OUTPUT ${man}.gz COMMAND gzip -9nfk ${man} DEPENDS ${man} VERBATIM)
      list(APPEND gz_outputs ${man}.gz)
      install(FILES ${man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
    endif()
  endforeach()
endif()

# The icon is drawn once as SVG; the menus want PNGs at the usual sizes too.
set(icon_sizes 16 32 48 64 128 256)
find_program(RSVG_CONVERT rsvg-convert)
set(icon_outputs)
if(RSVG_CONVERT AND TARGET brontix)
  foreach(size ${icon_sizes})
    set(png ${gen}/icons/${size}x${size}/brontix.png)
    add_custom_command(OUTPUT ${png}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${gen}/icons/${size}x${size}
                       COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} ${deploy}/brontix.svg -o ${png}
                       DEPENDS ${deploy}/brontix.svg VERBATIM)
    list(APPEND icon_outputs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endif()
add_custom_target(brontix_deploy_files ALL DEPENDS ${gz_outputs} ${icon_outputs})

# --- the game ---
if(TARGET brontix)
  install(TARGETS brontix RUNTIME DESTINATION games)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/brontix
          PATTERN "CATALOGUE.md" EXCLUDE)
  install(FILES ${deploy}/brontix.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${deploy}/brontix.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${gen}/io.brontix.Brontix.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

# --- the server ---
if(TARGET brontix-server)
  install(TARGETS brontix-server RUNTIME DESTINATION sbin)
  install(FILES ${deploy}/server.ini DESTINATION ${CMAKE_INSTALL_FULL_SYSCONFDIR}/brontix
          PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ)
endif()
