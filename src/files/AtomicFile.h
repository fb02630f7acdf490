#pragma once
// Files the program writes (a saved letter, a PDF, the batch tool's letter
// output) are written whole under a temporary name beside their final name,
// checked, and put in place by one rename, after which the folder is synced
// to the disk. A failed or killed write never leaves a cut file under the
// final name and never changes what was there.
//
// The program's temporary names begin with a dot and carry its marker, names
// no person gives a file: ".<name>.mirelo-tmp" for the save, which keeps one
// per letter name under its folder's lock, and ".<name>.mirelo-tmp-XXXXXX"
// (six random letters or digits) for any other output.
//
// Not QSaveFile: on Qt 6.4 it writes through a link to the link's target.

#include "files/FileSystem.h"
#include "files/OwnFile.h"

#include <QByteArray>
#include <QString>

namespace mirelo {

// What the name `path` is (a link is not followed).
NameKind nameKind(const QString &path);

// The save's temporary name for `path`: ".<name>.mirelo-tmp" beside it.
QString savingTemporaryPath(const QString &path);

class AtomicFile {
public:
    // The temporary file gets a random name of the program's own beside `path`.
    explicit AtomicFile(QString path);
    // The temporary file is `temporaryPath`, a name that the caller keeps for
    // `path` alone and that does not exist.
    AtomicFile(QString path, QString temporaryPath);
    ~AtomicFile(); // drops the temporary file unless committed
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    // Before open(): the file is for its owner's eyes alone (mode 0600) from
    // the moment it is made, whatever the file it replaces allowed.
    void makePrivate() { m_access = FileAccess{0600, std::nullopt}; }
    // Before open(): the file has `access` from the moment it is made,
    // whatever the file it replaces allowed.
    void setAccess(const FileAccess &access) { m_access = access; }

    // Creates the temporary file new (never through an existing name or a
    // link). It takes the permissions of the regular file that `path` names,
    // and its owner and group where the process may give them; otherwise the
    // usual permissions of a new file. False when the folder takes no new file.
    [[nodiscard]] bool open();

    // Writes all of `bytes` to the temporary file; false on a short write.
    [[nodiscard]] bool write(const QByteArray &bytes);

    // Makes sure every byte written reached the disk. False on any failure,
    // and the temporary file is dropped.
    [[nodiscard]] bool finish();

    enum class Replace {
        Yes, // whatever the final name holds (a file, a link) is replaced; a link's target is never touched
        No   // a final name that exists stays, and the commit fails with Exists
    };

    // finish(), then renames the temporary file to the final name and syncs
    // the folder to the disk. False on any failure; the temporary file is
    // dropped when the rename failed.
    [[nodiscard]] bool commit(Replace replace = Replace::Yes);

    const QString &path() const { return m_path; }

    // Why the last step that failed did.
    fs::Failure failure() const { return m_failure; }

private:
    bool fail(fs::Failure failure);
    void drop();

    QString m_path;
    QString m_givenTemporaryPath; // empty for a random name
    QString m_temporaryPath;      // the temporary file made, while it exists
    int m_fd = -1;
    qint64 m_written = 0;
    bool m_failed = false;
    bool m_finished = false;
    std::optional<FileAccess> m_access;
    fs::Failure m_failure = fs::Failure::None;
};

// The temporary files that killed writers of `path` left
// (".<name>.mirelo-tmp-XXXXXX"), removed; one that a running writer holds is
// left alone, and so is every one where the file system has no locks to tell.
void removeLeftTemporaryFiles(const QString &path);

// An output file named by the user: written whole or not at all. The name
// must be absent or a regular file; anything else (a link, a device such as
// /dev/full, a folder) is refused, and so is any failure on the way.
[[nodiscard]] bool writeFileAtomically(const QString &path, const QByteArray &bytes);

// writeFileAtomically() for a file of the program's own that holds what
// only its user may read (mode 0600).
[[nodiscard]] bool writePrivateFileAtomically(const QString &path, const QByteArray &bytes);

} // namespace mirelo
