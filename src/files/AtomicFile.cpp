/*
 * Builds and recognises the names of temporary files and runs an output write from the first check
 * to the commit. Random names and the search for leftovers start from one stem, so what is made
 * for a path can be found again. An output write refuses an unfit target, clears leftovers, then
 * opens, writes and commits an AtomicFile.
 */
#include "files/AtomicFile.h"

#include "files/AtomicFileNames.h"
#include "files/ProgramName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace mirelo {

namespace {

constexpr char kRandomChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

} // namespace

QString temporaryStem(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    // The folder part stays as spelled: for /out/a.pdf the first 10 - 5 = 5 characters, "/out/",
    // go before the dot.
    return path.left(path.size() - name.size()) + u'.' + name + u'.' + programName() + QStringLiteral("-tmp");
}

QString randomTemporaryPath(const QString &path)
{
    QString s = temporaryStem(path) + u'-';
    // sizeof counts the closing NUL; less 1 it is 62, which bounded() excludes, so the index runs
    // from 0 to 61.
    for (int i = 0; i < kRandomLength; ++i)
        s += QLatin1Char(kRandomChars[QRandomGenerator::global()->bounded(int(sizeof kRandomChars) - 1)]);
    return s;
}

bool isRandomTemporaryName(const QString &name, const QString &stemName)
{
    // The exact length keeps out the save's temporary, which is the bare stem, and makes last()
    // below valid.
    if (name.size() != stemName.size() + 1 + kRandomLength || !name.startsWith(stemName + u'-'))
        return false;
    for (const QChar c : QStringView(name).last(kRandomLength)) {
        if (!(c.isDigit() || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
            return false;
    }
    return true;
}

QStringList randomTemporaryFiles(const QString &path)
{
    const QDir folder = QFileInfo(path).dir();
    const QString stemName = QFileInfo(temporaryStem(path)).fileName();
    QStringList files;
    // Without Hidden the listing would skip these names, which begin with a dot.
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (isRandomTemporaryName(name, stemName))
            files << folder.filePath(name);
    }
    return files;
}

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
    // Set before drop(), so the cause outlives the temporary file; m_failed makes later writes
    // refuse.
    m_failure = failure;
    m_failed = true;
    drop();
    return false;
}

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
    // The first step that fails ends the chain, and the destructor drops what is left.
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
