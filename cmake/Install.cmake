# What `cmake --install` puts on a clinic's machine, and the Debian package made
# of it (cpack -G DEB in the build folder). Nothing installed names the source
# or build folder: the programs carry no run path, the man pages get only the
# version, and the demo clinic's settings name its work folder relative to it.
include(GNUInstallDirs)

install(TARGETS mirelo mirelo-batch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES packaging/mirelo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/mirelo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The demo clinic: its settings file next to its work folder, as a clinic lays them out.
install(FILES examples/clinic/mirelo.ini DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples/clinic)
install(FILES
    examples/clinic/work/1/1001
    examples/clinic/work/1/1002
    examples/clinic/work/1/1003
    examples/clinic/work/1/1004
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples/clinic/work/1)

# Man pages in English and Japanese; the version comes from the project.
foreach(page IN ITEMS mirelo mirelo-batch)
  configure_file(packaging/man/${page}.1.in man/${page}.1 @ONLY)
  configure_file(packaging/man/ja/${page}.1.in man/ja/${page}.1 @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/ja/${page}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1)
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)
