// Each datum the document needs, missing or malformed: the document is
// refused with a message naming every problem, and nothing is written.

#include "support/ReferralTestData.h"
#include "ereferral/DocumentFolder.h"
#include "ereferral/ReferralData.h"
#include "ereferral/ReferralDocument.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace mirelo;
using namespace mirelo::test;
using K = ReferralProblemKind;

namespace {

// Runs small changes over otherwise complete referral data and checks how each is refused. Every
// row of the table holds a change, which the parameterized test applies to fresh copies of the
// letter, clinic and input. Those same three objects then go through checkReferral,
// buildReferralDocument and saveReferralDocument, and the two latter must fail with the message
// made from the checker's problems. The unchanged test data must itself raise no problem, or every
// row would report one kind too many. A separate test breaks five data at once to pin the layout
// and order of the joined message.
struct RefusalCase {
    const char *name;
    // Takes all three objects by reference and edits them in place; a row leaves the parameters it
    // does not touch unnamed.
    std::function<void(Letter &, Clinic &, ReferralInput &)> change;
    // The complete expected list, compared in order and with repeats: the row with undefined bytes
    // in two places expects UndefinedBytes twice.
    QList<K> kinds;
    // Null when a row leaves it out, and then only the kinds are compared. Otherwise it points to
    // a literal, which lives as long as the program and ends in the zero that QString::fromUtf16
    // stops at.
    const char16_t *firstText = nullptr; // the first problem's sentence, when the case checks it
};

// The era rows stand on the edges of each era. 平成31年5月1日 is one day past the end of 平成, and
// 平成1年1月7日 one day before its start; 大正15年12月25日 already counts as 昭和, and 明治5年12月2日 is the last
// day before the solar calendar. Such days exist but belong to another era or calendar, so they
// give BirthDateOutsideEra, while 平成2年2月30日 is no day at all and gives BirthDateUnreadable.
const QList<RefusalCase> &refusalCases()
{
    // Each malformed value should break one rule only, so that the row shows which rule refused
    // it. 5312345678 has its ten digits but prefecture 53, above 47; 1342345678 passes with
    // prefecture 13 and fails on the third digit, 4, above 3. Likewise 06138123:12:3 has two
    // colons where the form needs three, even when the last part is empty.
    static const QList<RefusalCase> cases{
        {"clinic code missing",
         [](Letter &, Clinic &c, ReferralInput &) { c.institutionCode.clear(); },
         {K::ClinicCodeMissing},
         u"設定に医療機関コード（kikancode=）がありません"},
        {"clinic code of 9 digits",
         [](Letter &, Clinic &c, ReferralInput &) { c.institutionCode = "131234567"; },
         {K::ClinicCodeMalformed},
         u"設定の医療機関コード（kikancode="
         u"）「131234567」が医療機関コード（都道府県番号01〜47、点数表番号1〜3、7桁の番号の10桁）ではありません"},
        {"clinic code with prefecture 53",
         [](Letter &, Clinic &c, ReferralInput &) { c.institutionCode = "5312345678"; },
         {K::ClinicCodeMalformed}},
        {"clinic code with fee table 4",
         [](Letter &, Clinic &c, ReferralInput &) { c.institutionCode = "1342345678"; },
         {K::ClinicCodeMalformed}},
        {"byouincode= line without its blank",
         [](Letter &, Clinic &c, ReferralInput &) {
             // Replaces the second entry, so the test data must hold at least two. The letter's
             // hospital keeps its own line and no DestinationCodeMissing follows; the next row
             // spoils entry 0 instead, which loses the destination's code and so expects both
             // kinds.
             c.hospitalCodes[1] = "1311111112" + sj(u"県立さくら医療センター");
         },
         {K::HospitalCodeLineMalformed}},
        {"byouincode= line with a short code",
         [](Letter &, Clinic &c, ReferralInput &) { c.hospitalCodes[0] = "131987654 " + sj(u"市立みどり中央病院"); },
         {K::HospitalCodeLineMalformed, K::DestinationCodeMissing},
         u"設定の byouincode= の行「131987654 市立みどり中央病院」が「10桁の医療機関コード 病院名」の形ではありません"},
        {"byouincode= line without a name",
         [](Letter &, Clinic &c, ReferralInput &) { c.hospitalCodes += "1311111113 "; },
         {K::HospitalCodeLineMalformed}},
        {"hospital not in byouincode=",
         [](Letter &l, Clinic &, ReferralInput &) { l.referralHospital = sj(u"北部病院"); },
         {K::DestinationCodeMissing},
         u"紹介先「北部病院」の医療機関コードが設定にありません"},
        {"hospital with two codes",
         [](Letter &, Clinic &c, ReferralInput &) { c.hospitalCodes += "1319876544 " + sj(u"市立みどり中央病院"); },
         {K::DestinationCodeAmbiguous}},
        {"destination code given malformed",
         [](Letter &, Clinic &, ReferralInput &in) { in.destinationCode = QStringLiteral("13198765"); },
         {K::DestinationCodeMalformed},
         u"紹介先の医療機関コード「13198765」が医療機関コード（都道府県番号01〜47、点数表番号1〜3、7桁の番号の10桁）で"
         u"はありません"},
        {"no destination",
         [](Letter &l, Clinic &, ReferralInput &) { l.referralHospital = sj(u"　"); },
         {K::DestinationMissing}},
        {"no patient number",
         [](Letter &l, Clinic &, ReferralInput &) { l.patientNumber.clear(); },
         {K::PatientNumberMissing}},
        {"no patient name",
         [](Letter &l, Clinic &, ReferralInput &) { l.patientName.clear(); },
         {K::PatientNameMissing}},
        {"name without a blank",
         [](Letter &l, Clinic &, ReferralInput &) { l.patientName = sj(u"見本太郎"); },
         {K::PatientNameNotSplit},
         u"患者氏名「見本太郎」の姓と名の間に空白がありません"},
        {"user's split without a given name",
         [](Letter &l, Clinic &, ReferralInput &in) {
             // The letter's own name has to be without a blank here, so that the split given by
             // the user is what decides.
             l.patientName = sj(u"見本太郎");
             // The given name is one space, not an empty string: a part made only of blanks must
             // count as missing, which a plain test for emptiness would not notice.
             in.name = NameParts{QStringLiteral("見本太郎"), QStringLiteral(" ")};
         },
         {K::PatientNameNotSplit}},
        {"kana with kanji",
         [](Letter &, Clinic &, ReferralInput &in) { in.kana = QStringLiteral("見本 タロウ"); },
         {K::KanaMalformed},
         u"カナ氏名「見本 タロウ」がカタカナの姓と名を空白で区切ったものではありません"},
        {"kana without a blank",
         [](Letter &, Clinic &, ReferralInput &in) { in.kana = QStringLiteral("ミホンタロウ"); },
         {K::KanaMalformed}},
        {"no birth date", [](Letter &l, Clinic &, ReferralInput &) { l.birthDate.clear(); }, {K::BirthDateMissing}},
        {"birth date without its era",
         [](Letter &l, Clinic &, ReferralInput &) { l.birthDate = sj(u"63年5月12日"); },
         {K::BirthDateWithoutEra},
         u"生年月日「63年5月12日」に元号がありません"},
        {"birth date in kanji numbers",
         [](Letter &l, Clinic &, ReferralInput &) { l.birthDate = sj(u"昭和六十三年五月十二日"); },
         {K::BirthDateUnreadable}},
        {"birth date no day of the calendar",
         [](Letter &l, Clinic &, ReferralInput &) { l.birthDate = sj(u"平成2年2月30日"); },
         {K::BirthDateUnreadable}},
        {"平成 after its end",
         [](Letter &l, Clinic &, ReferralInput &) { l.birthDate = sj(u"平成31年5月1日"); },
         {K::BirthDateOutsideEra},
         u"生年月日「平成31年5月1日」がその元号の期間にありません"},
        {"令和 before its start",
         [](Letter &l, Clinic &, ReferralInput &) { l.birthDate = sj(u"令和1年4月30日"); },
         {K::BirthDateOutsideEra}},
        {"昭和 after its end",
         [](Letter &l, Clinic &, ReferralInput &) { l.birthDate = sj(u"昭和64年1月8日"); },
         {K::BirthDateOutsideEra}},
        {"平成 before its start",
         [](Letter &l, Clinic &, ReferralInput &) { l.birthDate = sj(u"平成1年1月7日"); },
         {K::BirthDateOutsideEra}},
        {"大正 after its end",
         [](Letter &l, Clinic &, ReferralInput &) { l.birthDate = sj(u"大正15年12月25日"); },
         {K::BirthDateOutsideEra}},
        {"明治 after its end",
         [](Letter &l, Clinic &, ReferralInput &) { l.birthDate = sj(u"明治45年7月30日"); },
         {K::BirthDateOutsideEra}},
        {"明治 before the solar calendar",
         [](Letter &l, Clinic &, ReferralInput &) { l.birthDate = sj(u"明治5年12月2日"); },
         {K::BirthDateOutsideEra}},
        {"昭和 year 0",
         [](Letter &l, Clinic &, ReferralInput &) { l.birthDate = sj(u"昭和0年12月31日"); },
         {K::BirthDateOutsideEra}},
        {"born after the letter date",
         [](Letter &l, Clinic &, ReferralInput &) { l.birthDate = sj(u"令和6年6月4日"); },
         {K::BirthDateAfterLetterDate}},
        {"no letter date", [](Letter &l, Clinic &, ReferralInput &) { l.letterDate.clear(); }, {K::LetterDateMissing}},
        {"letter date without a year",
         [](Letter &l, Clinic &, ReferralInput &) { l.letterDate = sj(u"6月3日"); },
         {K::LetterDateUnreadable},
         u"日付「6月3日」が読めません"},
        {"letter date outside its era",
         [](Letter &l, Clinic &, ReferralInput &) { l.letterDate = sj(u"平成36年6月3日"); },
         {K::LetterDateOutsideEra},
         u"日付「平成36年6月3日」がその元号の期間にありません"},
        {"user-defined character in the patient's name",
         [](Letter &l, Clinic &, ReferralInput &) { l.patientName = "\xF0\x40" + sj(u"田　太郎"); },
         {K::UserDefinedCharacter},
         u"患者氏名の外字（利用者定義の文字 F040）は電子紹介状に入れられません。電子紹介状での書き方が要ります"},
        {"a form for another user-defined character",
         [](Letter &l, Clinic &, ReferralInput &in) {
             // The bytes F0 40 are set before the encoded rest of the name; the problem's sentence
             // and the keys of characterForms write this code as F040.
             l.patientName = "\xF0\x40" + sj(u"田　太郎");
             // The form is for the neighbouring code F041. Forms count per code, so having some
             // form in the map does not settle F040.
             in.characterForms.insert(QStringLiteral("F041"), QStringLiteral("髙"));
         },
         {K::UserDefinedCharacter}},
        {"a form that is itself a user-defined character",
         [](Letter &l, Clinic &, ReferralInput &in) {
             // Same name as in the row before, but now the key matches, so the refusal can only
             // come from the form itself.
             l.patientName = "\xF0\x40" + sj(u"田　太郎");
             // U+E001 lies in Unicode's private use area, so it would replace one character
             // without a standard meaning by another. Forms are therefore checked as well as the
             // letter's text.
             in.characterForms.insert(QStringLiteral("F040"), QString(QChar(0xE001)));
         },
         {K::UserDefinedCharacter}},
        {"undefined bytes in the remarks and the letter text",
         [](Letter &l, Clinic &, ReferralInput &) {
             // Appended rather than assigned, so the letter text stays present and its only fault
             // is the code 8540.
             l.letterBody += QByteArray("\x85\x40", 2);
             // A second place with a fault of the same kind. Problems are not merged by kind, and
             // the letter text comes before the remarks, which is why the first sentence names
             // 紹介文面.
             l.remarks = {sj(u"心電図") + "\xFD"};
         },
         {K::UndefinedBytes, K::UndefinedBytes},
         u"紹介文面の「{8540}」は文字のないコードで、電子紹介状に入れられません"},
        {"destination code with prefecture 48",
         [](Letter &, Clinic &, ReferralInput &in) { in.destinationCode = QStringLiteral("4819876543"); },
         {K::DestinationCodeMalformed}},
        {"letter date no day of the calendar",
         [](Letter &l, Clinic &, ReferralInput &) { l.letterDate = sj(u"2024年2月30日"); },
         {K::LetterDateUnreadable}},
        {"no address",
         [](Letter &l, Clinic &, ReferralInput &) { l.address = sj(u"〒100-0001"); },
         {K::AddressMissing}},
        {"address without prefecture",
         [](Letter &l, Clinic &, ReferralInput &) { l.address = sj(u"千代田区見本町三丁目4番5号"); },
         {K::AddressWithoutPrefecture},
         u"住所「千代田区見本町三丁目4番5号」が都道府県名で始まっていません"},
        {"address whose city is undecided",
         [](Letter &l, Clinic &, ReferralInput &) { l.address = sj(u"愛知県知多郡"); },
         {K::AddressCityUndecided},
         u"住所「愛知県知多郡」の市区町村が決められません"},
        {"user's address parts with a city the dialog would not take",
         [](Letter &l, Clinic &, ReferralInput &in) {
             // A district without its town: the letter's address alone cannot settle the city, so
             // the parts given by the user are put to the test.
             l.address = sj(u"愛知県知多郡");
             // Both parts are cut short, 愛知 for 愛知県 and 知多郡東浦 for 知多郡東浦町. Given parts are checked
             // too, and the pair yields one problem, not one for each part.
             in.address = AddressParts{QStringLiteral("愛知"), QStringLiteral("知多郡東浦")};
         },
         {K::AddressCityUndecided}},
        {"user's address parts without a city",
         [](Letter &l, Clinic &, ReferralInput &in) {
             l.address = sj(u"愛知県知多郡");
             // The prefecture is whole and the city empty; half an answer leaves the city as
             // undecided as before.
             in.address = AddressParts{QStringLiteral("愛知県"), {}};
         },
         {K::AddressCityUndecided}},
        {"no insurance (生活保護)",
         [](Letter &, Clinic &, ReferralInput &in) { in.insurance.clear(); },
         {K::InsuranceMissing},
         u"被保険者番号（保険者番号:記号:番号:"
         u"枝番）がありません（生活保護の方の電子紹介状は、いまの規格では作成できません）"},
        {"insurer number of 7 digits",
         [](Letter &, Clinic &, ReferralInput &in) { in.insurance = QStringLiteral("1381234:1:2:"); },
         {K::InsuranceMalformed},
         u"被保険者番号「1381234:1:2:」が 保険者番号:記号:番号:枝番 の形ではありません"},
        {"insurance with a blank in 記号",
         [](Letter &, Clinic &, ReferralInput &in) { in.insurance = QStringLiteral("06138123:1 2:3:"); },
         {K::InsuranceMalformed}},
        {"insurance with a one-digit 枝番",
         [](Letter &, Clinic &, ReferralInput &in) { in.insurance = QStringLiteral("06138123::3:1"); },
         {K::InsuranceMalformed}},
        {"insurance of three parts",
         [](Letter &, Clinic &, ReferralInput &in) { in.insurance = QStringLiteral("06138123:12:3"); },
         {K::InsuranceMalformed}},
        {"insurance 番号 of mixed widths",
         [](Letter &, Clinic &, ReferralInput &in) { in.insurance = QStringLiteral("06138123::１2:"); },
         {K::InsuranceMalformed}},
        {"insurance without 番号",
         [](Letter &, Clinic &, ReferralInput &in) { in.insurance = QStringLiteral("06138123:12::01"); },
         {K::InsuranceMalformed}},
        {"no clinic name", [](Letter &l, Clinic &, ReferralInput &) { l.clinicName.clear(); }, {K::ClinicNameMissing}},
        {"no physician",
         [](Letter &l, Clinic &, ReferralInput &) { l.physicianName = sj(u"　"); },
         {K::PhysicianNameMissing}},
    };
    return cases;
}

class ReferralRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// Comparing the messages with the checker's own list keeps the three functions in step; the kinds
// and the first sentence then pin that list itself, since all three could otherwise agree on a
// wrong answer.
TEST_P(ReferralRefusalTest, NamesTheProblemAndWritesNothing)
{
    const RefusalCase &c = GetParam();
    // Made anew for each row, so that one row's change cannot reach the next.
    Letter letter = referralLetter();
    Clinic clinic = referralClinic();
    ReferralInput input = referralInput();
    // Must come before the first check, as all calls below have to see the same changed data.
    c.change(letter, clinic, input);

    const QList<ReferralProblem> problems = checkReferral(letter, clinic, input).problems;
    const Result<QByteArray> document = buildReferralDocument(letter, clinic, input, referralIdentity(), referralNow());
    EXPECT_FALSE(document.ok());
    EXPECT_EQ(document.message(), refusalMessage(problems));
    QList<K> kinds;
    for (const ReferralProblem &p : problems)
        kinds += p.kind;
    // List equality covers length and order, so an unexpected extra problem fails too. The full
    // message is printed on failure because the kinds alone would show only as numbers.
    EXPECT_EQ(kinds, c.kinds) << qPrintable(refusalMessage(problems));
    // first() must not be called on an empty list. That case has already failed in the comparison
    // of kinds, and the test can go on to the save.
    if (c.firstText && !problems.isEmpty()) {
        EXPECT_EQ(problems.first().text, QString::fromUtf16(c.firstText));
    }

    // An existing, empty folder of the row's own: the refusal must then come from the data and not
    // from a missing folder, and any file found below it was left by this save.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const Result<QString> written =
        saveReferralDocument(folder.path(), letter, clinic, input, referralIdentity(), referralNow());
    EXPECT_FALSE(written.ok());
    EXPECT_EQ(written.message(), refusalMessage(problems));
    // A failed result alone would not show a partly written file left behind.
    EXPECT_TRUE(filesBelow(folder.path()).isEmpty());
}

// Test names may hold only ASCII letters, digits and underscores, so the rows' names with blanks
// and Japanese text cannot serve. The index counts from 0: "clinic code missing" is case0. A row
// inserted in the middle renumbers all rows after it.
INSTANTIATE_TEST_SUITE_P(Data, ReferralRefusalTest, ::testing::ValuesIn(refusalCases()),
                         [](const auto &tested) { return "case" + std::to_string(tested.index); });

// One message for all problems: a heading line, then a line for each, in the
// order of the window's boxes, then the data the letter does not hold.
TEST(ReferralRefusal, OneMessageNamesEveryProblem)
{
    Letter letter = referralLetter();
    // The data are broken in another order than the message lists them: the hospital comes first
    // here but fourth among the problems, so the order expected below cannot come from the order
    // of these edits.
    letter.referralHospital = sj(u"北部病院");
    letter.patientName = sj(u"見本太郎");
    letter.address = sj(u"見本町1-2");
    Clinic clinic = referralClinic();
    clinic.institutionCode.clear();
    ReferralInput input = referralInput();
    input.insurance.clear();

    const Result<QByteArray> document = buildReferralDocument(letter, clinic, input, referralIdentity(), referralNow());
    // Compared as a whole, so the line breaks count: one after the heading and between problems,
    // none at the end. The last two literals form a single line, the sentence for the missing
    // insurance.
    EXPECT_EQ(document.message(), QStringLiteral("電子紹介状を作成できません\n"
                                                 "設定に医療機関コード（kikancode=）がありません\n"
                                                 "患者氏名「見本太郎」の姓と名の間に空白がありません\n"
                                                 "住所「見本町1-2」が都道府県名で始まっていません\n"
                                                 "紹介先「北部病院」の医療機関コードが設定にありません\n"
                                                 "被保険者番号（保険者番号:記号:番号:枝番）がありません"
                                                 "（生活保護の方の電子紹介状は、いまの規格では作成できません）"));
}

} // namespace
