#pragma once
// The program's own small files in a folder that the desks of a clinic
// share (a letter's side file, the remembered input, a document's version
// count). They hold insurance numbers and decide which document the
// service replaces, so they are read without following a link and trusted
// only when they are regular files owned by this user or by the folder's
// group; and they are written new, never world-readable: for the folder's
// group too (0660) where the umask lets a group write (002), for their user
// alone (0600) otherwise, and given the folder's group. On Windows the
// folder's ACL names its desks: such a file gets the folder's entries less
// Everyone's, anonymous logons' and guests'.

#include <QByteArray>
#include <QString>

#include <optional>

namespace mirelo {

// Who may read and write a file the program makes.
struct FileAccess {
    uint mode = 0600;
    std::optional<uint> group; // given to the file when set (and the process may)
    friend bool operator==(const FileAccess &, const FileAccess &) = default;
};

// The access of the program's files in `folder`, as above.
FileAccess sharedFileAccess(const QString &folder);

// The process's umask.
uint processUmask();

// The program's own files are small; a larger one is no file of its own.
inline constexpr qint64 kMaxOwnFileSize = 8 * 1024 * 1024;

struct OwnFile {
    enum class State {
        Absent,
        Read,
        Untrusted, // a link, a folder, a FIFO, or a file of another user and group
        Unreadable
    } state = State::Absent;
    QByteArray bytes; // when Read
};

// Reads the program's own file `path` of `folder` as above.
OwnFile readOwnFile(const QString &path, const QString &folder);

} // namespace mirelo
