#include "settings/Settings.h"

#include "letter/PieceReader.h"
#include "letter/ReadLimits.h"
#include "letter/TextFile.h"

namespace mirelo {
namespace {

// The keys that name a line of the export for the electronic referral
// (kanagyou=7). A value that is not a line the import passes over (the
// number alone, in ASCII digits) leaves the key without effect.
void readExtraLineKey(const QByteArray &key, const QByteArray &value, ExtraExportLines &lines)
{
    int *line = key == "kanagyou="       ? &lines.kana
                : key == "hokensyagyou=" ? &lines.insurer
                : key == "kigougyou="    ? &lines.symbol
                : key == "bangougyou="   ? &lines.number
                : key == "edabangyou="   ? &lines.branch
                                         : nullptr;
    if (!line)
        return;
    bool digits = !value.isEmpty() && value.size() <= 2;
    for (const char c : value)
        digits = digits && c >= '0' && c <= '9';
    if (digits && isPassedOverExportLine(value.toInt()))
        *line = value.toInt();
}

} // namespace

std::optional<int> replyDaysOf(const QByteArray &value)
{
    bool digits = !value.isEmpty() && value.size() <= 4;
    for (const char c : value)
        digits = digits && c >= '0' && c <= '9';
    const int days = digits ? value.toInt() : 0;
    return days >= 1 ? std::optional<int>(days) : std::nullopt;
}

Clinic readSettings(const QByteArray &data)
{
    Clinic clinic;
    clinic.lists = PickLists::builtIn();
    int listLines = 0;
    PieceReader reader(data, kSettingsPieceSize);
    QByteArray piece;
    while (reader.next(piece)) {
        // The key runs up to and including the first "=" (a byte comparison:
        // "=" is never the second byte of a two-byte character).
        const qsizetype eq = piece.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = piece.first(eq + 1);
        const QByteArray value = piece.sliced(eq + 1);
        QList<QByteArray> *list = key == "byouin="       ? &clinic.lists.referralHospitals
                                  : key == "sinryouka="  ? &clinic.lists.departments
                                  : key == "isi="        ? &clinic.lists.referralDoctors
                                  : key == "syozai="     ? &clinic.address
                                  : key == "simei="      ? &clinic.lists.physicianNames
                                  : key == "byouincode=" ? &clinic.hospitalCodes
                                  : key == "mokuteki="   ? &clinic.lists.purposes
                                                         : nullptr;
        if (list) {
            if (++listLines <= kMaxListLength)
                list->append(value);
        } else if (key == "clinic=") {
            clinic.name = value;
        } else if (key == "qmxpath=") {
            clinic.workFolder = value;
        } else if (key == "kikancode=") {
            clinic.institutionCode = value;
        } else if (key == "densipath=") {
            clinic.referralFolder = value;
        } else if (key == "hensyokigen=") {
            clinic.replyDays = replyDaysOf(value);
        } else if (key == "densipdf=") {
            // Only 0 leaves the page out: the page is what the hospital
            // reads first, so a mistyped value keeps it.
            clinic.referralPage = value.trimmed() != "0";
        } else {
            readExtraLineKey(key, value, clinic.extraLines);
        }
    }
    return clinic;
}

} // namespace mirelo
