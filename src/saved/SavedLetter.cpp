#include "saved/SavedLetter.h"

#include "letter/EraDate.h"
#include "letter/Names.h"
#include "letter/Paths.h"
#include "letter/PieceReader.h"
#include "letter/ReadLimits.h"
#include "saved/SaveFolder.h"

#include <algorithm>
#include <array>

namespace mirelo {

namespace {

// Lines 1 to 12, in the order the writer puts them.
constexpr std::array<Field, 12> kHeader{
    Field::PatientNumber, Field::PatientName,      Field::Sex,        Field::BirthDate,
    Field::Address,       Field::ReferralHospital, Field::Department, Field::ReferralDoctor,
    Field::LetterDate,    Field::Purpose,          Field::ClinicName, Field::PhysicianName,
};

// The five sections after the header, in the writer's order. A marker line
// opens its own section and closes only the one the writer puts just before it.
struct Section {
    const char *marker;
    Field field;
};
constexpr std::array<Section, 5> kSections{{
    {"diag:", Field::Diseases},
    {"syoho:", Field::Prescriptions},
    {"bun:", Field::LetterBody},
    {"biko:", Field::Remarks},
    {"syozai:", Field::ClinicAddress},
}};

// Every LF as CR LF, in one pass: QByteArray::replace() moves the rest of the
// text once per few thousand replacements, which grows with the square of a
// long letter's length.
QByteArray withCrLf(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size() + text.count('\n'));
    qsizetype from = 0;
    for (qsizetype lf; (lf = text.indexOf('\n', from)) >= 0; from = lf + 1) {
        out.append(text.constData() + from, lf - from);
        out.append("\r\n", 2);
    }
    out.append(text.constData() + from, text.size() - from);
    return out;
}

// A list of the letter would pass kMaxListLength at line `lineNumber`.
QString tooManyLinesError(int lineNumber)
{
    return QStringLiteral("保存ファイルの%1行目で行数が上限を超えました").arg(lineNumber);
}

} // namespace

QByteArray saveFolderPath(const QByteArray &workFolder)
{
    return workFolder + savedLettersFolderName();
}

bool isSectionMarker(const QByteArray &line)
{
    return std::any_of(kSections.begin(), kSections.end(), [&](const Section &s) { return line == s.marker; });
}

QByteArray savedLetterPath(const QByteArray &workFolder, const QByteArray &patientNumber, int month, int day)
{
    return saveFolderPath(workFolder) + dirSeparator() + fileNameOfNumber(patientNumber) + '-'
           + QByteArray::number(month) + QByteArray::number(day) + '.' + savedLetterExtension().toLatin1();
}

QByteArray writeSavedLetter(const Letter &letter)
{
    QByteArray out;
    auto put = [&out](const QByteArray &line) {
        out += line;
        out += '\n';
    };
    for (Field f : kHeader)
        put(letter.text(f));
    for (const Section &s : kSections) {
        put(s.marker);
        // Only the texts: the Unprinted marks are never saved.
        if (kindOf(s.field) == FieldKind::CheckedList) {
            for (const Entry &e : letter.entries(s.field))
                put(e.text);
        } else {
            for (const QByteArray &row : letter.rows(s.field))
                put(row);
        }
    }
    // The file is written in text mode: every line end, and any LF a text
    // might hold, goes out as CR LF.
    return withCrLf(out);
}

LetterRead readSavedLetter(const QByteArray &data, const QDate &today)
{
    LetterRead read;
    Letter &letter = read.letter;
    PieceReader reader(data, kSavedLetterPieceSize);
    std::array<int, kSections.size()> counters{};
    QByteArray line;
    for (int number = 1; reader.next(line); ++number) {
        if (number <= int(kHeader.size())) {
            const Field f = kHeader[number - 1];
            letter.text(f) = line;
            if (f == Field::BirthDate) {
                // A letter typed by hand has no birth date the era reader
                // accepts; its Age stays empty and the rest is still read.
                if (const std::optional<BirthDate> b = parseDisplayedBirthDate(line))
                    letter.age = ageText(today, b->year, b->month, b->day);
            }
            continue;
        }

        bool isMarker = false;
        for (size_t i = 0; i < kSections.size(); ++i) {
            if (line == kSections[i].marker) {
                ++counters[i];
                if (i > 0)
                    counters[i - 1] = 0;
                isMarker = true;
                break;
            }
        }
        if (isMarker)
            continue;

        for (size_t i = 0; i < kSections.size(); ++i) {
            if (counters[i] == 0)
                continue;
            const Field f = kSections[i].field;
            const bool isList = kindOf(f) == FieldKind::CheckedList;
            if ((isList ? letter.entries(f).size() : letter.rows(f).size()) >= kMaxListLength) {
                read.error = tooManyLinesError(number);
                return read;
            }
            if (isList)
                letter.entries(f).append(Entry{line, false});
            else
                letter.rows(f).append(line);
            break;
        }
    }
    return read;
}

} // namespace mirelo
