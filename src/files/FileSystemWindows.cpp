// The file system's operations through the Win32 calls, on UTF-16 names.
// A reparse point (a symbolic link, a junction) is a link: its status is its
// own, never its target's, and nothing is written through it.

#include "files/FileSystem.h"

#include "files/WindowsFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <vector>

#include <windows.h>

namespace mirelo::fs {

Failure failureOfWindowsError(unsigned long error)
{
    switch (error) {
    case ERROR_SUCCESS: return Failure::None;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
    case ERROR_DIR_NOT_EMPTY: return Failure::Exists;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return Failure::Absent;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_PRIVILEGE_NOT_HELD: return Failure::NoPermission;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_NOT_ENOUGH_QUOTA: return Failure::NoSpace;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW: return Failure::NameTooLong;
    case ERROR_DIRECTORY: return Failure::IsFolder;
    case ERROR_SHARING_VIOLATION: // open in another program: no matter of rights
    case ERROR_LOCK_VIOLATION:
    case ERROR_INVALID_NAME: return Failure::Other;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
    case ERROR_CALL_NOT_IMPLEMENTED: return Failure::NotSupported;
    default: return Failure::Other;
    }
}

namespace {

Failure lastFailure()
{
    return failureOfWindowsError(GetLastError());
}

// A handle on the name itself (a reparse point not followed) or on what it
// leads to, open for nothing but its attributes.
HANDLE openForStatus(const QString &path, bool followLinks)
{
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    return CreateFileW(win::path(path).c_str(), FILE_READ_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, flags, nullptr);
}

QDateTime localTime(const FILETIME &time)
{
    // 100 ns since 1601-01-01 UTC.
    const qint64 ticks = qint64(quint64(time.dwHighDateTime) << 32 | time.dwLowDateTime);
    return QDateTime::fromMSecsSinceEpoch(ticks / 10000 - 11644473600000LL);
}

} // namespace

Status statusOf(const QString &path, bool followLinks)
{
    Status s;
    const HANDLE h = openForStatus(path, followLinks);
    if (h == INVALID_HANDLE_VALUE) {
        const Failure f = lastFailure();
        if (f != Failure::Absent) {
            s.kind = NameKind::Other;
            s.failure = f == Failure::None ? Failure::Other : f;
        }
        return s;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool read = GetFileInformationByHandle(h, &info);
    const DWORD type = GetFileType(h);
    CloseHandle(h);
    if (!read) {
        s.kind = NameKind::Other;
        s.failure = Failure::Other;
        return s;
    }
    const DWORD a = info.dwFileAttributes;
    if (a & FILE_ATTRIBUTE_REPARSE_POINT)
        s.kind = NameKind::Other; // a link or a junction, as the name was not followed
    else if (a & FILE_ATTRIBUTE_DIRECTORY)
        s.kind = NameKind::Folder;
    else
        s.kind = type == FILE_TYPE_DISK ? NameKind::RegularFile : NameKind::Other;
    // A file, whatever its names: the volume and the file's index on it.
    s.id = {quint64(info.dwVolumeSerialNumber), quint64(info.nFileIndexHigh) << 32 | info.nFileIndexLow};
    s.modified = localTime(info.ftLastWriteTime);
    // The access is the folder's ACL, which the file inherits; what a mode
    // can say of it is whether the file is read-only.
    s.permissions = (a & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    return s;
}

Failure openRegularFile(QFile &file, const QString &path)
{
    const HANDLE h =
        CreateFileW(win::path(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return lastFailure();
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        || GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        return Failure::NotRegular;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(h);
        return Failure::Other;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        _close(fd);
        return Failure::Other;
    }
    return Failure::None;
}

Failure renameNoReplace(const QString &from, const QString &to)
{
    // Without MOVEFILE_REPLACE_EXISTING the move fails when `to` exists, a
    // link or a junction included.
    return MoveFileExW(win::path(from).c_str(), win::path(to).c_str(), MOVEFILE_WRITE_THROUGH) ? Failure::None
                                                                                               : lastFailure();
}

Failure renameReplacing(const QString &from, const QString &to)
{
    // A link under `to` is replaced as a name; what it leads to stays. The
    // move is on the disk when it returns. Windows replaces no file that is
    // open, however its opener shares it: a program reading it (another desk's
    // save reading a side file before it takes the folder's lock) holds it for
    // moments, so the move is tried again for a while. A read-only file is
    // refused at once.
    constexpr int kTries = 100;
    constexpr DWORD kPauseMs = 10;
    const std::wstring source = win::path(from), target = win::path(to);
    for (int tried = 1;; ++tried) {
        if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return Failure::None;
        const DWORD error = GetLastError();
        const DWORD attributes = GetFileAttributesW(target.c_str());
        const bool held = (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION)
                          && attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_READONLY);
        if (!held || tried == kTries)
            return failureOfWindowsError(error);
        Sleep(kPauseMs);
    }
}

Failure removeName(const QString &path)
{
    const std::wstring name = win::path(path);
    const DWORD a = GetFileAttributesW(name.c_str());
    if (a == INVALID_FILE_ATTRIBUTES)
        return lastFailure();
    // A junction or a link to a folder is removed as a folder entry, never
    // what it leads to.
    if ((a & FILE_ATTRIBUTE_DIRECTORY) && (a & FILE_ATTRIBUTE_REPARSE_POINT))
        return RemoveDirectoryW(name.c_str()) ? Failure::None : lastFailure();
    if (a & FILE_ATTRIBUTE_DIRECTORY)
        return Failure::IsFolder;
    return DeleteFileW(name.c_str()) ? Failure::None : lastFailure();
}

Failure makeFolder(const QString &path)
{
    return CreateDirectoryW(win::path(path).c_str(), nullptr) ? Failure::None : lastFailure();
}

Failure syncFolder(const QString &)
{
    // Windows writes a folder's entries with the move (MOVEFILE_WRITE_THROUGH)
    // and offers no flush of a folder to a process without backup rights.
    return Failure::None;
}

bool processRuns(qint64 pid)
{
    if (pid <= 0 || pid > qint64(MAXDWORD))
        return true;
    const HANDLE h = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!h)
        return GetLastError() != ERROR_INVALID_PARAMETER; // no such process; else it runs, unseen
    const bool runs = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
    CloseHandle(h);
    return runs;
}

qint64 processId()
{
    return qint64(GetCurrentProcessId());
}

QByteArray machineName()
{
    return QSysInfo::machineHostName().toUtf8();
}

void reserveStandardStreams()
{
    // A letter written to standard output keeps its CR LF: in text mode the C
    // library would write CR CR LF. Standard error's "mirelo: TEXT" lines end
    // in LF as standard output's lines do, and as on Linux. A stream that is
    // not open stays so; a write to it fails.
    for (FILE *stream : {stdin, stdout, stderr}) {
        if (_fileno(stream) >= 0)
            _setmode(_fileno(stream), _O_BINARY);
    }
}

QString userConfigFolder()
{
    return QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
}

QString systemConfigFolder()
{
    return QDir::fromNativeSeparators(qEnvironmentVariable("PROGRAMDATA"));
}

QStringList commandLineArguments(int, char **)
{
    // The command line as Windows keeps it, in UTF-16: argv holds it in the
    // ANSI code page, where a name beyond it is "???".
    int count = 0;
    LPWSTR *words = CommandLineToArgvW(GetCommandLineW(), &count);
    QStringList arguments;
    for (int i = 1; words && i < count; ++i)
        arguments << QString::fromWCharArray(words[i]);
    LocalFree(words);
    return arguments;
}

namespace {

// The longest name the file system of the volume that holds `folder` takes,
// or kMaxNameLength when that cannot be told. The volume is the one of the
// path's mount point, so a folder mounted from another disk is asked of its
// own, and a folder not made yet of the volume its path leads to. It is
// asked through a handle on the volume's root: GetVolumeInformationW would
// read the volume's label too, which Wine looks for on the disk device
// (and complains of on every call when it cannot).
qsizetype longestNameOn(const QString &folder)
{
    if (folder.isEmpty())
        return kMaxNameLength;
    const std::wstring path = win::path(folder);
    std::vector<wchar_t> volume(std::max<std::size_t>(path.size() + 2, MAX_PATH + 1));
    if (!GetVolumePathNameW(path.c_str(), volume.data(), DWORD(volume.size())))
        return kMaxNameLength;
    const HANDLE root =
        CreateFileW(volume.data(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (root == INVALID_HANDLE_VALUE)
        return kMaxNameLength;
    DWORD longest = 0;
    const bool asked = GetVolumeInformationByHandleW(root, nullptr, 0, nullptr, &longest, nullptr, nullptr, 0);
    CloseHandle(root);
    return asked && longest > 0 ? qsizetype(longest) : kMaxNameLength;
}

} // namespace

NameRules nameRules(const QString &folder)
{
    return {QStringLiteral(":*?\"<>|"), true, longestNameOn(folder)};
}

qsizetype nameLength(const QString &name)
{
    return name.size(); // NTFS and FAT count UTF-16 units
}

} // namespace mirelo::fs
