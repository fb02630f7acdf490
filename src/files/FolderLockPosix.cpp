// The folder lock through the POSIX calls: an advisory lock (fcntl).

#include "files/FolderLock.h"

#include "files/FolderLockOwner.h"

#include <QFile>
#include <QFileInfo>

#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mirelo {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kPoll{20};

QByteArray readOwner(int fd)
{
    char buffer[256];
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    return n > 0 ? QByteArray(buffer, n) : QByteArray();
}

void writeOwner(int fd)
{
    const QByteArray line = ownerLine();
    // Only for whoever looks at the file: a failure changes nothing.
    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, line.constData(), size_t(line.size()), 0) < 0)
        return;
}

// A lock file as seen by a process that does not hold it.
struct Seen {
    bool read = false;
    fs::FileId id;
    QByteArray content;
};

Seen look(const QByteArray &name)
{
    Seen seen;
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return seen;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        seen.read = true;
        seen.id = {quint64(st.st_dev), quint64(st.st_ino)};
        seen.content = readOwner(fd);
    }
    ::close(fd);
    return seen;
}

// Removes the lock file `name` of an ended process, if it still is the file
// that was seen. One process at a time does so, under a second lock file:
// two that both saw the same ended owner could otherwise remove it twice,
// the second time the new lock file that the first had made meanwhile.
void removeEnded(const QByteArray &name, const Seen &seen)
{
    const QByteArray breaker = name + ".break";
    const int fd = ::open(breaker.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return; // another process removes it, and this one waits
    writeOwner(fd);
    const Seen now = look(name);
    if (now.read && now.id == seen.id && now.content == seen.content)
        ::unlink(name.constData());
    ::unlink(breaker.constData());
    ::close(fd);
}

} // namespace

FolderLock::FolderLock(QString path, std::chrono::milliseconds wait) : m_path(std::move(path))
{
    const QByteArray name = QFile::encodeName(m_path);
    const Clock::time_point deadline = Clock::now() + wait;
    // Whoever may write into the folder may take its lock.
    const mode_t mode = fs::statusOf(fs::folderOf(m_path), true).permissions & 0666;
    for (;;) {
        bool made = true;
        int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) {
            made = false;
            fd = ::open(name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
            if (fd < 0 && errno == ENOENT)
                continue; // let go meanwhile
        }
        if (fd < 0) {
            m_failure = fs::failureOf(errno);
            return;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            m_failure = fs::Failure::Other;
            return;
        }
        if (made && mode != 0)
            ::fchmod(fd, mode);

        State waitingFor = State::Busy;
        switch (fs::tryLockFile(fd)) {
        case fs::LockTry::Locked: {
            // A name removed or made anew before the lock was taken is no
            // longer the lock file.
            if (!fs::namesOpenFile(m_path, fd)) {
                ::close(fd);
                continue;
            }
            // A file nobody held by a lock is one a killed process left,
            // unless a process of this machine holds it without locks.
            const Owner owner = made ? Owner{} : ownerOf(readOwner(fd));
            if (owner.runsHere() && owner.pid != fs::processId())
                break;
            writeOwner(fd);
            m_fd = fd;
            m_state = State::Held;
            return;
        }
        case fs::LockTry::NotSupported: {
            if (made) {
                writeOwner(fd);
                m_fd = fd;
                m_state = State::Held;
                return;
            }
            const Seen seen = look(name);
            const Owner owner = ownerOf(seen.content);
            if (seen.read && owner.endedHere()) {
                ::close(fd);
                removeEnded(name, seen);
                continue;
            }
            if (!owner.runsHere())
                waitingFor = State::LeftBehind;
            break;
        }
        case fs::LockTry::Busy: break;
        case fs::LockTry::Failed:
            ::close(fd);
            m_failure = fs::Failure::Other;
            return;
        }
        ::close(fd);
        if (Clock::now() >= deadline) {
            m_state = waitingFor;
            return;
        }
        std::this_thread::sleep_for(kPoll);
    }
}

FolderLock::~FolderLock()
{
    if (m_state != State::Held)
        return;
    // Removed while still held, so that a process waiting on this file finds
    // its name gone and makes the file anew.
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
}

} // namespace mirelo
