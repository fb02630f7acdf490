/*
 * Derives a new file's mode from the umask (002 gives 0660, 022 gives 0600) and its group from the
 * folder.
 */
#include "files/OwnFile.h"

#include "files/FileSystem.h"

namespace mirelo {

FileAccess sharedFileAccess(const QString &folder)
{
    FileAccess access;
    access.mode = (processUmask() & 0020) == 0 ? 0660 : 0600;
    const fs::Status status = fs::statusOf(folder, true);
    if (status.kind == NameKind::Folder)
        access.group = status.group;
    return access;
}

} // namespace mirelo
