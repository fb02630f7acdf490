// The atomic file through the POSIX calls.

#include "files/AtomicFile.h"

#include "files/AtomicFileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mirelo {

namespace {

// The new file takes the owner and group of the one it replaces where the
// process may give them (root may, and a user may give a group of its own),
// then its permissions: a change of owner would drop set-ID bits.
void takeAccessOf(int fd, const fs::Status &replaced)
{
    struct stat own {};
    if (::fstat(fd, &own) != 0)
        return;
    if (own.st_uid != replaced.owner || own.st_gid != replaced.group) {
        // Where the process may not give the owner, it may still give a
        // group of its own; otherwise both stay as made.
        const bool given = ::fchown(fd, replaced.owner, replaced.group) == 0
                           || (own.st_gid != replaced.group && ::fchown(fd, uid_t(-1), replaced.group) == 0);
        Q_UNUSED(given)
    }
    ::fchmod(fd, replaced.permissions & 0777);
}

} // namespace

bool AtomicFile::open()
{
    Q_ASSERT_X(m_fd < 0, "AtomicFile::open", "opened twice");
    const fs::Status replaced = fs::statusOf(m_path);
    const bool randomName = m_givenTemporaryPath.isEmpty();
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        const QString temporary = randomName ? randomTemporaryPath(m_path) : m_givenTemporaryPath;
        // Made here or not at all, never through a name that exists or a link.
        const int fd = ::open(QFile::encodeName(temporary).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                              m_access ? mode_t(m_access->mode & 0600) : 0666);
        if (fd >= 0) {
            m_fd = fd;
            m_temporaryPath = temporary;
            break;
        }
        m_failure = fs::failureOf(errno);
        // Only a random name that clashes is worth another try.
        if (m_failure != fs::Failure::Exists || !randomName)
            return false;
    }
    if (m_fd < 0)
        return false;
    // A running writer holds its temporary file, so that no other process
    // takes it for one a killed writer left.
    if (randomName)
        fs::tryLockFile(m_fd);
    if (!m_access) {
        if (replaced.kind == NameKind::RegularFile)
            takeAccessOf(m_fd, replaced);
        return true;
    }
    // The group first: a change of group may drop bits of the mode.
    if (m_access->group && ::fchown(m_fd, uid_t(-1), gid_t(*m_access->group)) != 0) {
        // A group the process is no member of stays as made.
    }
    if (::fchmod(m_fd, mode_t(m_access->mode & 0777)) != 0)
        return fail(fs::failureOf(errno));
    return true;
}

bool AtomicFile::write(const QByteArray &bytes)
{
    if (m_fd < 0 || m_failed || m_finished)
        return false;
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_failure = n < 0 ? fs::failureOf(errno) : fs::Failure::Other;
            m_failed = true;
            return false;
        }
        data += n;
        left -= n;
        m_written += n;
    }
    return true;
}

bool AtomicFile::finish()
{
    if (m_finished)
        return true;
    if (m_fd < 0 || m_failed)
        return fail(m_failure == fs::Failure::None ? fs::Failure::Other : m_failure);
    // A file system may report a write it could not keep (a full disk on
    // a file server) only now; the size on disk must be what was written.
    if (::fsync(m_fd) != 0)
        return fail(fs::failureOf(errno));
    struct stat st {};
    if (::fstat(m_fd, &st) != 0 || st.st_size != m_written)
        return fail(fs::Failure::Other);
    m_finished = true;
    return true;
}

bool AtomicFile::commit(Replace replace)
{
    if (!finish())
        return false;
    // rename puts the file in place in one step; a link is renamed as a name.
    const fs::Failure renamed = replace == Replace::Yes ? fs::renameReplacing(m_temporaryPath, m_path)
                                                        : fs::renameNoReplace(m_temporaryPath, m_path);
    if (renamed != fs::Failure::None)
        return fail(renamed);
    m_temporaryPath.clear();
    const bool closed = ::close(m_fd) == 0;
    m_fd = -1;
    // The new name reaches the disk only with its folder.
    const fs::Failure synced = fs::syncFolder(fs::folderOf(m_path));
    m_failure = !closed ? fs::Failure::Other : synced;
    return m_failure == fs::Failure::None;
}

void AtomicFile::drop()
{
    // Removed while still open, so that a lock on it holds to the end.
    if (!m_temporaryPath.isEmpty())
        fs::removeName(m_temporaryPath);
    m_temporaryPath.clear();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void removeLeftTemporaryFiles(const QString &path)
{
    for (const QString &candidate : randomTemporaryFiles(path)) {
        // Removed only when no running writer holds it: the lock is the
        // proof, and without locks nothing is removed.
        const int fd =
            ::open(QFile::encodeName(candidate).constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && fs::tryLockFile(fd) == fs::LockTry::Locked
            && fs::namesOpenFile(candidate, fd))
            fs::removeName(candidate);
        ::close(fd);
    }
}

} // namespace mirelo
