#pragma once
// What the Windows side of the file layer shares: paths as the Win32 calls
// take them, the cause of a Win32 error, and the ACL of a new file.

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <string>
#include <vector>

#include <windows.h>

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

// The user this process runs as, held in `buffer` (a TOKEN_USER); null when
// it cannot be told.
PSID currentUser(std::vector<char> &buffer);

// The DACL of a new file of the program's, as its mode says on POSIX. It
// grants `user` everything and, given the DACL of the file's folder
// (`folderAcl`, for a file of the folder's group), what the folder hands its
// files: the folder's entries that files inherit, as explicit ones in their
// order, the creator's as the user's, rights mapped for a file, less every
// allowance to Everyone, anonymous logons and guests (a denial stays: it only
// narrows). The user's own entry comes last, so that a denial the folder
// gives the user holds. Without `folderAcl` (a file for its user alone, a
// folder that grants all) the user's entry is the only one. Empty when it
// cannot be built.
std::vector<char> newFileAcl(PSID user, const ACL *folderAcl);

} // namespace mirelo::win
