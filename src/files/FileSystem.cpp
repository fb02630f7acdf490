/*
 * Turns errno values into the causes that callers tell apart, with Other for a number that has no
 * case, and finds the folder part of a path.
 */
#include "files/FileSystem.h"

#include <QFileInfo>

#include <cerrno>

namespace mirelo::fs {

Failure failureOf(int error)
{
    switch (error) {
    case 0: return Failure::None;
    case EEXIST:
    case ENOTEMPTY: return Failure::Exists;
    case ENOENT:
    case ENOTDIR: return Failure::Absent;
    case EACCES:
    case EPERM:
    case EROFS: return Failure::NoPermission;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return Failure::NoSpace;
    case ENAMETOOLONG: return Failure::NameTooLong;
    case EISDIR: return Failure::IsFolder;
    case EINVAL:
    case ENOSYS:
#ifdef ENOLCK
    case ENOLCK:
#endif
#ifdef EOPNOTSUPP
    case EOPNOTSUPP:
#endif
#if defined(ENOTSUP) && (!defined(EOPNOTSUPP) || ENOTSUP != EOPNOTSUPP)
    // Where both names share one value, as on Linux, a second label would not compile.
    case ENOTSUP:
#endif
        return Failure::NotSupported;
    default: return Failure::Other;
    }
}

QString folderOf(const QString &path)
{
    // A bare name such as a.pdf gives ".", not an empty path.
    return QFileInfo(path).path();
}

} // namespace mirelo::fs
