# What `cmake --install` puts on a clinic's machine, and the Debian package made
# of it (cpack -G DEB in the build folder). Nothing installed names the source
# or build folder: the programs carry no run path, the man pages get only the
# version, and the demo clinic's settings name its work folder relative to it.
include(GNUInstallDirs)
find_program(MIRELO_GZIP gzip REQUIRED)

# The shipped programs are linked as Debian hardens its own: the compiler gives
# PIE and a read-only relocation table there, bind-now makes all of it read-only.
foreach(program IN ITEMS mirelo mirelo-batch)
  target_link_options(${program} PRIVATE LINKER:-z,relro LINKER:-z,now)
endforeach()

install(TARGETS mirelo mirelo-batch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (the package's) also drops the compiler's notes, as
# Debian's own packages do.
if(CMAKE_STRIP)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      foreach(program IN ITEMS mirelo mirelo-batch)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\" COMMAND_ERROR_IS_FATAL ANY)
      endforeach()
    endif()")
endif()

install(FILES packaging/mirelo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/mirelo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES packaging/org.example.mirelo.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The demo clinic: its settings file next to its work folder, as a clinic lays them out.
install(FILES examples/clinic/mirelo.ini DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples/clinic)
install(FILES
    examples/clinic/work/1/1001
    examples/clinic/work/1/1002
    examples/clinic/work/1/1003
    examples/clinic/work/1/1004
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples/clinic/work/1)

# The clinic's guide in Japanese with its pictures, read where it lies
# (its pictures are named relative to it).
install(FILES docs/ja/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR}/ja)
install(FILES
    docs/ja/images/ereferral-dialog.png
    docs/ja/images/history.png
    docs/ja/images/page.png
    docs/ja/images/phrases.png
    docs/ja/images/preview.png
    docs/ja/images/window.png
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/ja/images)

# Man pages in English and Japanese, and the Debian changelog, installed
# compressed with `gzip -9n` (no name or time stamp in the archive, so the same
# source gives the same bytes); the man pages get the version from the project.
set(compressed)
foreach(page IN ITEMS mirelo mirelo-batch)
  configure_file(packaging/man/${page}.1.in man/${page}.1 @ONLY)
  configure_file(packaging/man/ja/${page}.1.in man/ja/${page}.1 @ONLY)
  list(APPEND compressed man/${page}.1 man/ja/${page}.1)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/ja/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1)
endforeach()
configure_file(packaging/debian/changelog doc/changelog.Debian COPYONLY)
list(APPEND compressed doc/changelog.Debian)
set(gzipped)
foreach(file IN LISTS compressed)
  add_custom_command(OUTPUT ${file}.gz
    COMMAND ${MIRELO_GZIP} -9nkf ${file}
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${file}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    VERBATIM)
  list(APPEND gzipped ${CMAKE_CURRENT_BINARY_DIR}/${file}.gz)
endforeach()
add_custom_target(mirelo_compressed_docs ALL DEPENDS ${gzipped})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog.Debian.gz packaging/debian/copyright
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES packaging/debian/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME mirelo)

include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)
