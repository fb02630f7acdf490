#pragma once
// A lock file in a folder that several processes, perhaps on several
// machines, write into: whoever holds it has the folder's names to itself,
// so that two saves into one folder run one after the other.
//
// The lock file exists only while it is held; it holds the name of the
// machine and the number of the process that holds it. It is taken with an
// advisory lock (fcntl on POSIX, FolderLockPosix.cpp; LockFileEx on Windows,
// FolderLockWindows.cpp, where every file system has locks) where the file
// system has locks: the kernel, or the
// file server, drops that lock when its process ends, so a lock file that a
// killed process left is taken over at once. Where the file system has no
// locks, making the file (O_EXCL) is the lock. A lock file of this machine
// (and, on Linux, of this process-number namespace) whose process has ended
// is then removed (by one process at a time, under
// "<lock file>.break"); one of a running process is waited for; one of
// another machine is never removed, as nothing tells whether its process
// still runs: the wait ends after a while, and the caller says which file to
// remove. A live lock is never broken.

#include "files/FileSystem.h"

#include <QString>

#include <chrono>

namespace mirelo {

class FolderLock {
public:
    enum class State {
        Held,
        Busy,       // another process held it for the whole wait
        LeftBehind, // without locks: a lock file that may belong to no process
        Failed      // the file could not be made or opened; see failure()
    };

    // Takes the lock file `path`, waiting up to `wait` while another process
    // holds it.
    FolderLock(QString path, std::chrono::milliseconds wait);
    ~FolderLock(); // lets go: the lock file is removed
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    State state() const { return m_state; }
    fs::Failure failure() const { return m_failure; }
    const QString &path() const { return m_path; }

private:
    QString m_path;
    State m_state = State::Failed;
    fs::Failure m_failure = fs::Failure::None;
    int m_fd = -1;            // POSIX: the open lock file
    void *m_handle = nullptr; // Windows: its handle
};

} // namespace mirelo
