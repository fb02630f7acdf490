#pragma once
// mirelo's icon for its windows: packaging/mirelo.svg rendered at 16, 32, 48
// and 64 pixels (packaging/icons/), compiled into the program as its pixels,
// uncompressed. The package installs the SVG itself into the icon theme
// (share/icons/hicolor/scalable/apps/mirelo.svg), which the desktop shows
// through the desktop entry. Neither the icon themes nor an SVG engine are
// asked before the first frame: finding an icon in a theme parses the index
// files of every icon theme, drawing an SVG loads Qt's SVG engine, and
// reading a PNG looks for Qt's image plugins first.

#include <QIcon>

namespace mirelo {

QIcon programIcon();

} // namespace mirelo
