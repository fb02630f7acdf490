/*
 * Keeps the identity of electronic referrals in two places: a "document" object inside a letter's
 * side JSON, and a count file for each id in the save folder. The record functions change only the
 * JSON object handed to them, and writing that object out is left to the caller. Its "pending"
 * names mark a write that has begun; they go when the write is recorded as done or is cleared. The
 * count file decides the next version, and reserving one stores it there before the caller gets
 * it.
 */
#include "ereferral/DocumentIdentity.h"

#include "files/AtomicFile.h"
#include "files/FileSystem.h"
#include "files/OwnFile.h"
#include "saved/LetterSide.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUuid>

namespace mirelo {

namespace {

const QString kId = QStringLiteral("id");
const QString kVersion = QStringLiteral("version");
const QString kFile = QStringLiteral("file");
const QString kPending = QStringLiteral("pending");

// Takes the form newDocumentIdentity() makes: lower-case hex without dashes. Upper-case digits are
// turned down. The id also serves as the name of its count file.
bool isDocumentId(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{32}$"));
    return form.match(text).hasMatch();
}

QString versionsFolder(const QString &saveFolder)
{
    return QDir(saveFolder).filePath(QStringLiteral(".mirelo-documents"));
}

QString versionCountMessage(const QString &path)
{
    return QStringLiteral("電子紹介状の版数のファイル「%1」が読めないため、電子紹介状は保存していません").arg(path);
}

QString versionNotRecordedMessage(const QString &path)
{
    return QStringLiteral("電子紹介状の版数を「%1」に書き込めないため、電子紹介状は保存していません").arg(path);
}

// The last version given out for `id`: 0 for none.
Result<int> lastVersion(const QString &saveFolder, const QString &path)
{
    const OwnFile file = readOwnFile(path, saveFolder);
    // No count file means that no version was given out yet, so the next one is 1 unless the
    // caller asks for more.
    if (file.state == OwnFile::State::Absent)
        return 0;
    const QJsonValue version = QJsonDocument::fromJson(file.bytes).object().value(kVersion);
    // A damaged count is a failure and not 0, because counting from 1 again could give out a
    // version already used. Bytes that are no JSON object give no "version" here, and toInt()
    // turns a fraction such as 2.5 into 0, so both end in this branch.
    if (file.state != OwnFile::State::Read || !version.isDouble() || version.toInt() < 1)
        return Failure(versionCountMessage(path));
    return version.toInt();
}

} // namespace

DocumentIdentity newDocumentIdentity(const QDate &today)
{
    // 128 random bits as 32 hex digits: unique without a counter to keep, and
    // within both the Bundle's (36) and the Composition's (32) limits.
    return {QUuid::createUuid().toString(QUuid::Id128), 1, today};
}

std::optional<DocumentIdentity> documentOfSide(const QJsonObject &side)
{
    // A missing or mistyped entry reads as an empty object, which leaves an empty id and version 0
    // and so gives no identity below.
    const QJsonObject document = side.value(side::document()).toObject();
    const QString id = document.value(kId).toString();
    const int version = document.value(kVersion).toInt();
    if (!isDocumentId(id) || version < 1)
        return std::nullopt;
    // The side object holds no day, so this one is null, and the result never equals an identity
    // that has a day, even with the same id and version.
    return DocumentIdentity{id, version, {}};
}

bool documentSent(const QJsonObject &side)
{
    const QJsonObject document = side.value(side::document()).toObject();
    // A "file" entry decides at once, even beside "pending", since an earlier version was written.
    // With "pending" alone the answer is no. With neither, a valid id and version are enough.
    return document.contains(kFile) || (!document.contains(kPending) && documentOfSide(side));
}

QStringList pendingDocumentNames(const QJsonObject &side)
{
    // Only names of hidden documents: a side file never has the save remove
    // anything else.
    static const QRegularExpression hidden(QStringLiteral("^\\.[^/\\\\]+\\.json$"));
    QStringList names;
    for (const QJsonValue &v : side.value(side::document()).toObject().value(kPending).toArray()) {
        if (hidden.match(v.toString()).hasMatch() && v.toString() != QStringLiteral(".json"))
            names << v.toString();
    }
    return names;
}

void recordPendingDocument(QJsonObject &side, const DocumentIdentity &identity, const QStringList &pending)
{
    // value() gives a copy, so the changed object has to be put back at the end. An earlier "file"
    // entry survives this, and documentSent() stays true while a new version is being written.
    QJsonObject document = side.value(side::document()).toObject();
    document[kId] = identity.id;
    document[kVersion] = identity.version;
    document[kPending] = QJsonArray::fromStringList(pending);
    side[side::document()] = document;
}

// Leaves the id and version as they are, so recordPendingDocument() must have set them before.
void recordWrittenDocument(QJsonObject &side, const QString &fileName)
{
    QJsonObject document = side.value(side::document()).toObject();
    document[kFile] = fileName;
    document.remove(kPending);
    side[side::document()] = document;
}

void clearPendingDocument(QJsonObject &side)
{
    // Without this check the assignment below would add an empty "document" to a letter that had
    // none.
    if (!side.contains(side::document()))
        return;
    QJsonObject document = side.value(side::document()).toObject();
    document.remove(kPending);
    side[side::document()] = document;
}

Result<int> peekDocumentVersion(const QString &saveFolder, const QString &id, int atLeast)
{
    Result<int> last = lastVersion(saveFolder, QDir(versionsFolder(saveFolder)).filePath(id));
    if (!last)
        return last;
    // With 3 as the last version and `atLeast` 2 this gives 4; with no count yet and `atLeast` 5
    // it gives 5. Nothing is stored, so a second peek gives the same number.
    return std::max(*last + 1, atLeast);
}

// Reads the count, raises it and writes it back without taking a lock itself, so the caller must
// hold one or two saves could get the same version.
Result<int> reserveDocumentVersion(const QString &saveFolder, const QString &id, int atLeast)
{
    Q_ASSERT(isDocumentId(id));
    const QString folder = versionsFolder(saveFolder);
    const QString path = QDir(folder).filePath(id);
    if (const fs::Status status = fs::statusOf(folder); status.kind == NameKind::Absent) {
        if (fs::makeFolder(folder) != fs::Failure::None)
            return Failure(versionNotRecordedMessage(path));
    } else if (status.kind != NameKind::Folder) {
        return Failure(versionNotRecordedMessage(path));
    }
    Result<int> next = peekDocumentVersion(saveFolder, id, atLeast);
    if (!next)
        return next;
    AtomicFile file(path, savingTemporaryPath(path));
    file.setAccess(sharedFileAccess(saveFolder));
    // Removes a temporary file left by an interrupted save. This too relies on the lock, as it
    // would otherwise delete a file another save is still writing.
    fs::removeName(savingTemporaryPath(path));
    if (!file.open() || !file.write(QJsonDocument(QJsonObject{{kVersion, *next}}).toJson(QJsonDocument::Compact))
        || !file.commit())
        return Failure(versionNotRecordedMessage(path));
    // Reached only after the commit. If the document's own write fails later, this version is
    // skipped and not handed out again.
    return next;
}

} // namespace mirelo
