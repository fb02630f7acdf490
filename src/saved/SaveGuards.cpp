/*
 * Compares the patient number and today's target path with what the window remembers of its
 * letter's origin, reading the disk but changing nothing.
 */
#include "saved/SaveGuards.h"

#include "letter/Paths.h"
#include "saved/SavedLetter.h"

#include <QDateTime>
#include <QFileInfo>

namespace mirelo {
namespace {

// Canonical paths make two spellings of one file, or a link to it, count as the same; a missing
// file has none and matches nothing.
bool sameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

} // namespace

bool savesUnderAnotherPatient(const QByteArray &patientNumber, const LetterOrigin &origin)
{
    return !origin.patientNumber.isEmpty() && patientNumber != origin.patientNumber;
}

std::optional<QString> todaysLetterWrittenElsewhere(const QByteArray &patientNumber, const QByteArray &workFolder,
                                                    const QDate &today, const LetterOrigin &origin)
{
    const QString path = nativePath(savedLetterPath(workFolder, patientNumber, today.month(), today.day()));
    const QFileInfo existing(path);
    // The name has no year, so a letter from this day last year sits at the same path; the
    // modification date tells it apart.
    if (!existing.exists() || existing.lastModified().date() != today || sameFile(path, origin.opened.path))
        return std::nullopt;
    return existing.fileName();
}

} // namespace mirelo
