/*
 * Finds a patient's export, reads its bytes and turns them into a letter. importByNumber builds
 * the path and passes it to importExportFile, which reads the file once and gives the same bytes
 * to importExport and readExtraExportLines. importExport works on a copy of the base letter: it
 * empties the patient fields, then readLines fills them by line number and hands the later lines
 * to handleSectionLine, with an ImportState carrying the counts between them.
 */
#include "import/Import.h"

#include "import/ImportErrors.h"
#include "import/ImportState.h"
#include "import/SectionLines.h"
#include "letter/Cp932.h"
#include "letter/EraDate.h"
#include "letter/Paths.h"
#include "letter/PieceReader.h"

#include <algorithm>
#include <utility>

namespace mirelo {

namespace {

// The fields an import empties before it reads; PatientNumber, LetterDate and
// the clinic's own fields stay.
void emptyPatientFields(Letter &letter)
{
    // An import refills the name, sex, address, birth date, age, diseases and prescriptions; the
    // other fields emptied here stay empty afterwards, so nothing of the previous patient is left
    // in them.
    for (QByteArray *text : {&letter.patientName, &letter.birthDate, &letter.address, &letter.sex, &letter.age,
                             &letter.referralHospital, &letter.purpose, &letter.department, &letter.referralDoctor})
        text->clear();
    letter.diseases.clear();
    letter.prescriptions.clear();
    letter.letterBody.clear();
    letter.remarks.clear();
}

// Line 1 holds the patient number after its first "\" and before its first "(".
QByteArray numberOfFirstLine(const QByteArray &text)
{
    const qsizetype backslash = cp932::indexOf(text, '\\'); // -1 when there is none
    qsizetype paren = cp932::indexOf(text, '(');
    if (paren < 0)
        paren = text.size();
    // For "X\123(A" the backslash is at 1 and the bracket at 5, so three bytes from 2 give "123".
    // Without a backslash this is 0 and the number starts the line; a bracket before the backslash
    // gives an empty number.
    const qsizetype from = backslash + 1;
    return paren > from ? text.sliced(from, paren - from) : QByteArray();
}

// Reads the export into `letter`; a birth date that cannot be converted
// ends the reading with its error. The section lines' readers throw theirs.
Result<void> readLines(Letter &letter, const QByteArray &data, const QDate &today, bool numberFromFirstLine)
{
    ImportState state;
    PieceReader reader(data, kExportPieceSize);
    QByteArray text;
    while (reader.next(text)) {
        ++state.lineNumber;
        switch (state.lineNumber) {
        case 1:
            if (numberFromFirstLine)
                letter.patientNumber = numberOfFirstLine(text);
            break;
        case 3: letter.patientName = text; break;
        case 5: letter.sex = text; break;
        case 6: letter.address = text; break;
        case 10: {
            // An empty line throws while a failed conversion returns; importExport turns both into
            // read.error.
            if (text.isEmpty())
                throw emptyLineError(10);
            const Result<ConvertedBirthDate> birth = convertExportBirthDate(text, today);
            if (!birth)
                return birth.failure();
            letter.birthDate = birth->birthDate;
            letter.age = birth->age;
            break;
        }
        default:
            if (state.lineNumber >= 25)
                handleSectionLine(letter, state, text);
            break;
        }
    }
    return {};
}

} // namespace

QByteArray patientExportPath(const QByteArray &workFolder, const QByteArray &patientNumber)
{
    // No separator is put after the work folder, so it must end with its own: "W/" and "123" give
    // "W/1/123" where the separator is "/".
    return workFolder + patientNumber.left(1) + dirSeparator() + patientNumber;
}

LetterRead importExport(const QByteArray &data, const Letter &base, const QDate &today, bool numberFromFirstLine)
{
    LetterRead read{base, std::nullopt};
    emptyPatientFields(read.letter);
    // Fields set before the error stay in the letter. Exceptions other than LetterError pass
    // through to the caller.
    try {
        if (const Result<void> done = readLines(read.letter, data, today, numberFromFirstLine); !done)
            read.error = done.message();
    } catch (const LetterError &e) {
        read.error = e.message();
    }
    return read;
}

ExtraExportTexts readExtraExportLines(const QByteArray &data, const ExtraExportLines &lines)
{
    ExtraExportTexts texts;
    const std::pair<int, QByteArray *> wanted[] = {{lines.kana, &texts.kana},
                                                   {lines.insurer, &texts.insurer},
                                                   {lines.symbol, &texts.symbol},
                                                   {lines.number, &texts.number},
                                                   {lines.branch, &texts.branch}};
    // Reading stops at the highest line wanted: with 4 and 12 asked for, piece 13 is never read.
    // Counting starts at 1, so a field whose line is 0 matches nothing and stays empty.
    int last = 0;
    for (const auto &[line, text] : wanted)
        last = std::max(last, line);
    PieceReader reader(data, kExportPieceSize);
    QByteArray piece;
    for (int lineNumber = 1; lineNumber <= last && reader.next(piece); ++lineNumber) {
        // The loop goes on after a match, since two fields may name the same line.
        for (const auto &[line, text] : wanted) {
            if (line == lineNumber)
                *text = piece;
        }
    }
    return texts;
}

const QList<Field> &importedFields()
{
    // These are the fields emptyPatientFields clears, and PatientNumber; a change to one list
    // needs the same change in the other.
    static const QList<Field> fields = {
        Field::PatientNumber,
        Field::PatientName,
        Field::Sex,
        Field::Age,
        Field::BirthDate,
        Field::Address,
        Field::ReferralHospital,
        Field::Department,
        Field::ReferralDoctor,
        Field::Purpose,
        Field::Diseases,
        Field::Prescriptions,
        Field::LetterBody,
        Field::Remarks,
    };
    return fields;
}

Result<ImportedExport> importExportFile(const QString &path, const Letter &base, const QDate &today,
                                        bool numberFromFirstLine, const ExtraExportLines &extraLines)
{
    const FileContent file = readWholeFile(path);
    if (!file.ok())
        return Failure(noExportMessage(), readFailureText(file.failure));
    // An import that ended early is still a success here, with its error inside the LetterRead;
    // only an unreadable file gives a Failure.
    return ImportedExport{importExport(file.bytes, base, today, numberFromFirstLine),
                          readExtraExportLines(file.bytes, extraLines)};
}

Result<ImportedExport> importByNumber(const QByteArray &patientNumber, const RunContext &state, const Letter &base,
                                      const ExtraExportLines &extraLines)
{
    // An empty number is the caller's to rule out; this function has no error of its own for it.
    Q_ASSERT(!patientNumber.isEmpty());
    // The number names a file in the work folder and nothing else.
    if (!isPlainFileName(patientNumber))
        return Failure(noExportMessage(), readFailureText(ReadFailure::Missing));
    // A program started with an export takes the number from the first line
    // of every export it reads.
    return importExportFile(nativePath(patientExportPath(state.workFolder, patientNumber)), base, state.today,
                            !state.commandLineFile.isEmpty(), extraLines);
}

QString noExportMessage()
{
    return QStringLiteral("当月診療の無いファイルです");
}

QString noPatientNumberError()
{
    return QStringLiteral("ファイル名(患者番号)が入力されていません");
}

} // namespace mirelo
