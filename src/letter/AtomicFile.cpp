#include "letter/AtomicFile.h"

#include "letter/Names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace mirelo {

namespace {

// The random part of an output's temporary name: six letters or digits.
constexpr int kRandomLength = 6;
constexpr char kRandomChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// ".<name>.mirelo-tmp": the part every temporary name of `path` begins with.
QString temporaryStem(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    return path.left(path.size() - name.size()) + u'.' + name + u'.' + programName() + QStringLiteral("-tmp");
}

QString randomTemporaryPath(const QString &path)
{
    QString s = temporaryStem(path) + u'-';
    for (int i = 0; i < kRandomLength; ++i)
        s += QLatin1Char(kRandomChars[QRandomGenerator::global()->bounded(int(sizeof kRandomChars) - 1)]);
    return s;
}

[[maybe_unused]] bool isRandomTemporaryName(const QString &name, const QString &stemName)
{
    if (name.size() != stemName.size() + 1 + kRandomLength || !name.startsWith(stemName + u'-'))
        return false;
    for (const QChar c : QStringView(name).last(kRandomLength)) {
        if (!(c.isDigit() || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
            return false;
    }
    return true;
}

#ifdef Q_OS_UNIX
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
#endif

} // namespace

NameKind nameKind(const QString &path)
{
    return fs::statusOf(path).kind;
}

QString savingTemporaryPath(const QString &path)
{
    return temporaryStem(path);
}

AtomicFile::AtomicFile(QString path) : m_path(std::move(path)) {}

AtomicFile::AtomicFile(QString path, QString temporaryPath)
    : m_path(std::move(path)),
      m_givenTemporaryPath(std::move(temporaryPath))
{
}

AtomicFile::~AtomicFile()
{
    drop();
}

bool AtomicFile::fail(fs::Failure failure)
{
    m_failure = failure;
    m_failed = true;
    drop();
    return false;
}

#ifdef Q_OS_UNIX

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
    const QFileInfo final(path);
    const QDir folder = final.dir();
    const QString stemName = QFileInfo(temporaryStem(path)).fileName();
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!isRandomTemporaryName(name, stemName))
            continue;
        // Removed only when no running writer holds it: the lock is the
        // proof, and without locks nothing is removed.
        const QString candidate = folder.filePath(name);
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

#else // without POSIX calls: Qt's files, and no leftovers are removed

bool AtomicFile::open()
{
    const bool randomName = m_givenTemporaryPath.isEmpty();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString temporary = randomName ? randomTemporaryPath(m_path) : m_givenTemporaryPath;
        QFile file(temporary);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            m_temporaryPath = temporary;
            m_fd = 0;
            if (m_access)
                file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            return true;
        }
        m_failure = QFileInfo::exists(temporary) ? fs::Failure::Exists : fs::Failure::Other;
        if (m_failure != fs::Failure::Exists || !randomName)
            return false;
    }
    return false;
}

bool AtomicFile::write(const QByteArray &bytes)
{
    if (m_fd < 0 || m_failed || m_finished)
        return false;
    QFile file(m_temporaryPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(bytes) != bytes.size() || !file.flush()) {
        m_failure = fs::Failure::Other;
        m_failed = true;
        return false;
    }
    m_written += bytes.size();
    return true;
}

bool AtomicFile::finish()
{
    if (m_finished)
        return true;
    if (m_fd < 0 || m_failed || QFileInfo(m_temporaryPath).size() != m_written)
        return fail(fs::Failure::Other);
    m_finished = true;
    return true;
}

bool AtomicFile::commit(Replace replace)
{
    if (!finish())
        return false;
    const fs::Failure renamed = replace == Replace::Yes ? fs::renameReplacing(m_temporaryPath, m_path)
                                                        : fs::renameNoReplace(m_temporaryPath, m_path);
    if (renamed != fs::Failure::None)
        return fail(renamed);
    m_temporaryPath.clear();
    m_fd = -1;
    return true;
}

void AtomicFile::drop()
{
    if (!m_temporaryPath.isEmpty())
        QFile::remove(m_temporaryPath);
    m_temporaryPath.clear();
    m_fd = -1;
}

void removeLeftTemporaryFiles(const QString &) {}

#endif

namespace {

bool writeOutputFile(const QString &path, const QByteArray &bytes, bool makePrivate)
{
    const NameKind kind = nameKind(path);
    if (path.isEmpty() || (kind != NameKind::Absent && kind != NameKind::RegularFile))
        return false;
    removeLeftTemporaryFiles(path);
    AtomicFile file(path);
    if (makePrivate)
        file.makePrivate();
    return file.open() && file.write(bytes) && file.commit();
}

} // namespace

bool writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    return writeOutputFile(path, bytes, false);
}

bool writePrivateFileAtomically(const QString &path, const QByteArray &bytes)
{
    return writeOutputFile(path, bytes, true);
}

} // namespace mirelo
