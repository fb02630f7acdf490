// The ledger as a CSV file a Japanese spreadsheet opens as it stands.

#include "ledger/LedgerColumns.h"
#include "ledger/LedgerCsv.h"

#include <gtest/gtest.h>

using namespace mirelo;

namespace {

// A comma, a quote or a line break puts the cell in quotes and doubles the quotes inside. A
// leading =, +, -, @ or tab gets an apostrophe, so that a spreadsheet takes the cell as text;
// where both apply, the apostrophe goes inside the quotes. "a=b" stays as it is because just the
// first character counts, and a null string is an empty cell.
TEST(LedgerCsv, Cells)
{
    struct Case {
        QString text;
        QByteArray cell;
    } cases[] = {
        {QStringLiteral("市立みどり中央病院"), "市立みどり中央病院"},
        {QStringLiteral("山田, 太郎"), "\"山田, 太郎\""},
        {QStringLiteral("\"特\"記"), "\"\"\"特\"\"記\""},
        {QStringLiteral("二行\n目"), "\"二行\n目\""},
        {QStringLiteral("=1+1"), "'=1+1"},
        {QStringLiteral("+81"), "'+81"},
        {QStringLiteral("-5"), "'-5"},
        {QStringLiteral("@SUM(A1)"), "'@SUM(A1)"},
        {QStringLiteral("\tTAB"), "'\tTAB"},
        {QStringLiteral("=HYPERLINK(\"x\",\"y\")"), "\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\""},
        {QStringLiteral("a=b"), "a=b"},
        {QString(), ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(csvCell(c.text), c.cell) << c.text.toStdString();
}

TEST(LedgerCsv, TheFileBytes)
{
    LedgerRow row{QStringLiteral("1001-63.mrl"), {}, false};
    LedgerEntry &e = row.entry;
    e.patientNumber = QStringLiteral("1001");
    e.patientName = QStringLiteral("見本, 太郎");
    e.letterDate = QStringLiteral("2024年6月3日");
    e.hospital = QStringLiteral("市立みどり中央病院");
    e.department = QStringLiteral("循環器内科");
    e.doctor = QStringLiteral("=cmd|' /C calc'!A0");
    e.purpose = QStringLiteral("御高診お願い致します");
    // The saves stand oldest first. The last one gives the row its time, 11:02, and the 10:01 save
    // moves to the column of earlier saves. The last save has no document, yet the row still reads
    // 電子 with the first save's file, number and version.
    e.saves = {LedgerSave{QDateTime(QDate(2024, 6, 3), QTime(10, 1)),
                          SentDocument{QStringLiteral("1001-20240603-100100.json"), QStringLiteral("ab12"), 1}},
               LedgerSave{QDateTime(QDate(2024, 6, 3), QTime(11, 2)), std::nullopt}};
    e.reply = LedgerReply{QDate(2024, 6, 20), QStringLiteral("\"入院\"")};
    // A copy, so the fields not changed below, such as the patient and the hospital, are the same
    // in both lines.
    LedgerRow paper = row;
    paper.entry.saves = {LedgerSave{QDateTime(QDate(2024, 6, 4), QTime(9, 0)), std::nullopt}};
    paper.entry.reply.reset();
    paper.entry.doctor.clear();
    paper.file = QStringLiteral("1001-64.mrl");

    // The flags go with the rows by position: true is written as 算定, false as 同月の2通目以降.
    const QByteArray csv = ledgerCsv({row, paper}, {true, false});
    const QByteArray expected =
        "\xEF\xBB\xBF"
        "保存日時,患者番号,患者氏名,日付,紹介先,診療科,医師,紹介目的,送付,電子紹介状ファイル,文書番号,版,返書,"
        "返書受領日,返書メモ,情報提供料,以前の保存,ファイル\r\n"
        "2024-06-03 11:02,1001,\"見本, 太郎\",2024年6月3日,市立みどり中央病院,循環器内科,'=cmd|' /C calc'!A0,"
        "御高診お願い致します,電子,1001-20240603-100100.json,ab12,1,受領,2024-06-20,\"\"\"入院\"\"\",算定,"
        "2024-06-03 10:01（電子 第1版）,1001-63.mrl\r\n"
        "2024-06-04 09:00,1001,\"見本, 太郎\",2024年6月3日,市立みどり中央病院,循環器内科,,"
        "御高診お願い致します,紙のみ,,,,未,,,同月の2通目以降,,1001-64.mrl\r\n";
    EXPECT_EQ(csv, expected);
    EXPECT_EQ(ledgerColumnTitles().size(), kLedgerColumnCount);
}

} // namespace
