#pragma once
// What a test asks of the platform it runs on: whether that is Wine, and a
// symbolic link made as the platform makes one.

#include <QString>

namespace mirelo::test {

// Whether the test runs under Wine, whose calls differ from Windows' in a
// few places (a skipped case says which).
bool underWine();

// Makes `link` a symbolic link to the file `target`, which need not exist: a
// POSIX link, or on Windows a symbolic link, a reparse point (QFile::link
// would make a shortcut there, a file like any other). False when this
// system makes none: Wine 8 makes none, and Windows only in Developer Mode
// or for an administrator.
[[nodiscard]] bool makeSymbolicLink(const QString &target, const QString &link);

} // namespace mirelo::test
