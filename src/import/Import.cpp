#include "import/Import.h"

#include "letter/Cp932.h"
#include "letter/EraDate.h"
#include "import/ImportErrors.h"
#include "import/ImportState.h"
#include "letter/Paths.h"
#include "letter/PieceReader.h"
#include "import/SectionLines.h"
#include "letter/TextFile.h"

#include <algorithm>
#include <optional>

namespace mirelo {

namespace {

// The export is read in pieces of at most this many bytes; each is one line.
constexpr qsizetype kPieceSize = 62;

void showNoFile(Host &host)
{
    host.showMessage(QStringLiteral("当月診療の無いファイルです"));
}

// The fields an import replaces; PatientNumber, LetterDate and the clinic's
// own fields stay.
void emptyPatientFields(LetterFields &fields)
{
    for (Field f : {Field::PatientName, Field::BirthDate, Field::Address, Field::Sex, Field::Age,
                    Field::ReferralHospital, Field::Purpose, Field::Department, Field::ReferralDoctor})
        fields.setText(f, {});
    for (Field f : {Field::Diseases, Field::Prescriptions, Field::LetterBody, Field::Remarks})
        fields.clear(f);
}

// Line 1 holds the patient number after its first "\" and before its first "(".
QByteArray numberOfFirstLine(const QByteArray &text)
{
    const qsizetype backslash = cp932::indexOf(text, '\\'); // -1 when there is none
    qsizetype paren = cp932::indexOf(text, '(');
    if (paren < 0)
        paren = text.size();
    const qsizetype from = backslash + 1;
    return paren > from ? text.sliced(from, paren - from) : QByteArray();
}

} // namespace

QByteArray patientExportPath(const QByteArray &workFolder, const QByteArray &patientNumber)
{
    return workFolder + patientNumber.left(1) + dirSeparator() + patientNumber;
}

bool importPatientExport(LetterContext &ctx, const QString &path)
{
    const std::optional<QByteArray> data = readWholeFile(path);
    if (!data) {
        showNoFile(ctx.host);
        return false;
    }
    importPatientExportData(ctx, *data);
    return true;
}

void importPatientExportData(LetterContext &ctx, const QByteArray &data)
{
    LetterFields &fields = ctx.fields;
    emptyPatientFields(fields);

    ImportState state;
    PieceReader reader(data, kPieceSize);
    QByteArray text;
    while (reader.next(text)) {
        ++state.lineNumber;
        switch (state.lineNumber) {
        case 1:
            if (!ctx.state.commandLineFile.isEmpty())
                fields.setText(Field::PatientNumber, numberOfFirstLine(text));
            break;
        case 3: fields.setText(Field::PatientName, text); break;
        case 5: fields.setText(Field::Sex, text); break;
        case 6: fields.setText(Field::Address, text); break;
        case 10: {
            if (text.isEmpty())
                throw emptyLineError(10);
            const ConvertedBirthDate birth = convertExportBirthDate(text, ctx.state.today);
            if (birth.error)
                throw LetterError(*birth.error);
            fields.setText(Field::BirthDate, birth.birthDate);
            fields.setText(Field::Age, birth.age);
            break;
        }
        default:
            if (state.lineNumber >= 25)
                handleSectionLine(fields, state, text);
            break;
        }
    }
}

bool importByNumber(LetterContext &ctx)
{
    const QByteArray number = ctx.fields.text(Field::PatientNumber);
    if (number.isEmpty())
        throw noPatientNumberError();
    // The number names a file in the work folder and nothing else.
    if (!isPlainFileName(number)) {
        showNoFile(ctx.host);
        return false;
    }
    return importPatientExport(ctx, nativePath(patientExportPath(ctx.state.workFolder, number)));
}

} // namespace mirelo
