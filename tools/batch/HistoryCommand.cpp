/*
 * Turns a typed patient number into its stored form, lists that patient's saved letters as text,
 * and merges an earlier letter into the current one. Failures are returned rather than printed, so
 * main() decides how they are shown.
 */
#include "HistoryCommand.h"

#include "ereferral/LetterHistory.h"
#include "import/Import.h"
#include "letter/FieldCaption.h"
#include "letter/TextCodec.h"
#include "letter/UnholdableCharacters.h"
#include "saved/ReuseLetter.h"
#include "saved/SaveCommands.h"

#include <QStringList>

namespace mirelo::batch {
namespace {

// A text as one column: a tab or line break in it would start another.
QString column(QString text)
{
    // Each character is replaced one for one, so a CR LF pair becomes two blanks.
    for (QChar &c : text) {
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    }
    return text;
}

} // namespace

Result<QByteArray> typedPatientNumber(const QString &typed)
{
    const Result<QByteArray> number = codec::encode(asciiAlphaDigits(typed));
    if (!number) {
        // All advice goes into one failure, a line each under the heading; main() splits it again
        // at the line breaks.
        QStringList lines{unholdableHeading()};
        for (const QString &advice : number.messages())
            lines << QStringLiteral("%1: %2").arg(fieldCaption(Field::PatientNumber), advice);
        return Failure(lines.join(u'\n'));
    }
    // Empty text encodes without error, so it has to be refused separately.
    if (number->isEmpty())
        return Failure(noPatientNumberError());
    return number;
}

QString letterListText(const QByteArray &patientNumber, const QByteArray &workFolder)
{
    QString out;
    for (const EarlierLetter &letter : letterHistory(patientNumber, workFolder)) {
        const EarlierLetterTexts t = earlierLetterTexts(letter);
        out +=
            QStringList{column(letter.path), column(t.date),
                        column(t.hospital),  column(t.department),
                        column(t.purpose),   letter.electronicReferral ? QStringLiteral("yes") : QStringLiteral("no")}
                .join(u'\t')
            + u'\n';
    }
    return out;
}

Result<Letter> reusedLetter(const Letter &letter, const QString &path, const QDate &today)
{
    const Result<LetterRead> opened = openSavedLetter(path, today);
    if (!opened)
        return opened.failure();
    // A file can open and still carry a read error. Its letter is not reused then, whereas main()
    // keeps such a letter for Source::Open.
    if (opened->error)
        return Failure(*opened->error);
    return reuseLetter(letter, opened->letter);
}

} // namespace mirelo::batch
