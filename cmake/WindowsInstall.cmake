# What the Windows installer puts in the program's folder: `cmake --install`
# into a staging folder, which packaging/windows/mirelo.nsi packs. The folder
# holds the two programs with the libraries and plugins of bin/
# (cmake/WindowsRuntime.cmake) beside them, the IPA fonts, Qt's Japanese
# catalogues, the demo clinic, the Japanese guide, and the licences of
# everything shipped in licenses/.
# Qt's licences and its Debian copyright file, which the Qt build keeps with its
# libraries (scripts/windows).
get_filename_component(mirelo_qt_prefix ${Qt6_DIR}/../../.. ABSOLUTE)
set(mirelo_qt_licenses ${mirelo_qt_prefix}/licenses/qt6-base)

install(TARGETS mirelo mirelo-batch RUNTIME DESTINATION .)
foreach(library IN LISTS MIRELO_QT_LIBRARIES)
  install(FILES $<TARGET_FILE:${library}> DESTINATION .)
endforeach()
set(plugins ${MIRELO_QT_PLUGINS})
while(plugins)
  list(POP_FRONT plugins folder plugin)
  install(FILES $<TARGET_FILE:${plugin}> DESTINATION ${folder})
endwhile()
install(FILES ${MIRELO_MINGW_RUNTIME_FILES} DESTINATION .)
install(FILES ${MIRELO_IPA_FONTS} DESTINATION fonts)
install(FILES ${MIRELO_QT_TRANSLATIONS} DESTINATION translations)

install(FILES examples/clinic/mirelo.ini DESTINATION examples/clinic)
install(FILES
    examples/clinic/work/1/1001
    examples/clinic/work/1/1002
    examples/clinic/work/1/1003
    examples/clinic/work/1/1004
  DESTINATION examples/clinic/work/1)
install(FILES docs/ja/README.md DESTINATION docs/ja)
install(DIRECTORY docs/ja/images DESTINATION docs/ja)

install(FILES packaging/debian/copyright DESTINATION licenses RENAME mirelo.txt)
install(FILES packaging/windows/README-licenses.txt DESTINATION licenses RENAME README.txt)
install(DIRECTORY ${mirelo_qt_licenses}/ DESTINATION licenses/qt6-base)
install(FILES /usr/share/doc/qt6-translations-l10n/copyright DESTINATION licenses RENAME qt6-translations.txt)
install(FILES /usr/share/doc/fonts-ipafont-gothic/copyright DESTINATION licenses RENAME fonts-ipafont.txt)
install(FILES /usr/share/doc/gcc-mingw-w64-base/copyright DESTINATION licenses RENAME mingw-w64-gcc-runtime.txt)
install(FILES /usr/share/doc/mingw-w64-common/copyright DESTINATION licenses RENAME mingw-w64-winpthreads.txt)
