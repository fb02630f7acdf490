# The Debian package: cpack -G DEB in the build folder gives
# mirelo_<version>-<revision>_amd64.deb, the revision taken from the newest
# entry of packaging/debian/changelog, which has to be for this version.
# Library dependencies are found by dpkg-shlibdeps; the IPA fonts stand in for
# the fonts the window and the page ask for, Qt's own Japanese translations
# give its dialogs (print, file, message boxes) their Japanese buttons. The
# window's icon is compiled in as PNG files: no SVG engine is needed.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/debian/changelog mirelo_newest_entry LIMIT_COUNT 1)
if(NOT mirelo_newest_entry MATCHES "^mirelo \\(([^-]+)-([^)]+)\\) ")
  message(FATAL_ERROR "packaging/debian/changelog does not begin with an entry 'mirelo (VERSION-REVISION) ...'")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/debian/changelog's newest entry is for ${CMAKE_MATCH_1}, the project is "
                      "${PROJECT_VERSION}: add an entry for ${PROJECT_VERSION} at its top")
endif()
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CMAKE_MATCH_2})
set(CPACK_PACKAGE_NAME mirelo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "mirelo developers")
set(CPACK_PACKAGE_CONTACT "mirelo developers <mirelo@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "referral letter writer for clinics / 診療情報提供書の作成")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps adds its libraries to these.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, fonts-ipafont-mincho, qt6-translations-l10n")
# The summary above is the description's first line; this is the text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"mirelo writes a clinic's referral letter (診療情報提供書). The record system
starts it with a patient's Shift-JIS export; the physician completes the
letter, prints it on one A4 page through a print preview and saves it as a
Shift-JIS text file. mirelo-batch runs the same letter logic without a window.

mirelo は診療情報提供書を作成します。電子カルテが患者のエクスポート
ファイルを渡して起動し、医師が手紙を仕上げて印刷プレビューから A4 1枚に
印刷し、Shift-JIS のテキストファイルとして保存します。mirelo-batch は
同じ処理をウィンドウなしで行います。")

include(CPack)
