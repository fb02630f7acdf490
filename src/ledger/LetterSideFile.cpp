#include "ledger/LetterSideFile.h"

#include "files/AtomicFile.h"
#include "letter/Names.h"
#include "letter/TextFile.h"

#include <QFileInfo>
#include <QJsonDocument>

namespace mirelo {

namespace {

// As long as the letter's own ".mrl": every number whose letter has a name
// (a dated one included) has a side file too.
QString sideSuffix()
{
    return QStringLiteral(".mrj");
}

QString sideFileUnreadableMessage(const QString &path)
{
    return QStringLiteral("紹介状の控え「%1」が読めません").arg(path);
}

QString sideFileNotWrittenMessage(const QString &path)
{
    return QStringLiteral("紹介状の控え「%1」に書き込めません").arg(path);
}

// The side file's object; none when there is no file. A link or anything
// but a regular file is never read through.
Result<std::optional<QJsonObject>> readSideObject(const QString &path)
{
    const NameKind kind = nameKind(path);
    if (kind == NameKind::Absent)
        return std::optional<QJsonObject>();
    if (kind != NameKind::RegularFile)
        return Failure(sideFileUnreadableMessage(path));
    const FileContent file = readWholeFile(path);
    if (file.failure == ReadFailure::Missing)
        return std::optional<QJsonObject>();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.bytes, &error);
    if (!file.ok() || error.error != QJsonParseError::NoError || !document.isObject())
        return Failure(sideFileUnreadableMessage(path));
    return std::optional<QJsonObject>(document.object());
}

} // namespace

QString sideFilePath(const QString &letterPath)
{
    const QString extension = u'.' + savedLetterExtension();
    QString path = letterPath;
    if (path.endsWith(extension))
        path.chop(extension.size());
    return path + sideSuffix();
}

bool isSideFileName(const QString &fileName)
{
    return fileName.endsWith(sideSuffix()) && !fileName.startsWith(u'.');
}

Result<std::optional<QJsonObject>> readSidePart(const QString &letterPath, const QString &key)
{
    const Result<std::optional<QJsonObject>> side = readSideObject(sideFilePath(letterPath));
    if (!side)
        return side.failure();
    if (!*side || !(*side)->value(key).isObject())
        return std::optional<QJsonObject>();
    return std::optional<QJsonObject>((*side)->value(key).toObject());
}

Result<void> writeSidePart(const QString &letterPath, const QString &key, const QJsonObject &part)
{
    const QString path = sideFilePath(letterPath);
    const Result<std::optional<QJsonObject>> side = readSideObject(path);
    if (!side)
        return side.failure();
    QJsonObject object = side->value_or(QJsonObject());
    object.insert(key, part);
    // Under the lock the side file has one temporary name, as the letter
    // has, which a name of any length the save takes leaves room for; one a
    // killed write left goes first.
    const QString temporary = savingTemporaryPath(path);
    const fs::Failure left = fs::removeName(temporary);
    AtomicFile file(path, temporary);
    if ((left != fs::Failure::None && left != fs::Failure::Absent) || !file.open()
        || !file.write(QJsonDocument(object).toJson(QJsonDocument::Indented)) || !file.commit())
        return Failure(sideFileNotWrittenMessage(path));
    return {};
}

Result<void> moveSideFile(const QString &fromLetter, const QString &toLetter)
{
    const QString from = sideFilePath(fromLetter);
    const QString to = sideFilePath(toLetter);
    const fs::Failure f = fs::renameNoReplace(from, to);
    if (f != fs::Failure::None && f != fs::Failure::Absent)
        return Failure(sideFileNotWrittenMessage(to));
    return {};
}

} // namespace mirelo
