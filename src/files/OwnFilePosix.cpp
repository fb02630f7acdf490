/*
 * Reads the umask, and reads a small file through one descriptor. The type, owner and size checks
 * and the reading itself work on what was opened, so a rename over the path in between cannot swap
 * the file.
 */
#include "files/OwnFile.h"

#include "files/FileSystem.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mirelo {

uint processUmask()
{
    // Read by setting it twice: the program does this on its one thread.
    const mode_t mask = ::umask(077);
    ::umask(mask);
    return uint(mask);
}

OwnFile readOwnFile(const QString &path, const QString &folder)
{
    OwnFile file;
    // Without O_NONBLOCK the open would wait on a FIFO that has no writer; with it the open
    // returns and the S_ISREG test gives Untrusted.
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
        // A file cut short after fstat makes pread return 0 early: done stays below the size, and
        // the result is Unreadable without bytes.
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

} // namespace mirelo
