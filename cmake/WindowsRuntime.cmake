# What the Windows programs load at run time, copied into bin/ beside them, as
# Windows looks for a program's libraries in its own folder first: the Qt
# libraries, the platform plugins (windows for the window, offscreen for the
# tests), the Windows style, and the MinGW runtime (libstdc++, libgcc, winpthread,
# libssp of the stack protector), in fonts/ the IPA fonts, which the program
# takes where Windows lacks the faces it asks for, and in translations/ Qt's
# Japanese catalogue ("qt" and the module catalogues it names), without which
# Qt's own buttons and dialogs are English on a Japanese Windows. Qt looks for
# its plugins in the program's folder and, with its libraries beside the
# program, for its catalogues in translations/ there, so bin/ is laid out as
# the installed program is.
set(MIRELO_QT_LIBRARIES Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport)
set(MIRELO_QT_PLUGINS
  platforms Qt6::QWindowsIntegrationPlugin
  platforms Qt6::QOffscreenIntegrationPlugin
  styles Qt6::QWindowsVistaStylePlugin)
set(MIRELO_MINGW_RUNTIME libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll libssp-0.dll)

set(MIRELO_IPA_FONTS
  /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
  /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf
  /usr/share/fonts/opentype/ipafont-mincho/ipam.ttf
  /usr/share/fonts/opentype/ipafont-mincho/ipamp.ttf)
foreach(font IN LISTS MIRELO_IPA_FONTS)
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "${font} is missing (Debian: fonts-ipafont-gothic fonts-ipafont-mincho)")
  endif()
endforeach()

# Debian's catalogues, of the Qt version the libraries are built from; a .qm
# file is the same on every platform.
set(MIRELO_QT_TRANSLATIONS
  /usr/share/qt6/translations/qt_ja.qm
  /usr/share/qt6/translations/qtbase_ja.qm
  /usr/share/qt6/translations/qtmultimedia_ja.qm)
foreach(catalogue IN LISTS MIRELO_QT_TRANSLATIONS)
  if(NOT EXISTS ${catalogue})
    message(FATAL_ERROR "${catalogue} is missing (Debian: qt6-translations-l10n)")
  endif()
endforeach()

set(MIRELO_MINGW_RUNTIME_FILES)
foreach(dll IN LISTS MIRELO_MINGW_RUNTIME)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
    message(FATAL_ERROR "The MinGW runtime library ${dll} is missing (Debian: g++-mingw-w64-x86-64-posix)")
  endif()
  get_filename_component(found "${found}" REALPATH)
  list(APPEND MIRELO_MINGW_RUNTIME_FILES "${found}")
endforeach()

set(runtime_dir ${PROJECT_BINARY_DIR}/bin)
set(copies)
foreach(library IN LISTS MIRELO_QT_LIBRARIES)
  list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${library}> ${runtime_dir}/)
endforeach()
if(MIRELO_TESTS)
  list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Qt6::Test> ${runtime_dir}/)
endif()
set(plugins ${MIRELO_QT_PLUGINS})
while(plugins)
  list(POP_FRONT plugins folder plugin)
  list(APPEND copies
    COMMAND ${CMAKE_COMMAND} -E make_directory ${runtime_dir}/${folder}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${plugin}> ${runtime_dir}/${folder}/)
endwhile()
add_custom_target(mirelo_windows_runtime ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${runtime_dir}
  ${copies}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${MIRELO_MINGW_RUNTIME_FILES} ${runtime_dir}/
  COMMAND ${CMAKE_COMMAND} -E make_directory ${runtime_dir}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${MIRELO_IPA_FONTS} ${runtime_dir}/fonts/
  COMMAND ${CMAKE_COMMAND} -E make_directory ${runtime_dir}/translations
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${MIRELO_QT_TRANSLATIONS} ${runtime_dir}/translations/
  VERBATIM)
