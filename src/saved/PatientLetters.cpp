#include "saved/PatientLetters.h"

#include "letter/Names.h"
#include "letter/PieceReader.h"
#include "letter/Paths.h"
#include "letter/TextCodec.h"
#include "letter/TextFile.h"
#include "saved/SaveFolder.h"
#include "saved/SavedLetter.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

namespace mirelo {
namespace {

// The header of a saved letter: the lines before its first section.
constexpr int kHeaderLines = 12;

// Whether the content holds a whole header: a file cut short, or one that is
// no saved letter at all, gives no destination to list.
bool hasWholeHeader(const QByteArray &data)
{
    PieceReader reader(data, kSavedLetterPieceSize);
    QByteArray line;
    int lines = 0;
    while (lines < kHeaderLines && reader.next(line))
        ++lines;
    return lines == kHeaderLines;
}

EarlierLetter readEarlierLetter(const QFileInfo &file, const SavedLetterName &name)
{
    EarlierLetter out;
    out.path = file.filePath();
    out.fileName = file.fileName();
    out.written = file.lastModified();
    out.saved = name.moved.isValid() ? name.moved : out.written.date();
    const FileContent content = readWholeFile(out.path);
    if (!content.ok()) {
        out.problem = readFailureText(content.failure);
    } else if (!hasWholeHeader(content.bytes)) {
        out.problem = QStringLiteral("紹介状の形になっていません");
    } else {
        // The age is not listed: any day does.
        const LetterRead read = readSavedLetter(content.bytes, QDate());
        out.problem = read.error;
        out.letterDate = read.letter.letterDate;
        out.referralHospital = read.letter.referralHospital;
        out.department = read.letter.department;
        out.purpose = read.letter.purpose;
    }
    return out;
}

} // namespace

std::optional<SavedLetterName> parseSavedLetterName(const QString &fileName, const QString &numberName)
{
    if (numberName.isEmpty() || !fileName.startsWith(numberName + u'-'))
        return std::nullopt;
    static const QRegularExpression rest(QStringLiteral("^([0-9]{2,4})(?:\\.([0-9]{8})(?:-([0-9]{1,4}))?)?\\.")
                                         + savedLetterExtension() + u'$');
    const QRegularExpressionMatch m = rest.match(QStringView(fileName).sliced(numberName.size() + 1));
    if (!m.hasMatch())
        return std::nullopt;
    // A month-day is a month of 1 to 12 and a day of 1 to 31, run together:
    // one of its readings must be a date.
    const QString monthDay = m.captured(1);
    bool some = false;
    for (qsizetype monthLength = 1; monthLength <= 2 && monthLength < monthDay.size(); ++monthLength) {
        const QString month = monthDay.first(monthLength);
        const QString day = monthDay.sliced(monthLength);
        if (month.startsWith(u'0') || day.startsWith(u'0') || day.size() > 2)
            continue;
        some = some || QDate(2000, month.toInt(), day.toInt()).isValid(); // a leap year: 229 is a day
    }
    if (!some)
        return std::nullopt;
    SavedLetterName name{monthDay.toInt(), {}};
    if (m.hasCaptured(2)) {
        name.moved = QDate::fromString(m.captured(2), QStringLiteral("yyyyMMdd"));
        if (!name.moved.isValid() || (m.hasCaptured(3) && m.captured(3).toInt() < 2))
            return std::nullopt;
    }
    return name;
}

EarlierLetterTexts earlierLetterTexts(const EarlierLetter &letter)
{
    if (!letter.readable()) {
        return {letter.saved.toString(QStringLiteral("yyyy年M月d日")),
                QStringLiteral("読めない紹介状です（%1）").arg(*letter.problem),
                {},
                {}};
    }
    return {codec::decode(letter.letterDate), codec::decode(letter.referralHospital), codec::decode(letter.department),
            codec::decode(letter.purpose)};
}

QList<EarlierLetter> patientLetters(const QByteArray &patientNumber, const QByteArray &workFolder)
{
    QList<EarlierLetter> letters;
    const QString folder = nativePath(saveFolderPath(workFolder));
    if (patientNumber.isEmpty() || !checkSavedName(patientNumber, fs::nameRules(folder)))
        return letters;
    const QString numberName = codec::decode(fileNameOfNumber(patientNumber));
    // Only the names are compared here; the files of other patients are never
    // looked at beyond their names.
    QDirIterator names(folder, QDir::Files | QDir::System);
    while (names.hasNext()) {
        names.next();
        if (const std::optional<SavedLetterName> name = parseSavedLetterName(names.fileName(), numberName))
            letters.append(readEarlierLetter(names.fileInfo(), *name));
    }
    return letters;
}

} // namespace mirelo
