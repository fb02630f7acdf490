#pragma once
// mirelo's icon for its windows: the copy of packaging/mirelo.svg compiled
// into the program, the same picture the package installs into the icon
// theme (share/icons/hicolor/scalable/apps/mirelo.svg), which the desktop
// shows through the desktop entry. The theme is not asked: finding an icon
// there parses the index files of every icon theme before the first frame,
// and would give the same picture. Qt draws it through its SVG icon engine,
// a plugin of its own package (libqt6svg6 on Debian 12).

#include <QIcon>

namespace mirelo {

QIcon programIcon();

} // namespace mirelo
