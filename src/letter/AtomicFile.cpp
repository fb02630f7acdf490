#include "letter/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace mirelo {

namespace {

// The random part of a temporary name: six letters or digits.
constexpr int kRandomLength = 6;
constexpr char kRandomChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::filesystem::path fsPath(const QString &path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

QString randomSuffix()
{
    QString s;
    for (int i = 0; i < kRandomLength; ++i)
        s += QLatin1Char(kRandomChars[QRandomGenerator::global()->bounded(int(sizeof kRandomChars) - 1)]);
    return s;
}

bool isTemporaryNameOf(const QString &name, const QString &finalName)
{
    if (name.size() != finalName.size() + 1 + kRandomLength || !name.startsWith(finalName + u'.'))
        return false;
    for (const QChar c : QStringView(name).last(kRandomLength)) {
        if (!(c.isDigit() || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
            return false;
    }
    return true;
}

} // namespace

NameKind nameKind(const QString &path)
{
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::symlink_status(fsPath(path), ec);
    if (st.type() == std::filesystem::file_type::not_found)
        return NameKind::Absent;
    if (ec)
        return NameKind::Other;
    switch (st.type()) {
    case std::filesystem::file_type::regular: return NameKind::RegularFile;
    case std::filesystem::file_type::directory: return NameKind::Folder;
    default: return NameKind::Other;
    }
}

AtomicFile::AtomicFile(QString path) : m_path(std::move(path)) {}

AtomicFile::~AtomicFile()
{
    drop();
}

bool AtomicFile::open()
{
    Q_ASSERT_X(!m_temporary.isOpen(), "AtomicFile::open", "opened twice");
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_temporary.setFileName(m_path + u'.' + randomSuffix());
        // NewOnly: created here or not at all, never through a name that exists.
        if (m_temporary.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return true;
        // Only a clash with a name that exists is worth another try; else
        // the folder takes no new file.
        if (nameKind(m_temporary.fileName()) == NameKind::Absent)
            break;
    }
    m_temporary.setFileName(QString());
    return false;
}

bool AtomicFile::write(const QByteArray &bytes)
{
    if (!m_temporary.isOpen() || m_failed || m_finished)
        return false;
    const qint64 n = m_temporary.write(bytes);
    if (n != bytes.size()) {
        m_failed = true;
        return false;
    }
    m_written += n;
    return true;
}

bool AtomicFile::finish()
{
    if (m_finished)
        return true;
    if (!m_temporary.isOpen() || m_failed) {
        drop();
        return false;
    }
    // A short write (a full disk, a size limit) can go unreported until the
    // buffer is flushed or the file closed, so every step is checked and the
    // size on disk compared with what was written.
    bool ok = m_temporary.flush() && m_temporary.size() == m_written;
#ifdef Q_OS_UNIX
    ok = ok && ::fsync(m_temporary.handle()) == 0;
#endif
    if (ok) {
        m_temporary.close();
        ok = m_temporary.error() == QFileDevice::NoError && QFileInfo(m_temporary.fileName()).size() == m_written;
    }
    if (!ok) {
        drop();
        return false;
    }
    m_finished = true;
    return true;
}

bool AtomicFile::commit()
{
    if (!finish())
        return false;
    // rename replaces the final name in one step, a link as a name.
    if (!renameName(m_temporary.fileName(), m_path)) {
        drop();
        return false;
    }
    m_temporary.setFileName(QString());
    return true;
}

void AtomicFile::drop()
{
    if (m_temporary.fileName().isEmpty())
        return;
    m_temporary.close();
    m_temporary.remove();
    m_temporary.setFileName(QString());
}

bool renameName(const QString &from, const QString &to)
{
    std::error_code ec;
    std::filesystem::rename(fsPath(from), fsPath(to), ec);
    return !ec;
}

void removeLeftTemporaryFiles(const QString &path)
{
    const QFileInfo final(path);
    const QString finalName = final.fileName();
    QDir folder = final.dir();
    const QStringList candidates = folder.entryList(QDir::Files | QDir::System | QDir::Hidden);
    for (const QString &name : candidates) {
        if (isTemporaryNameOf(name, finalName) && nameKind(folder.filePath(name)) == NameKind::RegularFile)
            folder.remove(name);
    }
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    const NameKind kind = nameKind(path);
    if (path.isEmpty() || (kind != NameKind::Absent && kind != NameKind::RegularFile))
        return false;
    AtomicFile file(path);
    return file.open() && file.write(bytes) && file.commit();
}

} // namespace mirelo
