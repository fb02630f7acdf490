#include "files/OwnFile.h"

#include "files/FileSystem.h"

#include <QFile>

namespace mirelo {

// Windows has no umask: the folder's ACL says who its desks are. A file for
// the folder's group gets the folder's entries less the world's, a file for
// its user alone an entry for that user only (AtomicFileWindows.cpp).
uint processUmask()
{
    return 002;
}

OwnFile readOwnFile(const QString &path, const QString &)
{
    OwnFile file;
    const fs::Status status = fs::statusOf(path);
    if (status.kind == NameKind::Absent)
        return file;
    if (status.kind != NameKind::RegularFile) {
        file.state = OwnFile::State::Untrusted;
        return file;
    }
    // Opened sharing deletion, as every reader of the save folder opens its
    // files: QFile's own opening would keep another desk's save from
    // replacing the file while it is read.
    QFile f;
    if (fs::openRegularFile(f, path) != fs::Failure::None || f.size() > kMaxOwnFileSize) {
        file.state = OwnFile::State::Unreadable;
        return file;
    }
    file.bytes = f.readAll();
    file.state = OwnFile::State::Read;
    return file;
}

} // namespace mirelo
