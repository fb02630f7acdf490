#pragma once
// A saved letter's side file: a small JSON object beside the letter, with the
// letter's name and ".json" in place of ".mrl" ("1001-12.json" beside
// "1001-12.mrl"), that says which letter this is and what went with it.
// Every save writes one; a letter moved aside takes its side file with it.
// Other parts of the program keep their own keys in the same object: every
// writer keeps the keys it does not know.
//
//   "format":   "mirelo letter 1"
//   "letter":   {"id":     32 hex digits, made for a new letter and kept
//                          whenever the letter is saved again,
//                "number": the patient number's CP932 bytes in hexadecimal,
//                "sha256": of the letter file's bytes (hexadecimal)}
//   "document": the electronic referral sent with the letter
//               (ereferral/DocumentIdentity.h): {"id", "version", "file",
//               "pending"}; absent while none was sent
//   any other key: kept as it was
//
// A letter saved before side files existed may have "<name>.ereferral"
// beside it; it reads as a side object holding only "document" with its
// "id" and "version".
//
// For the rest of the program:
// - readLetterSide(letterPath): the side object of a letter, to show what
//   went with it; any time, without the lock.
// - updateLetterSide(letterPath, edit): edits the side object under the save
//   folder's lock (a reply recorded against a letter).
// - LetterFileSave::beforeWrite / afterWrite (saved/SaveFolder.h): steps run
//   inside the save's one hold of the lock, with the side object that is
//   written beside the new letter (a row of the letter's own); the window's
//   and mirelo-batch's save takes such steps as saveLetterAndDocument()'s
//   last argument (ereferral/ReferralSave.h), after the document's identity
//   is recorded in the side object.
//
// Side files are read without following links and trusted only as regular
// files of this user or of the save folder's group (letter/OwnFile.h); one
// that cannot be trusted or read is named in a failure, never replaced.

#include "files/FileSystem.h"
#include "letter/Result.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <functional>

namespace mirelo {

// The side file of the letter `letterPath`.
QString letterSidePath(const QString &letterPath);

// The name the side file is written under before the letter takes its name:
// until then the side file of the letter it replaces stays in force.
QString letterSidePendingPath(const QString &letterPath);

// The side file of a letter saved before side files ("<name>.ereferral").
QString legacySidePath(const QString &letterPath);

// The side object of the letter at `letterPath`: empty when it has none.
Result<QJsonObject> readLetterSide(const QString &letterPath);

// Edits the side object of the letter at `letterPath` (which must exist)
// under its folder's lock and writes it whole; `edit` gets the object as
// read (empty when the letter has none yet).
Result<void> updateLetterSide(const QString &letterPath, const std::function<void(QJsonObject &)> &edit);

// The keys of the side object that the save keeps itself.
namespace side {
inline QString format()
{
    return QStringLiteral("format");
}
inline QString letter()
{
    return QStringLiteral("letter");
}
inline QString document()
{
    return QStringLiteral("document");
}
} // namespace side

// The letter's id in a side object (empty when none).
QString letterIdOf(const QJsonObject &side);

// Whether a side object is of a letter of `patientNumber` (CP932); one
// that names no number may be.
bool sideIsOfPatient(const QJsonObject &object, const QByteArray &patientNumber);

// A new side object for a new letter of `patientNumber` (CP932).
QJsonObject newLetterSide(const QByteArray &patientNumber);

// The sha256 of a letter file's bytes, in hexadecimal.
QString letterDigest(const QByteArray &letterBytes);

// The saved letter a letter was read from (保存から, --open): the letter
// keeps its identity, whatever became of that file since.
struct OpenedLetter {
    QString path;     // empty for a letter not read from a saved letter
    QJsonObject side; // its side object when it was read; empty for none
    friend bool operator==(const OpenedLetter &, const OpenedLetter &) = default;
};

// What openSavedLetter() records of the file it read: its side object when
// it can be read (one that cannot stops the save that needs it).
OpenedLetter openedLetter(const QString &path);

// For the save, under the folder's lock:
// - the pending side file of `letterPath` put in force when it belongs to the
//   letter as it is (a save killed between the letter and its side file),
//   else removed;
Result<void> settleLetterSide(const QString &letterPath);
// - the side object as its file holds it ("format" set);
QByteArray letterSideBytes(const QJsonObject &object);
// - the side object written whole under the pending name, then put in place.
fs::Failure writeLetterSide(const QString &letterPath, const QJsonObject &object);

// The messages of side files that cannot be used.
QString sideUntrustedMessage(const QString &path);
QString sideUnreadableMessage(const QString &path);
QString sideCorruptMessage(const QString &path);
QString sideNotWrittenMessage(const QString &path);

} // namespace mirelo
