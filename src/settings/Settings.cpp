#include "settings/Settings.h"

#include "letter/PieceReader.h"
#include "letter/ReadLimits.h"
#include "letter/TextFile.h"

namespace mirelo {

void loadSettings(LetterFields &fields, WindowState &state, const QString &path)
{
    if (const std::optional<QByteArray> data = readWholeFile(path))
        loadSettingsData(fields, state, *data);
}

void loadSettingsData(LetterFields &fields, WindowState &state, const QByteArray &data)
{
    // A list line past the bound is passed over like any line the reader
    // cannot use; the settings reader reports nothing.
    int listLines = 0;
    PieceReader reader(data, 126);
    QByteArray piece;
    while (reader.next(piece)) {
        // The key runs up to and including the first "=" (a byte comparison:
        // "=" is never the second byte of a two-byte character).
        const qsizetype eq = piece.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = piece.first(eq + 1);
        const QByteArray value = piece.sliced(eq + 1);
        const bool listKey =
            key == "byouin=" || key == "sinryouka=" || key == "isi=" || key == "syozai=" || key == "simei=";
        if (listKey && ++listLines > kMaxListLength)
            continue;
        if (key == "byouin=") {
            fields.appendItem(Field::ReferralHospital, value);
            fields.showItem0(Field::ReferralHospital);
        } else if (key == "sinryouka=") {
            fields.appendItem(Field::Department, value);
        } else if (key == "isi=") {
            fields.appendItem(Field::ReferralDoctor, value);
        } else if (key == "syozai=") {
            fields.appendLine(Field::ClinicAddress, value);
            fields.caretToStart(Field::ClinicAddress);
        } else if (key == "simei=") {
            fields.appendItem(Field::PhysicianName, value);
            fields.showItem0(Field::PhysicianName);
        } else if (key == "clinic=") {
            fields.setText(Field::ClinicName, value);
        } else if (key == "qmxpath=") {
            fields.setText(Field::WorkFolderDisplay, value);
            state.workFolder = value;
        }
    }
}

} // namespace mirelo
