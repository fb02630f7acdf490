#pragma once
// Which document an electronic referral is, and which version of it. A
// letter saved again sends its own document's identifier with the next
// version, so that the service replaces the document it had; a new letter
// sends a new document. The identity hangs off the letter's identity in its
// side file (saved/LetterSide.h), under "document":
//
//   {"id": 32 hex digits, "version": the last version recorded for this
//    letter, "file": the name in densipath= of the last one written,
//    "pending": the names in densipath= of a document being written}
//
// A letter may live in more than one file (reopened from a dated name and
// saved under today's), so the versions of a document are counted in one
// place for all of them: ".mirelo-documents/<id>" in the save folder holds
// the last version given out, and a version is given out (recorded) before
// its document is written, so no version is ever sent twice.

#include "letter/Result.h"

#include <QDate>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace mirelo {

struct DocumentIdentity {
    QString id;      // 32 hex digits: the document's number within the clinic and year
    int version = 1; // 1, 2, ...
    QDate day;       // the day of the save that made it
    friend bool operator==(const DocumentIdentity &, const DocumentIdentity &) = default;
};

// A new document, version 1, with a random id.
DocumentIdentity newDocumentIdentity(const QDate &today);

// The document a side object records; none when no document went with the
// letter (or what is recorded is no document identity).
std::optional<DocumentIdentity> documentOfSide(const QJsonObject &side);

// Whether a side object says a document went with its letter: one was
// written (its "file"), or a letter saved before side files has one.
bool documentSent(const QJsonObject &side);

// The names in densipath= of a document whose write a side object records as
// begun; only hidden document names count.
QStringList pendingDocumentNames(const QJsonObject &side);

// Records in the side object the document `identity` and the names of its
// write that has begun (`pending`), or of the file it was written to.
void recordPendingDocument(QJsonObject &side, const DocumentIdentity &identity, const QStringList &pending);
void recordWrittenDocument(QJsonObject &side, const QString &fileName);
void clearPendingDocument(QJsonObject &side);

// The next version of the document `id` of the save folder `saveFolder`,
// at least `atLeast`, given out (reserve, under the save folder's lock) or
// only looked at (peek, for a document that is not sent).
Result<int> reserveDocumentVersion(const QString &saveFolder, const QString &id, int atLeast);
Result<int> peekDocumentVersion(const QString &saveFolder, const QString &id, int atLeast);

} // namespace mirelo
