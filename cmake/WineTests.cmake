# The Windows test programs run under wine64 on the build machine: ctest starts
# each through tests/wine/wine-run (the cross-compiling emulator), in a Wine
# prefix of the build tree made by the wine_prefix entry, which every test
# needs. Wine hands a program the host's environment but for QT_* and TEMP/TMP,
# which the prefix's registry gives (offscreen, and a temporary folder of the
# build tree); it never reaches a printer: the prefix has none and libcups is
# sent to a socket of the build tree that nothing listens on.
find_program(MIRELO_WINE64 wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_program(MIRELO_WINESERVER wineserver PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(MIRELO_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine/prefix)
set(MIRELO_WINE_TEMP ${PROJECT_BINARY_DIR}/wine/temp)
set(MIRELO_WINE_OUTPUT ${PROJECT_BINARY_DIR}/wine/output)
set(MIRELO_NO_CUPS ${PROJECT_BINARY_DIR}/wine/no-cups.sock)
configure_file(${CMAKE_CURRENT_LIST_DIR}/../tests/wine/wine-run.in ${PROJECT_BINARY_DIR}/wine/wine-run @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/wine/wine-run)

add_test(NAME wine_prefix
  COMMAND sh ${PROJECT_SOURCE_DIR}/tests/wine/make-prefix ${PROJECT_BINARY_DIR}/wine/wine-run ${MIRELO_WINE_TEMP})
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)

# The same letter through both platforms' mirelo-batch (tests/wine/compare-platforms).
if(MIRELO_LINUX_BATCH)
  add_test(NAME compare_platforms
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/wine/compare-platforms ${MIRELO_LINUX_BATCH}
      ${PROJECT_BINARY_DIR}/wine/wine-run $<TARGET_FILE:mirelo-batch> ${PROJECT_BINARY_DIR}/tests/compare-platforms)
  set_tests_properties(compare_platforms PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300)
endif()
