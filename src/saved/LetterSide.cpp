/*
 * Keeps the JSON object beside a saved letter in step with the letter through interrupted saves.
 * Reading prefers a pending file whose digest matches the letter, then the side file, then the
 * older ".ereferral" form. An edit takes the folder's lock, settles what an interrupted save left,
 * reads, edits, and writes through the pending name. The digest stored under "letter" is what ties
 * a pending file to one exact content of the letter, so it must be taken from the bytes on disk.
 */
#include "saved/LetterSide.h"

#include "files/AtomicFile.h"
#include "files/FolderLock.h"
#include "letter/Names.h"
#include "files/OwnFile.h"
#include "letter/TextFile.h"
#include "saved/SaveFolder.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUuid>

namespace mirelo {

namespace {

// Written by every write and compared on every read: with another text here, side files already on
// disk would read as corrupt.
const QString kFormat = QStringLiteral("mirelo letter 1");

// "1001-12.mrl" gives "1001-12"; a path without the extension is kept whole, so the side names are
// then added to its full name.
QString stemOf(const QString &letterPath)
{
    const QString extension = u'.' + savedLetterExtension();
    return letterPath.endsWith(extension) ? letterPath.chopped(extension.size()) : letterPath;
}

// Only lower-case digits pass, the form newLetterSide() makes; an id with capitals or dashes makes
// parseSide() refuse the file.
bool isId(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{32}$"));
    return form.match(text).hasMatch();
}

// An object that passes holds at least the format and an id, so it is never empty.
// readLetterSide() relies on this to take an empty object as "no side file".
Result<QJsonObject> parseSide(const QByteArray &bytes, const QString &path)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    const QJsonObject object = document.object();
    if (error.error != QJsonParseError::NoError || !document.isObject()
        || object.value(side::format()).toString() != kFormat || !isId(letterIdOf(object)))
        return Failure(sideCorruptMessage(path));
    return object;
}

// What the side file `path` of `folder` holds: empty when there is none.
Result<QJsonObject> readSideFile(const QString &path, const QString &folder)
{
    const OwnFile file = readOwnFile(path, folder);
    switch (file.state) {
    case OwnFile::State::Absent: return QJsonObject();
    case OwnFile::State::Untrusted: return Failure(sideUntrustedMessage(path));
    case OwnFile::State::Unreadable: return Failure(sideUnreadableMessage(path));
    case OwnFile::State::Read: break;
    }
    return parseSide(file.bytes, path);
}

// "<name>.ereferral" of a letter saved before side files: its document.
Result<QJsonObject> readLegacySide(const QString &path, const QString &folder)
{
    // The states are told apart as for a side file: only an absent file counts as "nothing sent",
    // while one that cannot be used is a failure.
    const OwnFile file = readOwnFile(path, folder);
    switch (file.state) {
    case OwnFile::State::Absent: return QJsonObject();
    case OwnFile::State::Untrusted: return Failure(sideUntrustedMessage(path));
    case OwnFile::State::Unreadable: return Failure(sideUnreadableMessage(path));
    case OwnFile::State::Read: break;
    }
    // The whole file must match, line by line. The version has at most nine digits, up to
    // 999999999, so toInt() below cannot overflow. The day is checked for its form but not carried
    // over.
    static const QRegularExpression form(QStringLiteral("^mirelo electronic referral identity\n"
                                                        "id=([0-9a-f]{32})\n"
                                                        "version=([1-9][0-9]{0,8})\n"
                                                        "day=[0-9]{4}-[0-9]{2}-[0-9]{2}\n$"));
    const QRegularExpressionMatch m = form.match(QString::fromLatin1(file.bytes));
    if (!m.hasMatch())
        return Failure(sideCorruptMessage(path));
    // There is no "letter" key here, so letterIdOf() gives an empty text and updateLetterSide()
    // makes an id at the first edit.
    return QJsonObject{{side::document(), QJsonObject{{QStringLiteral("id"), m.captured(1)},
                                                      {QStringLiteral("version"), m.captured(2).toInt()}}}};
}

// The pending side file, when it belongs to the letter as it is now.
std::optional<QJsonObject> pendingSideOf(const QString &letterPath, const QString &folder)
{
    const OwnFile pending = readOwnFile(letterSidePendingPath(letterPath), folder);
    if (pending.state != OwnFile::State::Read)
        return std::nullopt;
    const Result<QJsonObject> object = parseSide(pending.bytes, letterSidePendingPath(letterPath));
    if (!object)
        return std::nullopt;
    // A save stopped before the letter was replaced leaves a pending file whose digest differs
    // from the old letter's, and it is ignored. Stopped just after, the digest matches and the
    // pending file is the one that describes the letter.
    const FileContent letter = readWholeFile(letterPath);
    if (!letter.ok()
        || object->value(side::letter()).toObject().value(QStringLiteral("sha256")).toString()
               != letterDigest(letter.bytes))
        return std::nullopt;
    return *object;
}

} // namespace

QString letterSidePath(const QString &letterPath)
{
    return stemOf(letterPath) + QStringLiteral(".json");
}

QString letterSidePendingPath(const QString &letterPath)
{
    return savingTemporaryPath(letterSidePath(letterPath));
}

QString legacySidePath(const QString &letterPath)
{
    return stemOf(letterPath) + QStringLiteral(".ereferral");
}

// A side file that fails to read ends the search: falling back to the older file would hide the
// failure and the keys kept in the newer one.
Result<QJsonObject> readLetterSide(const QString &letterPath)
{
    const QString folder = fs::folderOf(letterPath);
    if (std::optional<QJsonObject> pending = pendingSideOf(letterPath, folder))
        return *pending;
    Result<QJsonObject> object = readSideFile(letterSidePath(letterPath), folder);
    if (!object || !object->isEmpty())
        return object;
    return readLegacySide(legacySidePath(letterPath), folder);
}

Result<void> settleLetterSide(const QString &letterPath)
{
    const QString pending = letterSidePendingPath(letterPath);
    if (fs::statusOf(pending).kind == NameKind::Absent)
        return {};
    const fs::Failure f = pendingSideOf(letterPath, fs::folderOf(letterPath))
                              ? fs::renameReplacing(pending, letterSidePath(letterPath))
                              : fs::removeName(pending);
    // A pending name that has gone since the check above leaves nothing to settle, so Absent
    // counts as done.
    if (f != fs::Failure::None && f != fs::Failure::Absent)
        return Failure(sideUnreadableMessage(pending));
    return {};
}

QByteArray letterSideBytes(const QJsonObject &object)
{
    // The format is set on a copy, which also completes an object that came from an ".ereferral"
    // file and has none.
    QJsonObject written = object;
    written[side::format()] = kFormat;
    return QJsonDocument(written).toJson(QJsonDocument::Indented);
}

fs::Failure writeLetterSide(const QString &letterPath, const QJsonObject &object)
{
    AtomicFile file(letterSidePath(letterPath), letterSidePendingPath(letterPath));
    file.setAccess(sharedFileAccess(fs::folderOf(letterPath)));
    if (file.open() && file.write(letterSideBytes(object)) && file.commit())
        return fs::Failure::None;
    // A step that failed without naming a cause is reported as Other, since None would tell the
    // caller that the file was written.
    return file.failure() == fs::Failure::None ? fs::Failure::Other : file.failure();
}

Result<void> updateLetterSide(const QString &letterPath, const std::function<void(QJsonObject &)> &edit)
{
    // Held until the function returns, so that reading, editing and writing are one step for
    // others who take this lock.
    const FolderLock lock(folderLockPath(letterPath), kSaveLockWait);
    if (const Result<void> locked = checkLockHeld(lock, fs::folderOf(letterPath)); !locked)
        return locked;
    if (nameKind(letterPath) != NameKind::RegularFile)
        return Failure(savedLetterNotWrittenMessage());
    // The write below uses the pending name too, so a file left there is put in force or removed
    // first.
    if (Result<void> settled = settleLetterSide(letterPath); !settled)
        return settled;
    Result<QJsonObject> object = readLetterSide(letterPath);
    if (!object)
        return object.failure();
    QJsonObject edited = *object;
    edit(edited);
    if (!isId(letterIdOf(edited))) {
        // A letter without a side file gets its identity now.
        QJsonObject letter = edited.value(side::letter()).toObject();
        // Only the id is taken from the new object. No "number" is added, and without one
        // sideIsOfPatient() accepts the letter for any patient.
        letter[QStringLiteral("id")] = letterIdOf(newLetterSide({}));
        const FileContent bytes = readWholeFile(letterPath);
        if (bytes.ok())
            letter[QStringLiteral("sha256")] = letterDigest(bytes.bytes);
        edited[side::letter()] = letter;
    }
    if (writeLetterSide(letterPath, edited) != fs::Failure::None)
        return Failure(sideNotWrittenMessage(letterSidePath(letterPath)));
    // Removed only after the side file holds its content; if the removal fails, the side file is
    // still read first.
    fs::removeName(legacySidePath(letterPath));
    return {};
}

QString letterIdOf(const QJsonObject &object)
{
    return object.value(side::letter()).toObject().value(QStringLiteral("id")).toString();
}

bool sideIsOfPatient(const QJsonObject &object, const QByteArray &patientNumber)
{
    // The number is compared as the hexadecimal of its bytes: 1001 is stored as "31303031". This
    // keeps CP932 bytes intact in JSON, which holds Unicode text.
    const QJsonValue number = object.value(side::letter()).toObject().value(QStringLiteral("number"));
    return number.isUndefined() || number.toString() == QString::fromLatin1(patientNumber.toHex());
}

QJsonObject newLetterSide(const QByteArray &patientNumber)
{
    // Id128 gives 32 hex digits without braces or dashes, as isId() wants. The digest is not set
    // here, because the letter's bytes are not known yet.
    return {{side::format(), kFormat},
            {side::letter(), QJsonObject{{QStringLiteral("id"), QUuid::createUuid().toString(QUuid::Id128)},
                                         {QStringLiteral("number"), QString::fromLatin1(patientNumber.toHex())}}}};
}

QString letterDigest(const QByteArray &letterBytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(letterBytes, QCryptographicHash::Sha256).toHex());
}

OpenedLetter openedLetter(const QString &path)
{
    // A failed read gives an empty object, the same as a letter with no side file, so opening the
    // letter goes on.
    return {path, readLetterSide(path).valueOr({})};
}

QString sideUntrustedMessage(const QString &path)
{
    return QStringLiteral("紹介状の付属ファイル「%1」はリンクか、ほかの利用者のファイルのため使えません。"
                          "取り除いてから保存してください")
        .arg(path);
}

// Also the message when settleLetterSide() can neither rename nor remove a pending file.
QString sideUnreadableMessage(const QString &path)
{
    return QStringLiteral("紹介状の付属ファイル「%1」が読めないため保存できません").arg(path);
}

QString sideCorruptMessage(const QString &path)
{
    return QStringLiteral("紹介状の付属ファイル「%1」が壊れているため保存できません。"
                          "直すか取り除いてから保存してください")
        .arg(path);
}

QString sideNotWrittenMessage(const QString &path)
{
    return QStringLiteral("紹介状の付属ファイル「%1」に書き込めません").arg(path);
}

} // namespace mirelo
