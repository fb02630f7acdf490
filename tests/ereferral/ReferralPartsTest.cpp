// The pieces the document is made of: names, kana, the destination's doctor,
// the codes, the insurance identifier, the clinic's address block, the dates
// and the section texts.

#include "ereferral/ClinicContact.h"
#include "ereferral/DocumentText.h"
#include "ereferral/PersonName.h"
#include "ereferral/ReferralCodes.h"
#include "ereferral/ReferralData.h"
#include "ereferral/ReferralDates.h"
#include "support/ReferralJson.h"
#include "support/ReferralTestData.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace mirelo;
using mirelo::test::sj;

namespace {

// With no length passed, the conversion stops at the terminating zero, so a text with an embedded
// zero character would be cut there.
QString t(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// Blanks at either end are dropped and a run of blanks counts as one separator. Later blanks stay
// in the given name, so "Smith John Paul" gives "Smith" and "John Paul". A name without a blank
// yields no parts, because nothing marks where the family name ends.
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
    // EXPECT lets the remaining rows run after a mismatch, and the streamed name tells which row
    // failed.
    for (const Case &c : cases)
        EXPECT_EQ(splitName(QString::fromUtf16(c.name)), c.parts) << qPrintable(QString::fromUtf16(c.name));
}

// A half-width voiced sound is two characters, the kana and its mark, and must come out as one: ｶﾞ
// becomes ガ and ｳﾞ becomes ヴ. Hiragana turns into katakana, and a full-width blank into an ASCII
// one. A single kanji or Latin letter refuses the whole text; nothing is converted in part.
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
    // A refusal comes back as an empty string, and QString treats null and empty as equal, so the
    // u"" rows match either.
    for (const Case &c : cases)
        EXPECT_EQ(fullWidthKatakana(QString::fromUtf16(c.kana)), QString::fromUtf16(c.katakana));
}

// The destination's doctor is a person only when the text names one; a
// department or title before the name is no part of it.
TEST(PersonName, DoctorIsAPersonOnlyWhenNamed)
{
    // Rows to compare when changing the rules: 院長 alone is a title and gives no doctor, while
    // 田中院長先生 gives 田中. A department is cut off even without a blank, as in 循環器内科佐藤先生. 鈴木一郎先生 has
    // no blank inside the name, so all of it lands in the family name. 仁科 must survive although it
    // ends like a department.
    struct Case {
        const char16_t *referralDoctor;
        const char16_t *family; // empty: no doctor
        const char16_t *given;
    } cases[] = {
        {u"主治医先生", u"", u""},
        {u"担当医", u"", u""},
        {u"ご担当医", u"", u""},
        {u"御担当医　御侍史", u"", u""},
        {u"院長先生", u"", u""},
        {u"外来担当医 先生", u"", u""},
        {u"先生", u"", u""},
        {u"", u"", u""},
        {u"院長", u"", u""},
        {u"外科部長", u"", u""},
        {u"循環器内科　部長", u"", u""},
        {u"循環器内科部長先生", u"", u""},
        {u"整形外科 医長 御侍史", u"", u""},
        {u"鈴木　一郎 先生", u"鈴木", u"一郎"},
        {u"鈴木一郎先生 御侍史", u"鈴木一郎", u""},
        {u"鈴木 一郎 先生 御机下", u"鈴木", u"一郎"},
        {u"田中院長先生", u"田中", u""},
        {u"佐藤 花子 様", u"佐藤", u"花子"},
        {u"山田 太郎", u"山田", u"太郎"},
        {u"循環器内科　佐藤先生", u"佐藤", u""},
        {u"循環器内科佐藤先生", u"佐藤", u""},
        {u"消化器内科 部長 高橋 誠 先生", u"高橋", u"誠"},
        {u"院長 渡辺 先生", u"渡辺", u""},
        {u"脳神経外科部長　伊藤先生", u"伊藤", u""},
        {u"仁科 太郎 先生", u"仁科", u"太郎"}, // a family name ending in 科
    };
    for (const Case &c : cases) {
        const auto doctor = doctorName(t(c.referralDoctor));
        // The family name's first character is the terminating zero for u"", which selects
        // nullopt. The explicit std::optional is needed because NameParts and nullopt have no
        // common type for the conditional.
        const std::optional<NameParts> expected =
            *c.family ? std::optional(NameParts{t(c.family), t(c.given)}) : std::nullopt;
        EXPECT_EQ(doctor, expected) << qPrintable(t(c.referralDoctor));
    }
}

// Every usual mark of a suspected disease, before or after the name.
TEST(ReferralData, SuspectedDiseases)
{
    // Each of these names contains 疑, whatever stands around it: brackets of either width, a
    // blank, or further words such as 再発. The last row has s/o as well as 疑, so it does not show
    // that s/o alone would count.
    for (const char16_t *name :
         {u"胃潰瘍疑い", u"胃潰瘍の疑い", u"胃潰瘍疑", u"胃潰瘍(疑)", u"胃潰瘍（疑）", u"疑い 胃潰瘍", u"胃潰瘍疑い例",
          u"（疑）胃潰瘍", u"胃潰瘍(疑い,再発)", u"#胃潰瘍 s/o 疑"})
        EXPECT_TRUE(isSuspected(t(name))) << qPrintable(t(name));
    // A qualifier after a blank, as in 糖尿病 2型, must not be taken for a mark of suspicion.
    for (const char16_t *name : {u"胃潰瘍", u"高血圧症", u"糖尿病 2型"})
        EXPECT_FALSE(isSuspected(t(name))) << qPrintable(t(name));
}

// A code is exactly ten ASCII digits. Besides the prefecture number, the third digit matters: 1
// and 3 are accepted here, 0 and 4 are refused below.
TEST(ReferralCodes, InstitutionCodeForm)
{
    // The prefecture number is 01 to 47.
    for (const char *code : {"1312345678", "0111111111", "4732222222", "1332345678", "4712345678"})
        EXPECT_TRUE(isInstitutionCode(QString::fromLatin1(code))) << code;
    // The refused rows cover the wrong length (none, nine and eleven characters), prefecture
    // numbers 00, 48, 49 and 50, the third digits 0 and 4, a letter among the digits, and a
    // leading blank, which is not trimmed.
    for (const char *code : {"", "131234567", "13123456789", "5012345678", "1302345678", "1342345678", "13123456a8",
                             " 1312345678", "0012345678", "4812345678", "4932222222"})
        EXPECT_FALSE(isInstitutionCode(QString::fromLatin1(code))) << code;
}

// The line is a ten-digit code, a blank and the hospital's name. The name is compared with sj()
// bytes, so the parser hands it on undecoded, while the code is already text.
TEST(ReferralCodes, HospitalCodeLine)
{
    const auto line = parseHospitalCodeLine("1319876543 " + sj(u"市立 みどり病院"));
    // ASSERT, because the next lines dereference the optional.
    ASSERT_TRUE(line);
    EXPECT_EQ(line->code, u"1319876543");
    EXPECT_EQ(line->hospital, sj(u"市立 みどり病院")); // the rest of the line, blanks and all
    // In order: no blank and no name, a blank but no name, a name without the separating blank, a
    // code of nine digits, and a blank before the code.
    for (const QByteArray &bad : {QByteArray("1319876543"), QByteArray("1319876543 "), "1319876543" + sj(u"病院"),
                                  "131987654 " + sj(u"病院"), " 1319876543 " + sj(u"病院")})
        EXPECT_FALSE(parseHospitalCodeLine(bad)) << bad.constData();
}

// The value has four parts and exactly three colons: insurer number, 記号, number and 枝番. The
// insurer number has eight digits, or six that are padded, so 138123 becomes 00138123; seven are
// refused. 記号 and 枝番 may be empty, the number may not. A 枝番 needs two digits. 記号 and number keep
// the width they were entered in, but １2, which mixes widths, is refused, as are inner blanks and
// ^. Blanks around the whole value are trimmed.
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
    // value_or turns a refusal into an empty string, so the malformed rows can be written as u""
    // in the table.
    for (const Case &c : cases)
        EXPECT_EQ(insuranceMemberId(QString::fromUtf16(c.value)).value_or(QString()), QString::fromUtf16(c.id))
            << qPrintable(QString::fromUtf16(c.value));
}

// TEL/FAX before one number gives two telecoms with that number, and one row may hold a phone and
// a fax number. Telecoms keep the order of the rows, and full-width digits, hyphens, brackets and
// letters become ASCII. Rows without a recognised label are joined by a blank into the address,
// even 受付 9時から with its digit.
TEST(ClinicContact, TelephoneRowsGiveTelecomsTheOthersTheAddress)
{
    // The braces fill the contact by position: address text, postal code, telecoms. The 〒 code
    // moves to its own field and leaves the address text.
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
        {{u"東京都千代田区見本町1-2", u"E-mail: info@mihon-clinic.jp", u"URL https://www.mihon-clinic.jp/",
          u"ＨＰ：ｗｗｗ．ｍｉｈｏｎ．ｊｐ", u"メール　ｕｋｅｔｓｕｋｅ＠ｍｉｈｏｎ．ｊｐ"},
         {t(u"東京都千代田区見本町1-2"),
          {},
          {{t(u"email"), t(u"info@mihon-clinic.jp")},
           {t(u"url"), t(u"https://www.mihon-clinic.jp/")},
           {t(u"url"), t(u"www.mihon.jp")},
           {t(u"email"), t(u"uketsuke@mihon.jp")}}}},
        {{}, {}},
    };
    for (const Case &c : cases) {
        QStringList rows;
        for (const char16_t *row : c.rows)
            rows += t(row);
        EXPECT_EQ(clinicContact(rows), c.contact) << qPrintable(clinicContact(rows).addressText);
    }
}

// The letter date and the birth date are read by one rule: Western or era
// form, 元年, the one-letter era forms, digits of either width.
TEST(ReferralDates, EveryFormAClinicWrites)
{
    using K = ReferralProblemKind;
    // An era year counts from 1, so 令和8 is 2018 + 8 = 2026 and 昭和63 is 1925 + 63 = 1988. The rows
    // sit on both sides of era changes: 平成31年4月30日 is read, the next day is outside the era. 明治
    // begins at year 6, 1873, when Japan took up the Gregorian calendar. A day that does not exist
    // is unreadable instead: 平成5 is 1993, no leap year. A short year without an era has its own
    // problem for a birth date only.
    struct Case {
        const char16_t *text;
        QDate date;
        std::optional<K> letterProblem; // the same text as a letter date
        std::optional<K> birthProblem;  // and as a birth date
    } cases[] = {
        {u"2010年2月22日", {2010, 2, 22}, {}, {}},
        {u"２０２４年６月３日", {2024, 6, 3}, {}, {}},
        {u" 2024年 6月 3日 ", {2024, 6, 3}, {}, {}},
        {u"2024/6/3", {2024, 6, 3}, {}, {}},
        {u"2024-06-03", {2024, 6, 3}, {}, {}},
        {u"令和8年12月16日", {2026, 12, 16}, {}, {}},
        {u"令和８年１２月１６日", {2026, 12, 16}, {}, {}},
        {u"令和元年5月1日", {2019, 5, 1}, {}, {}},
        {u"令和元年５月１日", {2019, 5, 1}, {}, {}},
        {u"平成元年1月8日", {1989, 1, 8}, {}, {}},
        {u"R8.12.16", {2026, 12, 16}, {}, {}},
        {u"r8/12/16", {2026, 12, 16}, {}, {}},
        {u"Ｒ８．１２．１６", {2026, 12, 16}, {}, {}},
        {u"S63.5.12", {1988, 5, 12}, {}, {}},
        {u"H31-4-30", {2019, 4, 30}, {}, {}},
        {u"明治6年1月1日", {1873, 1, 1}, {}, {}},
        {u"明治45年7月29日", {1912, 7, 29}, {}, {}},
        {u"大正1年7月30日", {1912, 7, 30}, {}, {}},
        {u"大正15年12月24日", {1926, 12, 24}, {}, {}},
        {u"昭和1年12月25日", {1926, 12, 25}, {}, {}},
        {u"昭和64年1月7日", {1989, 1, 7}, {}, {}},
        {u"平成1年1月8日", {1989, 1, 8}, {}, {}},
        {u"平成31年4月30日", {2019, 4, 30}, {}, {}},
        {u"令和1年5月1日", {2019, 5, 1}, {}, {}},
        {u"平成4年2月29日", {1992, 2, 29}, {}, {}},
        {u"昭和63年05月012日", {1988, 5, 12}, {}, {}},
        {u"平成31年5月1日", {}, K::LetterDateOutsideEra, K::BirthDateOutsideEra},
        {u"令和1年4月30日", {}, K::LetterDateOutsideEra, K::BirthDateOutsideEra},
        {u"明治5年12月31日", {}, K::LetterDateOutsideEra, K::BirthDateOutsideEra},
        {u"63年5月12日", {}, K::LetterDateUnreadable, K::BirthDateWithoutEra},
        {u"24年6月3日", {}, K::LetterDateUnreadable, K::BirthDateWithoutEra},
        {u"平成5年2月29日", {}, K::LetterDateUnreadable, K::BirthDateUnreadable},
        {u"2024年13月1日", {}, K::LetterDateUnreadable, K::BirthDateUnreadable},
        {u"2023年2月29日", {}, K::LetterDateUnreadable, K::BirthDateUnreadable},
        {u"2024/6-3", {}, K::LetterDateUnreadable, K::BirthDateUnreadable},
        {u"X8.12.16", {}, K::LetterDateUnreadable, K::BirthDateUnreadable},
        {u"元年5月1日", {}, K::LetterDateUnreadable, K::BirthDateUnreadable},
        {u"令和0年5月1日", {}, K::LetterDateOutsideEra, K::BirthDateOutsideEra},
        {u"令和2024年6月3日", {}, K::LetterDateUnreadable, K::BirthDateUnreadable},
        {u"R100.1.1", {}, K::LetterDateUnreadable, K::BirthDateUnreadable},
        {u"", {}, K::LetterDateUnreadable, K::BirthDateUnreadable},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        // A reading with a problem carries a null date, so one comparison checks both the date and
        // the problem.
        EXPECT_EQ(readLetterDate(text), (DateReading{c.letterProblem ? QDate() : c.date, c.letterProblem}))
            << qPrintable(text);
        EXPECT_EQ(readBirthDate(text), (DateReading{c.birthProblem ? QDate() : c.date, c.birthProblem}))
            << qPrintable(text);
    }
    // With a letter date given, a birth one day later is a problem, while a birth on the same day
    // is accepted.
    EXPECT_EQ(readBirthDate(t(u"令和6年6月4日"), QDate(2024, 6, 3)).problem, K::BirthDateAfterLetterDate);
    EXPECT_EQ(readBirthDate(t(u"令和6年6月3日"), QDate(2024, 6, 3)).date, QDate(2024, 6, 3));
    // Without a letter date there is nothing to compare with, so this date in 2027 raises no
    // problem.
    EXPECT_EQ(readBirthDate(t(u"令和9年1月1日"), std::nullopt).problem, std::nullopt);
}

// The section text is XHTML: the letter's <, >, & and quotes are text, never
// markup; a byte that stands for no character and a control character keep
// the text well-formed.
TEST(DocumentText, SectionTextIsWellFormedXhtml)
{
    // Control characters, the tab among them, each become one blank: three of them and the blank
    // already there make the four before "tab". The pair 85 40 stands for no character and gives
    // two replacement characters, one for each byte, and the lone FD gives one.
    const QStringList lines{documentText("a<b>&c\"d'e"), documentText("\x01\x1F\x7F tab\there"),
                            documentText(QByteArray("\x85\x40x\xFD", 4))};
    const QString div = sectionDiv(lines);
    EXPECT_TRUE(test::isWellFormedDiv(div));
    // Reading the lines back out of the parsed div shows that the escaping loses nothing: the
    // markup characters return as they were entered.
    EXPECT_EQ(test::divLines(div), (QStringList{t(u"a<b>&c\"d'e"), t(u"    tab here"), t(u"\uFFFD\uFFFDx\uFFFD")}));
    // Given a list of lists, each inner list becomes a paragraph, with its lines parted by <br/>.
    EXPECT_EQ(sectionDiv(QList<QStringList>{{t(u"a"), t(u"b")}, {t(u"c")}}),
              t(u"<div xmlns=\"http://www.w3.org/1999/xhtml\"><p>a<br/>b</p><p>c</p></div>"));
}

// The letter is decoded once: half-width katakana become full-width in every
// text, the rest stays as entered, and what no document may carry is named
// with its field; ticked entries, which are not sent, are not looked at.
TEST(LetterTexts, DecodedOnceForTheDocument)
{
    Letter letter;
    letter.patientName = sj(u"ﾐﾎﾝ　ﾀﾛｳ");
    letter.address = sj(u"東京都千代田区１－２ ｶﾞｰﾃﾞﾝ101");
    letter.prescriptions = {Entry{sj(u"ｱﾑﾛｼﾞﾋﾟﾝ錠5mg 1錠")}, Entry{sj(u" 分1朝食後")}};
    // F040 is the first user-defined character of the Shift_JIS range and decodes to U+E000. The
    // second entry is ticked, so its F041 must not appear among the unsendable characters.
    letter.diseases = {Entry{"\xF0\x40" + sj(u"病")}, Entry{"\xF0\x41", true}};
    // F9FC is the last user-defined character: ten lead bytes with 188 trail bytes each make 1880
    // places, so it decodes to U+E000 + 1879 = U+E757.
    letter.remarks = {QByteArray("ab\x85\x40\xFD", 5), sj(u"ﾃｽﾄ") + "\xF9\xFC"};
    const LetterTexts texts = decodeLetter(letter);
    EXPECT_EQ(texts.patientName, t(u"ミホン　タロウ"));
    EXPECT_EQ(texts.address, t(u"東京都千代田区１－２ ガーデン101"));
    EXPECT_EQ(texts.prescriptions[0].text, t(u"アムロジピン錠5mg 1錠"));
    EXPECT_EQ(texts.prescriptions[1].text, t(u" 分1朝食後"));
    // Adjacent bytes without a character are named together, in braces and with no character
    // beside them. A user-defined character is named by its code and the private-use character it
    // decoded to.
    EXPECT_EQ(texts.unsendable, (QList<UnsendableCharacter>{{Field::Diseases, {t(u"F040"), t(u"\uE000")}},
                                                            {Field::Remarks, {t(u"{8540FD}"), {}}},
                                                            {Field::Remarks, {t(u"F9FC"), t(u"\uE757")}}}));

    // A form given for a user-defined character stands for it in every text.
    letter.patientName = "\xF0\x40" + sj(u"　太郎");
    // The form for F040 is applied in the name and the disease, and its entry disappears from the
    // list. The form for {8540FD} has no effect, since those bytes decoded to no character of
    // their own. F9FC was given no form and stays listed.
    const LetterTexts mended =
        withCharacterForms(decodeLetter(letter), {{t(u"F040"), t(u"髙")}, {t(u"{8540FD}"), t(u"x")}});
    EXPECT_EQ(mended.patientName, t(u"髙　太郎"));
    EXPECT_EQ(mended.diseases[0].text, t(u"髙病"));
    EXPECT_EQ(mended.unsendable, (QList<UnsendableCharacter>{{Field::Remarks, {t(u"{8540FD}"), {}}},
                                                             {Field::Remarks, {t(u"F9FC"), t(u"\uE757")}}}));
    // An empty result means the form is acceptable; otherwise the text is the message to show.
    EXPECT_EQ(characterFormProblem(t(u"")), t(u"電子紹介状での書き方を入力してください"));
    EXPECT_EQ(characterFormProblem(t(u"\uE000")), t(u"外字と制御文字は入れられません"));
    EXPECT_EQ(characterFormProblem(t(u"髙")), QString());
}

// The second stage: the referral's data read from the decoded letter, each
// datum in the form the document writes it, before any JSON.
TEST(ReferralData, EachDatumInTheFormTheDocumentWritesIt)
{
    Letter letter = test::referralLetter();
    letter.referralDoctor = sj(u"循環器内科　佐藤先生");
    letter.letterDate = sj(u"令和６年６月３日");
    letter.birthDate = sj(u"令和元年5月1日");
    letter.address = sj(u"東京都三宅島三宅村阿古497 〒100-1211");
    // An entry that begins with a blank continues the one before it. The ticked drug therefore
    // takes its unticked dosage line " 分1朝食後" with it, and the last entry, blank alone, is
    // dropped.
    letter.prescriptions = {Entry{sj(u"ｱﾑﾛｼﾞﾋﾟﾝ錠5mg 1錠"), true}, Entry{sj(u" 分1朝食後")},
                            Entry{sj(u"ﾚﾊﾞﾐﾋﾟﾄﾞ錠100mg 3錠")}, Entry{sj(u" 分3毎食後 ")}, Entry{sj(u" ")}};
    letter.clinicAddress += sj(u"info@mihon-clinic.jp");
    ReferralInput input = test::referralInput();
    // The second member lists what did not fit on the page; it comes back at the end of the
    // remarks.
    input.page = PagePdf{"%PDF-", {t(u"紹介文面：2行")}};
    const CheckedReferral checked = checkReferral(letter, test::referralClinic(), input);
    // Stopping here matters because last() below must not be called on an empty telecom list.
    ASSERT_EQ(checked.problems, QList<ReferralProblem>());
    const ReferralData &d = checked.data;
    EXPECT_EQ(d.letterDate, QDate(2024, 6, 3));
    EXPECT_EQ(d.birthDate, QDate(2019, 5, 1));
    EXPECT_EQ(d.patientName, (NameParts{t(u"見本"), t(u"太郎")}));
    EXPECT_EQ(d.addressText, t(u"東京都三宅島三宅村阿古497"));
    EXPECT_EQ(d.postalCode, t(u"100-1211"));
    // The island name 三宅島 between prefecture and village belongs to neither part.
    EXPECT_EQ(d.addressParts, (AddressParts{t(u"東京都"), t(u"三宅村")}));
    EXPECT_EQ(d.doctor, (NameParts{t(u"佐藤"), {}}));
    // The addressee's line keeps the department and title as entered, although the doctor's name
    // above was cut down to 佐藤.
    EXPECT_EQ(d.toLines, (QStringList{t(u"市立みどり中央病院"), t(u"循環器内科"), t(u"循環器内科　佐藤先生")}));
    EXPECT_EQ(d.fromLines, (QStringList{t(u"みほん内科クリニック"), t(u"〒100-0001　東京都千代田区見本町一丁目2番3号"),
                                        t(u"TEL/FAX 03-0000-0000"), t(u"info@mihon-clinic.jp"), t(u"見本 一郎")}));
    EXPECT_EQ(d.clinicContact.telecoms.last(), (Telecom{t(u"email"), t(u"info@mihon-clinic.jp")}));
    // The mark of suspicion sets the flag but stays in the disease's name.
    EXPECT_EQ(d.diseases, (QList<Disease>{{t(u"高血圧症"), false},
                                          {t(u"胃潰瘍(疑い,再発)"), true},
                                          {t(u"糖尿病 2型"), false},
                                          {t(u"脂質異常症"), false}}));
    // The trailing blank of the dosage line is trimmed; the leading one stays.
    EXPECT_EQ(d.prescriptions, (QList<QStringList>{{t(u"レバミピド錠100mg 3錠"), t(u" 分3毎食後")}}));
    // An empty line parts the letter's own remarks from the notice about the page, and the items
    // that did not fit follow it.
    EXPECT_EQ(d.remarks, (QStringList{t(u"心電図を同封します。"),
                                      {},
                                      t(u"添付の紹介状（PDF）には次の記載が入りきっていません。"
                                        u"この電子紹介状の各セクションにはすべて記載しています。"),
                                      t(u"紹介文面：2行")}));
    EXPECT_EQ(d.pagePdf, "%PDF-");
}

} // namespace
