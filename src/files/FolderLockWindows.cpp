// The folder lock through the Win32 calls: LockFileEx on the lock file.
// Windows drops the lock when its process ends, so a lock file that a killed
// process left is taken over at once, as on Linux. A lock file that is a link
// or a junction is never used.

#include "files/FolderLock.h"

#include "files/FolderLockOwner.h"
#include "files/WindowsFiles.h"

#include <thread>

#include <windows.h>

namespace mirelo {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kPoll{20};

HANDLE handleOf(void *h)
{
    return static_cast<HANDLE>(h);
}

fs::FileId idOf(HANDLE h)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h, &info))
        return {};
    return {quint64(info.dwVolumeSerialNumber), quint64(info.nFileIndexHigh) << 32 | info.nFileIndexLow};
}

void writeOwner(HANDLE h)
{
    // Only for whoever looks at the file: a failure changes nothing.
    const QByteArray line = ownerLine();
    LARGE_INTEGER start{};
    DWORD written = 0;
    if (SetFilePointerEx(h, start, nullptr, FILE_BEGIN) && SetEndOfFile(h))
        WriteFile(h, line.constData(), DWORD(line.size()), &written, nullptr);
}

} // namespace

FolderLock::FolderLock(QString path, std::chrono::milliseconds wait) : m_path(std::move(path))
{
    const std::wstring name = win::path(m_path);
    const Clock::time_point deadline = Clock::now() + wait;
    for (;;) {
        // Everyone who may write into the folder opens the one file; the
        // name may be removed while it is open (FILE_SHARE_DELETE).
        const HANDLE h = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            // A lock file being removed by its holder refuses every opening
            // until its last handle is closed: let go meanwhile.
            const DWORD error = GetLastError();
            if (error == ERROR_ACCESS_DENIED && fs::statusOf(fs::folderOf(m_path), true).kind == NameKind::Folder
                && Clock::now() < deadline) {
                std::this_thread::sleep_for(kPoll);
                continue;
            }
            m_failure = fs::failureOfWindowsError(error);
            return;
        }
        BY_HANDLE_FILE_INFORMATION info{};
        if (!GetFileInformationByHandle(h, &info)
            || (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))) {
            CloseHandle(h);
            m_failure = fs::Failure::Other;
            return;
        }
        OVERLAPPED whole{};
        if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole)) {
            // A name removed or made anew before the lock was taken is no
            // longer the lock file.
            const fs::Status now = fs::statusOf(m_path);
            if (now.kind != NameKind::RegularFile || !(now.id == idOf(h))) {
                CloseHandle(h);
                continue;
            }
            writeOwner(h);
            m_handle = h;
            m_state = State::Held;
            return;
        }
        const DWORD error = GetLastError();
        CloseHandle(h);
        if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) {
            m_failure = fs::failureOfWindowsError(error);
            return;
        }
        if (Clock::now() >= deadline) {
            m_state = State::Busy;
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
    DeleteFileW(win::path(m_path).c_str());
    CloseHandle(handleOf(m_handle));
}

} // namespace mirelo
