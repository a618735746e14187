# SPDX-License-Identifier: GPL-3.0-or-later
# The installed layout. debian/ packages it (dpkg-buildpackage, or scripts/package): the unit,
# the copyright and the changelog are debhelper's to install.
include(GNUInstallDirs)

set(deploy ${PROJECT_SOURCE_DIR}/deploy)
set(gen ${PROJECT_BINARY_DIR}/deploy)
file(MAKE_DIRECTORY ${gen} ${gen}/po ${gen}/in)
configure_file(${deploy}/io.brontix.Brontix.metainfo.xml ${gen}/in/io.brontix.Brontix.metainfo.xml @ONLY)

# The desktop entry and the AppStream metadata carry each language's name and summary, from the
# same po files: msgfmt reads the languages a LINGUAS file lists, made here from po/*.po.
find_program(MSGFMT msgfmt REQUIRED)
file(GLOB po_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/po/*.po)
set(linguas)
foreach(po ${po_files})
  get_filename_component(code ${po} NAME_WE)
  if(NOT code STREQUAL "en")
    list(APPEND linguas ${code})
  endif()
endforeach()
list(JOIN linguas "\n" linguas_text)
file(WRITE ${gen}/po/LINGUAS.new "${linguas_text}\n")
file(COPY_FILE ${gen}/po/LINGUAS.new ${gen}/po/LINGUAS ONLY_IF_DIFFERENT)
foreach(code ${linguas})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/po/${code}.po ${gen}/po/${code}.po SYMBOLIC)
endforeach()
add_custom_command(OUTPUT ${gen}/brontix.desktop
                   COMMAND ${MSGFMT} --desktop --template=${deploy}/brontix.desktop -d ${gen}/po -o ${gen}/brontix.desktop
                   DEPENDS ${deploy}/brontix.desktop ${po_files} ${gen}/po/LINGUAS VERBATIM)
add_custom_command(OUTPUT ${gen}/io.brontix.Brontix.metainfo.xml
                   COMMAND ${MSGFMT} --xml --template=${gen}/in/io.brontix.Brontix.metainfo.xml -d ${gen}/po
                           -o ${gen}/io.brontix.Brontix.metainfo.xml
                   DEPENDS ${gen}/in/io.brontix.Brontix.metainfo.xml ${po_files} ${gen}/po/LINGUAS VERBATIM)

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
add_custom_target(brontix_deploy_files ALL DEPENDS ${gz_outputs} ${icon_outputs} ${gen}/brontix.desktop
                                                  ${gen}/io.brontix.Brontix.metainfo.xml)

# --- the game ---
if(TARGET brontix)
  install(TARGETS brontix RUNTIME DESTINATION games)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/brontix
          PATTERN "CATALOGUE.md" EXCLUDE)
  install(FILES ${gen}/brontix.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${deploy}/brontix.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${gen}/io.brontix.Brontix.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

# --- the server ---
if(TARGET brontix-server)
  install(TARGETS brontix-server RUNTIME DESTINATION sbin)
  install(FILES ${deploy}/server.ini DESTINATION ${CMAKE_INSTALL_FULL_SYSCONFDIR}/brontix
          PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ)
endif()
