#pragma once
// mirelo's icon for its windows: the one the installed icon theme gives
// (share/icons/hicolor/scalable/apps/mirelo.svg of the package), else the
// copy of packaging/mirelo.svg compiled into the program, so that the window
// shows it under any window manager. Qt draws it through its SVG icon engine,
// a plugin of its own package (libqt6svg6 on Debian 12). The Windows program
// carries the icon as an .ico in its resources (IDI_ICON1, drawn from the SVG
// by the build), and needs no SVG module.

#include <QIcon>

namespace mirelo {

QIcon programIcon();

} // namespace mirelo
