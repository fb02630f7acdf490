#pragma once
// Putting a document into the folder the clinic's connection to the service
// watches (densipath=). The connection must never read half a document or
// lose one: the document is written whole under a temporary name that begins
// with a dot, then takes its name in one rename that never replaces a file.

#include "ereferral/ReferralDocument.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace mirelo {

// "<patient number>-<yyyymmdd>-<hhmmss>.json", the date and time of `now`.
QString referralDocumentFileName(const QByteArray &patientNumber, const QDateTime &now);

struct DocumentFolderWrite {
    QString path;                    // the document's path when written
    QString error;                   // why not, in words, when not written
    QList<ReferralProblem> problems; // when the document was refused: its problems (error is their message)
    bool ok() const { return error.isEmpty(); }
};

// Writes `json` into `folder` under referralDocumentFileName(). Refused,
// with nothing left behind, when the folder is missing, the patient number
// is no plain file name, the name is taken, or any write fails.
DocumentFolderWrite writeReferralDocument(const QString &folder, const QByteArray &patientNumber, const QDateTime &now,
                                          const QByteArray &json);

// What the save does with densipath=: the letter's document built and written
// into `folder`, or refused with every problem and nothing written.
DocumentFolderWrite saveReferralDocument(const QString &folder, const Letter &letter, const Clinic &clinic,
                                         const ReferralInput &input, const DocumentIdentity &identity,
                                         const QDateTime &now);

} // namespace mirelo
