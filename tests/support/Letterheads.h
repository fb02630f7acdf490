#pragma once
// Clinic letterheads as clinics write them, one syozai= line each: the demo
// clinic's, two lines with TEL and FAX on one, and the usual three lines
// (address, TEL, FAX) with a long address. Each prints whole, one row a line.

#include <QList>
#include <QString>
#include <QStringList>

#include <ostream>

namespace mirelo::test {

struct Letterhead {
    const char *what;
    QStringList lines;
    bool demo = false; // the lines of examples/clinic/mirelo.ini
};

inline void PrintTo(const Letterhead &l, std::ostream *os)
{
    *os << l.what;
}

inline const QList<Letterhead> &letterheads()
{
    static const QList<Letterhead> cases = {
        {"Demo",
         {QStringLiteral("〒100-0001　東京都千代田区見本町一丁目2番3号"), QStringLiteral("TEL/FAX 03-0000-0000")},
         true},
        {"TelAndFaxOnOneLine",
         {QStringLiteral("〒174-0071 東京都板橋区常盤台1-2-3"), QStringLiteral("TEL 03-0000-0000 FAX 03-0000-0001")}},
        {"AddressTelFax",
         {QStringLiteral("〒174-0071　東京都板橋区常盤台一丁目2番3号　みほんビル2階"),
          QStringLiteral("TEL 03-0000-0000"), QStringLiteral("FAX 03-0000-0001")}},
    };
    return cases;
}

// A line as pdftotext reads it back: its words run together, without the
// blanks between them.
inline QString withoutBlanks(QString line)
{
    return line.remove(u' ').remove(QChar(0x3000));
}

} // namespace mirelo::test
