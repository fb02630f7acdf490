/*
 * Builds one patient's letter list: patientLetters() supplies the entries, the loop settles each
 * one's date and referral mark, and the sort runs last because it reads those dates.
 */
#include "ereferral/LetterHistory.h"

#include "ereferral/DocumentIdentity.h"
#include "ereferral/ReferralDates.h"
#include "letter/TextCodec.h"
#include "saved/LetterSide.h"

#include <algorithm>

namespace mirelo {

bool electronicReferralSent(const QString &savedLetterPath)
{
    return documentSent(readLetterSide(savedLetterPath).valueOr({}));
}

QList<EarlierLetter> letterHistory(const QByteArray &patientNumber, const QByteArray &workFolder)
{
    QList<EarlierLetter> letters = patientLetters(patientNumber, workFolder);
    for (EarlierLetter &letter : letters) {
        // The saved day stands unless the letter is readable and its own date reads without a
        // problem, so each entry has a date to sort by.
        letter.date = letter.saved;
        if (letter.readable()) {
            if (const DateReading written = readLetterDate(codec::decode(letter.letterDate)); !written.problem)
                letter.date = written.date;
        }
        letter.electronicReferral = electronicReferralSent(letter.path);
    }
    // std::sort does not keep equal elements in their old order, so the later keys decide ties:
    // letters of one day go by the time written, and equal times by file name, descending.
    std::sort(letters.begin(), letters.end(), [](const EarlierLetter &x, const EarlierLetter &y) {
        if (x.date != y.date)
            return x.date > y.date;
        if (x.written != y.written)
            return x.written > y.written;
        return x.fileName > y.fileName;
    });
    return letters;
}

} // namespace mirelo
