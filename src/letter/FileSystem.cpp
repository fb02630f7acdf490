/*
 * Carries out file operations by path and reports the cause of a failed one as a Failure. In the
 * POSIX branch a path goes through native() to the system call, and errno is read or saved before
 * another call can overwrite it. renameNoReplace() works down from an atomic rename to a hard link
 * and last to a check followed by a rename, moving on when the file system does not offer a step.
 * The other branch uses Qt calls that return just true or false, so a failed call there becomes
 * Other.
 */
#include "letter/FileSystem.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <cstdio>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QDir>
#endif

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
    // Where both names have one value, as on Linux, a second case label would not compile.
    case ENOTSUP:
#endif
        return Failure::NotSupported;
    default: return Failure::Other;
    }
}

QString folderOf(const QString &path)
{
    return QFileInfo(path).path();
}

#ifdef Q_OS_UNIX

namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

} // namespace

Status statusOf(const QString &path, bool followLinks)
{
    Status s;
    struct stat st {};
    const QByteArray name = native(path);
    if ((followLinks ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st)) != 0) {
        const Failure f = failureOf(errno);
        // An absent name is an ordinary answer: the default Status already says Absent with no
        // failure. Any other error must not look like a free name, so its kind becomes Other.
        if (f != Failure::Absent) {
            s.kind = NameKind::Other;
            s.failure = f == Failure::None ? Failure::Other : f;
        }
        return s;
    }
    s.kind = S_ISREG(st.st_mode) ? NameKind::RegularFile : S_ISDIR(st.st_mode) ? NameKind::Folder : NameKind::Other;
    s.id = {quint64(st.st_dev), quint64(st.st_ino)};
    // Whole milliseconds: 5 s and 250000000 ns give 5250.
    s.modified = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
    // Drops the file type and keeps the permission, set-id and sticky bits: 0100644 becomes 0644.
    s.permissions = st.st_mode & 07777;
    s.owner = st.st_uid;
    s.group = st.st_gid;
    return s;
}

Failure renameNoReplace(const QString &from, const QString &to)
{
    const QByteArray f = native(from);
    const QByteArray t = native(to);
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0)
        return Failure::None;
    // A taken name ends here as Exists. ENOSYS from an old kernel and EINVAL from a file system
    // without this flag both map to NotSupported and go on to the hard link.
    if (const Failure failure = failureOf(errno); failure != Failure::NotSupported)
        return failure;
#endif
    // A second name for the file, made only where none is, then the first
    // name removed. linkat() without flags links a link itself.
    if (::linkat(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), 0) == 0) {
        if (::unlink(f.constData()) == 0)
            return Failure::None;
        // Saved first, because the unlink that takes the new name back may change errno. The file
        // then keeps its old name and the caller learns why that could not be removed.
        const int error = errno;
        ::unlink(t.constData());
        return failureOf(error);
    }
    const int error = errno;
    // No hard links here (a FAT or SMB folder refuses them with EPERM).
    if (error != EPERM && failureOf(error) != Failure::NotSupported)
        return failureOf(error);
    struct stat st {};
    // rename() would silently replace the target, so the name is checked first. lstat() also finds
    // a link that points nowhere.
    if (::lstat(t.constData(), &st) == 0)
        return Failure::Exists;
    // Only a name known to be absent may be renamed onto; if the check itself fails, for example
    // with EACCES, nothing is changed.
    if (failureOf(errno) != Failure::Absent)
        return failureOf(errno);
    return ::rename(f.constData(), t.constData()) == 0 ? Failure::None : failureOf(errno);
}

Failure renameReplacing(const QString &from, const QString &to)
{
    return ::rename(native(from).constData(), native(to).constData()) == 0 ? Failure::None : failureOf(errno);
}

Failure removeName(const QString &path)
{
    return ::unlink(native(path).constData()) == 0 ? Failure::None : failureOf(errno);
}

Failure makeFolder(const QString &path)
{
    // The process's umask narrows 0777. An existing name gives Exists, even when it is a file and
    // not a folder.
    return ::mkdir(native(path).constData(), 0777) == 0 ? Failure::None : failureOf(errno);
}

Failure syncFolder(const QString &path)
{
    const int fd = ::open(native(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return failureOf(errno);
    Failure failure = ::fsync(fd) == 0 ? Failure::None : failureOf(errno);
    // For example, EINVAL from fsync() on a folder counts as done, while an I/O error is still
    // reported.
    if (failure == Failure::NotSupported)
        failure = Failure::None;
    ::close(fd);
    return failure;
}

LockTry tryLockFile(int fd)
{
    // Zero start and length mean the whole file, however long it grows. Open-file locks also
    // require l_pid to be 0, which the braces ensure.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    int result = -1;
#ifdef F_OFD_SETLK
    result = ::fcntl(fd, F_OFD_SETLK, &lock);
    if (result != 0 && errno == EINVAL) // a kernel without open-file locks
#endif
    {
        lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        result = ::fcntl(fd, F_SETLK, &lock);
    }
    if (result == 0)
        return LockTry::Locked;
    // Here EACCES means that the lock is held, not that a right is missing, so it is tested before
    // failureOf() could call it NoPermission.
    if (errno == EAGAIN || errno == EACCES)
        return LockTry::Busy;
    return failureOf(errno) == Failure::NotSupported ? LockTry::NotSupported : LockTry::Failed;
}

bool namesOpenFile(const QString &path, int fd)
{
    struct stat byName {};
    struct stat open {};
    return ::lstat(native(path).constData(), &byName) == 0 && ::fstat(fd, &open) == 0 && byName.st_dev == open.st_dev
           && byName.st_ino == open.st_ino;
}

bool processRuns(qint64 pid)
{
    // kill() takes zero and negative numbers as process groups, and a number too big for pid_t
    // would name another process: with 32 bits, 4294967297 becomes 1.
    if (pid <= 0 || pid != qint64(pid_t(pid)))
        return true;
    // Signal 0 only checks and sends nothing. EPERM means that the process exists but belongs to
    // another user, so only ESRCH counts as ended.
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

qint64 processId()
{
    return ::getpid();
}

void reserveStandardStreams()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number: fd itself, as those below it are open.
        const int null = ::open("/dev/null", O_RDONLY);
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
}

#else // a system without POSIX calls: Qt's portable forms

// The id, owner and group stay 0 in this branch, so equal ids do not show that two names are one
// file.
Status statusOf(const QString &path, bool followLinks)
{
    Status s;
    const QFileInfo info(path);
    // exists() follows links and is false for one that points nowhere, so the link is asked for
    // separately.
    if (!info.exists() && !info.isSymLink())
        return s;
    if (info.isSymLink() && !followLinks)
        s.kind = NameKind::Other;
    else
        s.kind = info.isFile() ? NameKind::RegularFile : info.isDir() ? NameKind::Folder : NameKind::Other;
    s.modified = info.lastModified();
    s.permissions = uint(info.permissions());
    return s;
}

Failure renameNoReplace(const QString &from, const QString &to)
{
    const QFileInfo target(to);
    if (target.exists() || target.isSymLink())
        return Failure::Exists;
    // QFile::rename never replaces a name that exists.
    return QFile::rename(from, to) ? Failure::None : Failure::Other;
}

Failure renameReplacing(const QString &from, const QString &to)
{
    QFile::remove(to);
    return QFile::rename(from, to) ? Failure::None : Failure::Other;
}

Failure removeName(const QString &path)
{
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return Failure::Absent;
    return QFile::remove(path) ? Failure::None : Failure::Other;
}

Failure makeFolder(const QString &path)
{
    if (QFileInfo::exists(path))
        return Failure::Exists;
    return QDir().mkdir(path) ? Failure::None : Failure::Other;
}

Failure syncFolder(const QString &)
{
    return Failure::None;
}

bool processRuns(qint64)
{
    // Cannot be told here, so no process is ever reported as ended.
    return true;
}

qint64 processId()
{
    return QCoreApplication::applicationPid();
}

void reserveStandardStreams() {}

#endif

} // namespace mirelo::fs
