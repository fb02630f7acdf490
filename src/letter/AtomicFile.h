#pragma once
// Files the program writes (a saved letter, a PDF, the batch tool's letter
// output) are written whole under a temporary name beside their final name,
// checked, and put in place by one rename. A failed or killed write never
// leaves a cut file under the final name and never changes what was there.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace mirelo {

// What a name in a folder is, the name itself (a link is not followed).
enum class NameKind {
    Absent,
    RegularFile,
    Folder,
    Other
};
NameKind nameKind(const QString &path);

class AtomicFile {
public:
    explicit AtomicFile(QString path);
    ~AtomicFile(); // drops the temporary file unless committed
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    // Creates a new temporary file "<path>.XXXXXX" beside the final name. It
    // is made new (never through an existing name or link). False when the
    // folder takes no new file.
    bool open();

    // Writes all of `bytes` to the temporary file; false on a short write.
    bool write(const QByteArray &bytes);

    // Makes sure every byte written reached the disk and closes the
    // temporary file. False on any failure, and the temporary file is dropped.
    bool finish();

    // finish(), then renames the temporary file over the final name:
    // whatever the final name held (a file, a link) is replaced, a link's
    // target is never touched. False on any failure, and the temporary file
    // is dropped.
    bool commit();

    const QString &path() const { return m_path; }

private:
    void drop();

    QString m_path;
    QFile m_temporary;
    qint64 m_written = 0;
    bool m_failed = false;
    bool m_finished = false;
};

// Renames the name `from` (a link as a link) to `to`, replacing what `to`
// holds. False on failure.
bool renameName(const QString &from, const QString &to);

// The temporary files a killed writer of `path` left ("<path>.XXXXXX"), removed.
void removeLeftTemporaryFiles(const QString &path);

// An output file named by the user: written whole or not at all. The name
// must be absent or a regular file; anything else (a link, a device such as
// /dev/full, a folder) is refused, and so is any failure on the way.
[[nodiscard]] bool writeFileAtomically(const QString &path, const QByteArray &bytes);

} // namespace mirelo
