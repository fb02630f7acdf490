#include "files/OwnFile.h"

#include "files/AtomicFile.h"
#include "files/FileSystem.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace mirelo {

namespace {
// The program's own files are small; a larger one is no file of its own.
constexpr qint64 kMaxOwnFileSize = 8 * 1024 * 1024;
} // namespace

uint processUmask()
{
#ifdef Q_OS_UNIX
    // Read by setting it twice: the program does this on its one thread.
    const mode_t mask = ::umask(077);
    ::umask(mask);
    return uint(mask);
#else
    return 022;
#endif
}

FileAccess sharedFileAccess(const QString &folder)
{
    FileAccess access;
    access.mode = (processUmask() & 0020) == 0 ? 0660 : 0600;
    const fs::Status status = fs::statusOf(folder, true);
    if (status.kind == NameKind::Folder)
        access.group = status.group;
    return access;
}

#ifdef Q_OS_UNIX

OwnFile readOwnFile(const QString &path, const QString &folder)
{
    OwnFile file;
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        file.state = errno == ENOENT  ? OwnFile::State::Absent
                     : errno == ELOOP ? OwnFile::State::Untrusted
                                      : OwnFile::State::Unreadable;
        return file;
    }
    struct stat st {};
    const fs::Status itsFolder = fs::statusOf(folder, true);
    if (::fstat(fd, &st) != 0) {
        file.state = OwnFile::State::Unreadable;
    } else if (!S_ISREG(st.st_mode) || (st.st_uid != ::geteuid() && st.st_gid != itsFolder.group)
               || st.st_size > kMaxOwnFileSize) {
        file.state = OwnFile::State::Untrusted;
    } else {
        QByteArray bytes(qsizetype(st.st_size), '\0');
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::pread(fd, bytes.data() + done, size_t(bytes.size() - done), done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += n;
        }
        file.state = done == bytes.size() ? OwnFile::State::Read : OwnFile::State::Unreadable;
        if (done == bytes.size())
            file.bytes = bytes;
    }
    ::close(fd);
    return file;
}

#else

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

#endif

} // namespace mirelo
