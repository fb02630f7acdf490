// The file system's operations through the POSIX calls.

#include "files/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mirelo::fs {

namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

} // namespace

// An absent name is no error: the Status goes back as constructed, with neither kind nor failure
// set here. Any other failure sets both, so a name that cannot be examined is not taken for a free
// one.
Status statusOf(const QString &path, bool followLinks)
{
    Status s;
    struct stat st {};
    const QByteArray name = native(path);
    if ((followLinks ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st)) != 0) {
        const Failure f = failureOf(errno);
        if (f != Failure::Absent) {
            s.kind = NameKind::Other;
            s.failure = f == Failure::None ? Failure::Other : f;
        }
        return s;
    }
    s.kind = S_ISREG(st.st_mode) ? NameKind::RegularFile : S_ISDIR(st.st_mode) ? NameKind::Folder : NameKind::Other;
    s.id = {quint64(st.st_dev), quint64(st.st_ino)};
    // Whole milliseconds: 5 s and 250000000 ns give 5 * 1000 + 250 = 5250.
    s.modified = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
    // The mask drops the file type bits and keeps the rwx bits with setuid, setgid and sticky.
    s.permissions = st.st_mode & 07777;
    s.owner = st.st_uid;
    s.group = st.st_gid;
    return s;
}

Failure openRegularFile(QFile &file, const QString &path)
{
    // Opened without blocking (a FIFO with no writer would wait forever) and
    // its kind checked on the open descriptor, so nothing can swap a FIFO in
    // between the check and the open.
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno == EISDIR ? Failure::NotRegular : failureOf(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Failure::NotRegular;
    }
    // Reads of a regular file never block; the flag is dropped all the same.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // On success `file` owns the descriptor and closes it; on failure it stays ours to close.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Failure::Other;
    }
    return Failure::None;
}

// Tries up to three ways, each only where the one before is not supported: renameat2(), a hard
// link and unlink, then a look at `to` followed by a plain rename.
Failure renameNoReplace(const QString &from, const QString &to)
{
    const QByteArray f = native(from);
    const QByteArray t = native(to);
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0)
        return Failure::None;
    if (const Failure failure = failureOf(errno); failure != Failure::NotSupported)
        return failure;
#endif
    // A second name for the file, made only where none is, then the first
    // name removed. linkat() without flags links a link itself.
    if (::linkat(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), 0) == 0) {
        if (::unlink(f.constData()) == 0)
            return Failure::None;
        // Kept before the next unlink(), which may overwrite errno. Taking the new name away again
        // leaves the file under `from` alone.
        const int error = errno;
        ::unlink(t.constData());
        return failureOf(error);
    }
    const int error = errno;
    // No hard links here (a FAT or SMB folder refuses them with EPERM).
    if (error != EPERM && failureOf(error) != Failure::NotSupported)
        return failureOf(error);
    // lstat() counts a link as taking the name even when its target is gone; stat() would report
    // such a name as absent.
    struct stat st {};
    if (::lstat(t.constData(), &st) == 0)
        return Failure::Exists;
    if (failureOf(errno) != Failure::Absent)
        return failureOf(errno);
    return ::rename(f.constData(), t.constData()) == 0 ? Failure::None : failureOf(errno);
}

Failure renameReplacing(const QString &from, const QString &to)
{
    // rename() swaps the name in one step, so a reader of `to` finds the old file or the new one.
    // A link at `to` is itself replaced.
    return ::rename(native(from).constData(), native(to).constData()) == 0 ? Failure::None : failureOf(errno);
}

Failure removeName(const QString &path)
{
    return ::unlink(native(path).constData()) == 0 ? Failure::None : failureOf(errno);
}

Failure makeFolder(const QString &path)
{
    return ::mkdir(native(path).constData(), 0777) == 0 ? Failure::None : failureOf(errno);
}

// Syncing a file does not by itself put its folder entry on the disk; a new or renamed name needs
// this as well. A file system that cannot sync folders counts as success.
Failure syncFolder(const QString &path)
{
    const int fd = ::open(native(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return failureOf(errno);
    Failure failure = ::fsync(fd) == 0 ? Failure::None : failureOf(errno);
    if (failure == Failure::NotSupported)
        failure = Failure::None;
    ::close(fd);
    return failure;
}

LockTry tryLockFile(int fd)
{
    // l_start and l_len stay 0, which from SEEK_SET covers the whole file however far it grows.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    int result = -1;
#ifdef F_OFD_SETLK
    // An open-file lock belongs to this opening, so a second opening in the same process conflicts
    // with it. The F_SETLK fallback belongs to the process and would not.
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
    // POSIX allows either error for a lock held elsewhere.
    if (errno == EAGAIN || errno == EACCES)
        return LockTry::Busy;
    return failureOf(errno) == Failure::NotSupported ? LockTry::NotSupported : LockTry::Failed;
}

// Device and inode are compared together, as an inode number is unique only within its device. A
// link put at `path` does not match, since lstat() does not follow it.
bool namesOpenFile(const QString &path, int fd)
{
    struct stat byName {};
    struct stat open {};
    return ::lstat(native(path).constData(), &byName) == 0 && ::fstat(fd, &open) == 0 && byName.st_dev == open.st_dev
           && byName.st_ino == open.st_ino;
}

bool processRuns(qint64 pid)
{
    // "Runs" is the cautious answer, as Owner::endedHere() then stays false. kill() takes 0 and
    // negative numbers as process groups, and a number too wide would be cut to another process:
    // with a 32-bit pid_t, 4294967297 becomes 1.
    if (pid <= 0 || pid != qint64(pid_t(pid)))
        return true;
    // Signal 0 delivers nothing and only checks. EPERM still means that the process exists.
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

qint64 processId()
{
    return ::getpid();
}

QByteArray machineName()
{
    QByteArray name = QSysInfo::machineHostName().toUtf8();
#ifdef Q_OS_LINUX
    // Containers of one machine count their processes apart.
    char space[64];
    const ssize_t n = ::readlink("/proc/self/ns/pid", space, sizeof space);
    if (n > 0)
        name += '/' + QByteArray(space, n);
#endif
    return name;
}

void reserveStandardStreams()
{
    // Fills closed numbers among 0 to 2, so that a file opened later cannot become standard output
    // or error and receive its text.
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

QStringList commandLineArguments(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

QString userConfigFolder()
{
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An empty or relative value is ignored, so the result does not depend on the current folder.
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        return QDir::homePath() + QStringLiteral("/.config");
    return config;
}

QString systemConfigFolder()
{
    return QStringLiteral("/etc");
}

NameRules nameRules(const QString &)
{
    return {};
}

qsizetype nameLength(const QString &name)
{
    // Counted in encoded bytes, not UTF-16 units: in UTF-8 a precomposed "ü" is one unit but two
    // bytes.
    return QFile::encodeName(name).size();
}

} // namespace mirelo::fs
