#pragma once
// Putting a document into the folder the clinic's connection to the service
// watches (densipath=). The connection must never read half a document or
// lose one: the document is made new under a hidden name (a dot before its
// name), written whole and synced, then takes its name in one rename that
// never replaces a file, and the folder is synced. It is readable by the
// folder's group (0640, given the folder's group), through which the
// connection's account reads it, and by nobody else.

#include "ereferral/ReferralDocument.h"
#include "letter/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace mirelo {

// "<number>-<yyyymmdd>-<hhmmss>.json" at `now`, then "...-2.json" and so
// on: the number as its saved letter's name writes it, so that numbers
// whose bytes differ get names of their own.
QString referralDocumentFileName(const QByteArray &patientNumber, const QDateTime &now, int n = 1);

// Whether `folder` takes documents; or why not (missing, not a folder). A
// link to a folder is the folder.
Result<void> checkDocumentFolder(const QString &folder);

// The first of the names above that is free in `folder`, its hidden name
// too; looks up only those names.
Result<QString> freeDocumentName(const QString &folder, const QByteArray &patientNumber, const QDateTime &now);

// The hidden name a document is written under before it takes `name`.
QString hiddenDocumentName(const QString &name);

// Writes `json` into `folder` under `name` as above; the failure names its
// cause (no space, no permission, not a folder).
Result<void> writeDocumentFile(const QString &folder, const QString &name, const QByteArray &json);

// Writes `json` into `folder` under the first free name at `now`; gives the
// document's path.
Result<QString> writeReferralDocument(const QString &folder, const QByteArray &patientNumber, const QDateTime &now,
                                      const QByteArray &json);

// The letter's document built and written into `folder` (its path), or
// refused with nothing written: the Failure's message names every problem
// (refusalMessage()), as buildReferralDocument() gives it.
Result<QString> saveReferralDocument(const QString &folder, const Letter &letter, const Clinic &clinic,
                                     const ReferralInput &input, const DocumentIdentity &identity,
                                     const QDateTime &now);

} // namespace mirelo
