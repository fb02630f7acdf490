#pragma once
// What the Windows side of the file layer shares: paths as the Win32 calls
// take them, and the cause of a Win32 error.

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <string>

#include "files/FileSystem.h"

namespace mirelo::fs {

// The cause of the Win32 error `error` (GetLastError()).
Failure failureOfWindowsError(unsigned long error);

} // namespace mirelo::fs

namespace mirelo::win {

// `path` absolute, with "\" separators, and past MAX_PATH with the "\\?\"
// prefix that lifts the limit.
inline std::wstring path(const QString &path)
{
    if (path.isEmpty())
        return {}; // names nothing, as on POSIX
    QString native = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    // Folders stop at MAX_PATH less room for a file name of 8.3.
    if (native.size() >= 248 && !native.startsWith(QLatin1String("\\\\?\\"))) {
        native = native.startsWith(QLatin1String("\\\\")) ? QStringLiteral("\\\\?\\UNC\\") + native.mid(2)
                                                          : QStringLiteral("\\\\?\\") + native;
    }
    return native.toStdWString();
}

} // namespace mirelo::win
