#pragma once
// The few file-system operations the program's writes rest on, each with the
// cause of a failure: the status of a name (a link is not followed), a
// rename that never replaces, a folder made and synced to the disk; and what
// else of the operating system the program needs (processes, the command
// line, the configuration folders, the rules of file names). One interface,
// two sides: FileSystemPosix.cpp with the system calls (where a call is
// missing or a file system refuses it, a shared folder without renameat2, a
// portable form stands in for it) and FileSystemWindows.cpp with the Win32
// calls on UTF-16 names.

#include <QDateTime>
#include <QString>
#include <QStringList>

class QFile;

namespace mirelo {

// What a name in a folder is, the name itself (a link is not followed).
enum class NameKind {
    Absent,
    RegularFile,
    Folder,
    Other
};

namespace fs {

// Why an operation failed, in the terms a message needs.
enum class Failure {
    None,
    Exists,       // the name is taken
    Absent,       // no such file or folder
    NoPermission, // no right to write there, or a read-only file system
    NoSpace,      // no room or no inodes left, or over a quota
    NameTooLong,
    IsFolder,
    NotRegular,   // a folder, a FIFO, a device: not a file to read
    NotSupported, // the file system does not offer the operation
    Other         // an I/O error or anything else
};

// The cause of the error number `error` (errno).
Failure failureOf(int error);

// A file, whatever its names: device and inode.
struct FileId {
    quint64 device = 0;
    quint64 inode = 0;
    friend bool operator==(const FileId &, const FileId &) = default;
};

struct Status {
    NameKind kind = NameKind::Absent;
    Failure failure = Failure::None; // the status could not be read (an I/O error); kind is then Other
    FileId id;
    QDateTime modified;   // local time
    uint permissions = 0; // the mode's permission bits
    uint owner = 0;
    uint group = 0;
};

// The status of the name `path`; a link is followed only with `followLinks`.
Status statusOf(const QString &path, bool followLinks = false);

// Opens the regular file `path` (a link followed) into `file` for reading.
// A FIFO or a device is refused unopened, so that a read never blocks or
// never ends: NotRegular; Absent when there is no such file.
Failure openRegularFile(QFile &file, const QString &path);

// Renames `from` to `to` unless `to` exists (a link as a name): Exists when
// it does, and nothing changes. Where the file system has no renameat2, the
// file is linked under the new name and the old name removed; where it has
// no hard links either, the name is checked and then renamed, which is
// exact only while no other program makes that name meanwhile (the save
// holds its folder's lock, so no save of the program does).
Failure renameNoReplace(const QString &from, const QString &to);

// Renames `from` to `to`, replacing what `to` holds (a link as a link).
Failure renameReplacing(const QString &from, const QString &to);

// Removes the name `path` (a link, never what it points at).
Failure removeName(const QString &path);

// Makes the one folder `path`; its parent must exist.
Failure makeFolder(const QString &path);

// Writes the folder's entries to the disk, so that a name made or renamed in
// it survives a power loss. A file system that cannot sync a folder counts
// as done.
Failure syncFolder(const QString &path);

// The folder that holds the name `path`.
QString folderOf(const QString &path);

// Whether process `pid` of this machine runs; true when that cannot be told.
bool processRuns(qint64 pid);

// This process's id.
qint64 processId();

// Where a process number means one process: the machine's name, and on Linux
// its process-number namespace too.
QByteArray machineName();

#ifdef Q_OS_UNIX
// An exclusive advisory lock on the whole open file `fd`, taken without
// waiting: an open-file lock where the kernel has them, else a POSIX record
// lock. It lasts until the file is closed; on a shared folder the file
// server drops it when the process or its machine ends.
enum class LockTry {
    Locked,
    Busy,         // another open file holds it
    NotSupported, // the file system has no locks
    Failed
};
LockTry tryLockFile(int fd);

// Whether the name `path` (a link not followed) still names the open file `fd`.
bool namesOpenFile(const QString &path, int fd);
#endif

// Standard input, output and error that were closed when the program started
// are opened on the null device, read-only: a file the program opens later
// never takes their numbers, and a write to a closed output fails. On
// Windows the three are put in binary mode, so that a letter's CR LF is not
// written as CR CR LF and a line of standard error ends in LF as on Linux.
void reserveStandardStreams();

// The program's arguments after its name as the user gave them: on Windows
// from the command line in UTF-16, elsewhere in the locale's encoding.
QStringList commandLineArguments(int argc, char **argv);

// The folder of the user's own configuration: $XDG_CONFIG_HOME (~/.config
// when unset, empty or relative) on POSIX, %APPDATA% on Windows.
QString userConfigFolder();

// The machine's configuration folder: /etc on POSIX, %PROGRAMDATA% on
// Windows.
QString systemConfigFolder();

// The longest name a folder takes where its file system cannot be asked
// (ext4, NTFS and FAT's long names alike).
constexpr qsizetype kMaxNameLength = 255;

// The rules of a file name on this platform's file systems.
struct NameRules {
    QString refused;                    // characters beyond "/", "\" and control characters that a name cannot hold
    bool ignoresCase = false;           // names that differ in letter case only name one file
    qsizetype longest = kMaxNameLength; // the longest name, as nameLength() counts it
};

// The rules of names in `folder`. None on POSIX; on Windows : * ? " < > |
// refused and letter case ignored. The longest name is kMaxNameLength on
// POSIX; on Windows it is what the file system of the volume that holds
// `folder` says, and kMaxNameLength when no folder is given or its volume
// cannot be asked.
NameRules nameRules(const QString &folder = QString());

// A file name's length as the file system counts it against
// NameRules::longest: bytes of the locale's encoding on POSIX, UTF-16 units
// on Windows.
qsizetype nameLength(const QString &name);

} // namespace fs
} // namespace mirelo
