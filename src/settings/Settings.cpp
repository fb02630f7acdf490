#include "settings/Settings.h"

#include "letter/PieceReader.h"
#include "letter/ReadLimits.h"
#include "letter/TextFile.h"

namespace mirelo {
namespace {

// A line is read in pieces of at most this many bytes; each piece is a line.
constexpr qsizetype kPieceSize = 126;

} // namespace

Clinic readSettings(const QByteArray &data)
{
    Clinic clinic;
    clinic.lists = PickLists::builtIn();
    int listLines = 0;
    PieceReader reader(data, kPieceSize);
    QByteArray piece;
    while (reader.next(piece)) {
        // The key runs up to and including the first "=" (a byte comparison:
        // "=" is never the second byte of a two-byte character).
        const qsizetype eq = piece.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = piece.first(eq + 1);
        const QByteArray value = piece.sliced(eq + 1);
        QList<QByteArray> *list = key == "byouin="      ? &clinic.lists.referralHospitals
                                  : key == "sinryouka=" ? &clinic.lists.departments
                                  : key == "isi="       ? &clinic.lists.referralDoctors
                                  : key == "syozai="    ? &clinic.address
                                  : key == "simei="     ? &clinic.lists.physicianNames
                                  : key == "byouincode=" ? &clinic.hospitalCodes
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
        }
    }
    return clinic;
}

Clinic loadSettings(const QString &path)
{
    return readSettings(readWholeFile(path).bytes);
}

} // namespace mirelo
