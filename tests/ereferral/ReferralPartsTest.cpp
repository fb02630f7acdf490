// The pieces the document is made of: names, kana, the destination's doctor,
// the codes, the insurance identifier, the clinic's address block, the dates
// and the section texts.

#include "ereferral/ClinicContact.h"
#include "ereferral/DocumentText.h"
#include "ereferral/PersonName.h"
#include "ereferral/ReferralCodes.h"
#include "ereferral/ReferralDates.h"
#include "support/ReferralJson.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace mirelo;
using mirelo::test::sj;

namespace {

// Reads up to the terminating zero, so the text must not contain one.
QString t(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// Blanks at the ends are dropped before the split, and a run of blanks counts as one. Later blanks
// belong to the given name, so Smith John Paul becomes Smith and John Paul. A name that is blank
// throughout has no parts, just like one without a blank.
TEST(PersonName, SplitsAtTheFirstBlankOfEitherWidth)
{
    struct Case {
        const char16_t *name;
        std::optional<NameParts> parts;
    } cases[] = {
        {u"見本　太郎", NameParts{t(u"見本"), t(u"太郎")}},
        {u"見本 太郎", NameParts{t(u"見本"), t(u"太郎")}},
        {u"　見本　　太郎　", NameParts{t(u"見本"), t(u"太郎")}},
        {u"Smith John Paul", NameParts{t(u"Smith"), t(u"John Paul")}},
        {u"見本太郎", std::nullopt},
        {u"　", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(splitName(QString::fromUtf16(c.name)), c.parts) << qPrintable(QString::fromUtf16(c.name));
}

// A half-width kana and its voicing mark are two characters that become one, as ｶ and ﾞ become ガ.
// Hiragana turns into katakana, and a full-width blank into a plain one. One kanji or Latin letter
// refuses the whole text, so no partial reading comes back.
TEST(PersonName, KanaBecomesFullWidthKatakana)
{
    struct Case {
        const char16_t *kana;
        const char16_t *katakana; // empty: refused
    } cases[] = {
        {u"ﾐﾎﾝ ﾀﾛｳ", u"ミホン タロウ"},
        {u"ｶﾞｯｺｳ ﾊﾟﾝ", u"ガッコウ パン"},
        {u"みほん　たろう", u"ミホン タロウ"},
        {u"ミホン タロー", u"ミホン タロー"},
        {u"ｳﾞｨﾙﾍﾙﾑ ﾐﾎﾝ", u"ヴィルヘルム ミホン"},
        {u"見本 タロウ", u""},
        {u"MIHON TARO", u""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fullWidthKatakana(QString::fromUtf16(c.kana)), QString::fromUtf16(c.katakana));
}

// The destination's doctor is a person only when the text names one.
TEST(PersonName, DoctorIsAPersonOnlyWhenNamed)
{
    // Courtesy words come off the end, one after another, and then the title: 田中院長先生 loses 先生 and
    // 院長 and leaves 田中. If only a role such as 担当医 is there, the result is empty. A full-width
    // blank inside a name becomes a plain one.
    struct Case {
        const char16_t *referralDoctor;
        const char16_t *person;
    } cases[] = {
        {u"主治医先生", u""},
        {u"担当医", u""},
        {u"ご担当医", u""},
        {u"御担当医　御侍史", u""},
        {u"院長先生", u""},
        {u"外来担当医 先生", u""},
        {u"先生", u""},
        {u"", u""},
        {u"鈴木　一郎 先生", u"鈴木 一郎"},
        {u"鈴木一郎先生 御侍史", u"鈴木一郎"},
        {u"鈴木 一郎 先生 御机下", u"鈴木 一郎"},
        {u"田中院長先生", u"田中"},
        {u"佐藤 花子 様", u"佐藤 花子"},
        {u"山田 太郎", u"山田 太郎"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(doctorName(QString::fromUtf16(c.referralDoctor)), QString::fromUtf16(c.person))
            << qPrintable(QString::fromUtf16(c.referralDoctor));
}

TEST(ReferralCodes, InstitutionCodeForm)
{
    // Two digits for the prefecture, one from 1 to 3, then seven more. The cases mark the limits:
    // 49 is accepted and 50 refused, and 0 and 4 are refused in third place.
    for (const char *code : {"1312345678", "0111111111", "4932222222", "1332345678"})
        EXPECT_TRUE(isInstitutionCode(QString::fromLatin1(code))) << code;
    // Surrounding blanks are not trimmed here, so callers must pass the bare code.
    for (const char *code :
         {"", "131234567", "13123456789", "5012345678", "1302345678", "1342345678", "13123456a8", " 1312345678"})
        EXPECT_FALSE(isInstitutionCode(QString::fromLatin1(code))) << code;
}

TEST(ReferralCodes, HospitalCodeLine)
{
    // A line is ten digits, a blank and a name that is not empty.
    const auto line = parseHospitalCodeLine("1319876543 " + sj(u"市立 みどり病院"));
    // Stops the test when nothing was parsed, since the next lines dereference the result.
    ASSERT_TRUE(line);
    EXPECT_EQ(line->code, u"1319876543");
    EXPECT_EQ(line->hospital, sj(u"市立 みどり病院")); // the rest of the line, blanks and all
    // In turn: no name, a blank with no name behind it, no blank before the name, nine digits, and
    // a blank in front of the code.
    for (const QByteArray &bad : {QByteArray("1319876543"), QByteArray("1319876543 "), "1319876543" + sj(u"病院"),
                                  "131987654 " + sj(u"病院"), " 1319876543 " + sj(u"病院")})
        EXPECT_FALSE(parseHospitalCodeLine(bad)) << bad.constData();
}

// Three colons are required even when symbol and branch are empty, so 06138123:12:3 is malformed.
// Six-digit insurer numbers are filled up to eight with zeros: 138123 becomes 00138123. Symbol and
// number keep the width they were typed in but may not mix widths, while the insurer number and
// the branch are brought to half width.
TEST(ReferralCodes, InsuranceMemberIdentifier)
{
    struct Case {
        const char16_t *value;
        const char16_t *id; // empty: malformed
    } cases[] = {
        {u"06138123:１２３:４５６７:01", u"06138123:１２３:４５６７:01"},
        {u"138123::12345:", u"00138123::12345:"},               // six digits padded, no 記号, no 枝番
        {u"０６１３８１２３:ab:12:０５", u"06138123:ab:12:05"}, // full-width digits in the insurer number and 枝番
        {u" 39123456:あいう:１８７:05 ", u"39123456:あいう:１８７:05"},
        {u"ｱｲｳ", u""},
        {u"1381234:1:2:", u""},
        {u"0613812:1:2:", u""},
        {u"06138123:1 2:3:", u""},
        {u"06138123:1　2:3:", u""},
        {u"06138123::3:1", u""},
        {u"06138123::3:1a", u""},
        {u"06138123:12:3", u""},
        {u"06138123::１2:", u""},
        {u"06138123:12::", u""},
        {u"06138123:1^2:3:", u""},
        {u"06138123:1:2:3:4", u""},
    };
    // A refused value comes back as nullopt and is turned into an empty string here, to match the
    // empty id in the table.
    for (const Case &c : cases)
        EXPECT_EQ(insuranceMemberId(QString::fromUtf16(c.value)).value_or(QString()), QString::fromUtf16(c.id))
            << qPrintable(QString::fromUtf16(c.value));
}

// One row can give several telecoms: TEL/FAX lists the same number twice, once as phone and once
// as fax. Full-width digits and hyphens become plain ones. Rows without a telephone mark are
// joined with a blank, so 受付 9時から stays in the address although it contains a digit.
TEST(ClinicContact, TelephoneRowsGiveTelecomsTheOthersTheAddress)
{
    struct Case {
        QList<const char16_t *> rows;
        ClinicContact contact;
    } cases[] = {
        {{u"〒100-0001　東京都千代田区見本町一丁目2番3号", u"TEL/FAX 03-0000-0000"},
         {t(u"東京都千代田区見本町一丁目2番3号"),
          t(u"100-0001"),
          {{t(u"phone"), t(u"03-0000-0000")}, {t(u"fax"), t(u"03-0000-0000")}}}},
        {{u"東京都千代田区見本町1-2", u"見本ビル2階", u"TEL 03-1111-1111 FAX 03-1111-1112"},
         {t(u"東京都千代田区見本町1-2 見本ビル2階"),
          {},
          {{t(u"phone"), t(u"03-1111-1111")}, {t(u"fax"), t(u"03-1111-1112")}}}},
        {{u"電話：０３－２２２２－２２２２", u"ＦＡＸ （03）2222-2223", u"℡ 0120-00-0000", u"Tel. 03-3333-3333",
          u"ファックス 03-4444-4444"},
         {{},
          {},
          {{t(u"phone"), t(u"03-2222-2222")},
           {t(u"fax"), t(u"(03)2222-2223")},
           {t(u"phone"), t(u"0120-00-0000")},
           {t(u"phone"), t(u"03-3333-3333")},
           {t(u"fax"), t(u"03-4444-4444")}}}},
        {{u"東京都千代田区見本町1-2", u"受付 9時から"}, {t(u"東京都千代田区見本町1-2 受付 9時から"), {}, {}}},
        {{}, {}},
    };
    for (const Case &c : cases) {
        QList<QByteArray> rows;
        for (const char16_t *row : c.rows)
            rows += sj(row);
        EXPECT_EQ(clinicContact(rows), c.contact) << qPrintable(clinicContact(rows).addressText);
    }
}

// Blanks around the numbers and full-width digits are accepted, but the year needs four digits and
// no era. The day must exist in the calendar: 2023 has no February 29.
TEST(ReferralDates, LetterDate)
{
    EXPECT_EQ(parseLetterDate(sj(u"2010年2月22日")), QDate(2010, 2, 22));
    EXPECT_EQ(parseLetterDate(sj(u"２０２４年６月３日")), QDate(2024, 6, 3));
    EXPECT_EQ(parseLetterDate(sj(u" 2024年 6月 3日 ")), QDate(2024, 6, 3));
    for (const char16_t *bad : {u"", u"2024/6/3", u"令和6年6月3日", u"2024年13月1日", u"2023年2月29日", u"24年6月3日"})
        EXPECT_EQ(parseLetterDate(sj(bad)), std::nullopt) << qPrintable(QString::fromUtf16(bad));
}

// The cases sit on the first and last days of the eras, where an offset wrong by one would show:
// 昭和 adds 1925, so year 64 is 1989. Extra zeros, as in 012日, are read as plain numbers.
TEST(ReferralDates, BirthDateInEveryEra)
{
    struct Case {
        const char16_t *birthDate;
        QDate date;
    } cases[] = {
        {u"明治6年1月1日", {1873, 1, 1}},     {u"明治45年7月29日", {1912, 7, 29}},
        {u"大正1年7月30日", {1912, 7, 30}},   {u"大正15年12月24日", {1926, 12, 24}},
        {u"昭和1年12月25日", {1926, 12, 25}}, {u"昭和64年1月7日", {1989, 1, 7}},
        {u"平成1年1月8日", {1989, 1, 8}},     {u"平成31年4月30日", {2019, 4, 30}},
        {u"令和1年5月1日", {2019, 5, 1}},     {u"令和6年6月3日", {2024, 6, 3}},
        {u"平成4年2月29日", {1992, 2, 29}},   {u"昭和63年05月012日", {1988, 5, 12}},
    };
    for (const Case &c : cases) {
        // The letter's date is the upper limit, and 令和6年6月3日 falls exactly on it: a birth on the
        // day of the letter is accepted.
        const BirthDateReading r = readBirthDate(sj(c.birthDate), QDate(2024, 6, 3));
        EXPECT_EQ(r.problem, std::nullopt) << qPrintable(QString::fromUtf16(c.birthDate));
        EXPECT_EQ(r.date, c.date);
    }
    // 平成5年 is 1993, which is no leap year, unlike 平成4年 above.
    EXPECT_EQ(readBirthDate(sj(u"平成5年2月29日"), {}).problem, ReferralProblemKind::BirthDateUnreadable);
    EXPECT_EQ(readBirthDate(sj(u"令和9年1月1日"), {}).problem, std::nullopt); // no letter date to compare with
}

// The section text is XHTML: the letter's <, >, & and quotes are text, never
// markup; a byte that stands for no character and a control character keep
// the text well-formed.
TEST(DocumentText, SectionTextIsWellFormedXhtml)
{
    // Each control character, the tab included, becomes one blank, so three of them and the real
    // blank give the four before tab. The length 4 is passed with the last bytes, and a pair that
    // stands for no character gives one replacement character per byte.
    const QStringList lines{documentText("a<b>&c\"d'e"), documentText("\x01\x1F\x7F tab\there"),
                            documentText(QByteArray("\x85\x40x\xFD", 4))};
    const QString div = sectionDiv(lines);
    EXPECT_TRUE(test::isWellFormedDiv(div));
    // Reading the div back must return the original characters, which shows that the markup signs
    // were escaped and not dropped.
    EXPECT_EQ(test::divLines(div), (QStringList{t(u"a<b>&c\"d'e"), t(u"    tab here"), t(u"\uFFFD\uFFFDx\uFFFD")}));
    // Each inner list becomes a paragraph, and the lines within it are parted by a break.
    EXPECT_EQ(sectionDiv(QList<QStringList>{{t(u"a"), t(u"b")}, {t(u"c")}}),
              t(u"<div xmlns=\"http://www.w3.org/1999/xhtml\"><p>a<br/>b</p><p>c</p></div>"));
}

} // namespace
