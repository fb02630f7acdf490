# The program's icon for Windows: the SVG drawn at the sizes Windows shows
# (rsvg-convert, Debian's librsvg2-bin) and packed into an .ico (icotool,
# Debian's icoutils), which the resource file gives the program. Windows shows
# it in Explorer and the Start menu, and Qt on the window without its SVG module.
find_program(MIRELO_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(MIRELO_ICOTOOL icotool REQUIRED)

set(svg ${PROJECT_SOURCE_DIR}/packaging/mirelo.svg)
set(icon_dir ${CMAKE_CURRENT_BINARY_DIR}/icon)
set(MIRELO_WINDOWS_ICO ${icon_dir}/mirelo.ico)
set(pngs)
set(draws)
foreach(size IN ITEMS 16 24 32 48 64 256)
  list(APPEND pngs ${icon_dir}/mirelo-${size}.png)
  list(APPEND draws COMMAND ${MIRELO_RSVG_CONVERT} -w ${size} -h ${size} -o ${icon_dir}/mirelo-${size}.png ${svg})
endforeach()
add_custom_command(OUTPUT ${MIRELO_WINDOWS_ICO}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
  ${draws}
  COMMAND ${MIRELO_ICOTOOL} -c -o ${MIRELO_WINDOWS_ICO} ${pngs}
  DEPENDS ${svg}
  VERBATIM)
set(MIRELO_WINDOWS_RC ${icon_dir}/mirelo.rc)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/mirelo.rc.in ${MIRELO_WINDOWS_RC} @ONLY)
set_source_files_properties(${MIRELO_WINDOWS_RC} PROPERTIES OBJECT_DEPENDS ${MIRELO_WINDOWS_ICO})
