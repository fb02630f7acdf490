#include "files/OwnFile.h"

#include "files/FileSystem.h"

#include <QFile>

namespace mirelo {

// Windows has no umask: a file's access is its folder's ACL, or its owner's
// alone (AtomicFile).
uint processUmask()
{
    return 022;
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
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxOwnFileSize) {
        file.state = OwnFile::State::Unreadable;
        return file;
    }
    file.bytes = f.readAll();
    file.state = OwnFile::State::Read;
    return file;
}

} // namespace mirelo
