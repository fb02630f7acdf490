// What the save asks before it writes the electronic referral: the boxes of
// the dialog checked as they are typed, what they start with (byouincode=,
// the export's lines, what was given before), what no box can mend, and
// what is kept for the next time in the remembered-input file.

#include "support/ReferralTestData.h"
#include "ereferral/KnownInput.h"
#include "ereferral/ReferralData.h"
#include "ereferral/ReferralForm.h"
#include "ereferral/RememberedInput.h"
#include "files/FileSystem.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mirelo;
using namespace mirelo::test;
using Box = ReferralBox;

namespace {

// A form that asks every box, for a patient named 見本太郎 without a blank.
ReferralForm everyBoxAsked()
{
    // With asksName and asksAddress set, the family, given, state and city boxes are asked too.
    // The family and given name joined have to give patientName.
    ReferralForm form;
    form.patientName = QStringLiteral("見本太郎");
    form.asksName = true;
    form.asksAddress = true;
    return form;
}

// Values that pass in each box of everyBoxAsked(), since 見本 and 太郎 make 見本太郎. A test can spoil one
// box and know that a problem comes from there.
ReferralFormValues validValues()
{
    ReferralFormValues v;
    v[Box::DestinationCode] = QStringLiteral("1319876543");
    v[Box::Family] = QStringLiteral("見本");
    v[Box::Given] = QStringLiteral("太郎");
    v[Box::Kana] = QStringLiteral("ミホン タロウ");
    v[Box::Insurer] = QStringLiteral("06130012");
    v[Box::Symbol] = QStringLiteral("１２３");
    v[Box::Number] = QStringLiteral("４５６７");
    v[Box::Branch] = QStringLiteral("01");
    v[Box::State] = QStringLiteral("東京都");
    v[Box::City] = QStringLiteral("千代田区");
    return v;
}

// The tests compare whole messages, so the wording the user sees is part of what they check. Texts
// needed in several rows stand here once.
const QString NotACode =
    QStringLiteral("医療機関コードではありません（都道府県番号01〜47、点数表番号1〜3、7桁の番号）");
const QString Blank = QStringLiteral("空白は入れられません");
const QString FullWidthBlank = QStringLiteral("全角の空白は入れられません");
const QString DigitsOnly = QStringLiteral("数字だけで入力してください");
const QString NoSeparator = QStringLiteral("「:」と「^」は入れられません");

TEST(ReferralForm, EveryBoxIsCheckedAsTyped)
{
    // Each row puts one text into one box. A blank is reported before the length: 13198 76543 has
    // 11 characters and still gets the message about the blank. The four refused codes fail on
    // their parts: 53, 48 and 00 lie outside 01 to 47, and the third digit of 1349876543 is 4, not
    // 1 to 3. Full-width digits pass, but mixing both widths within the symbol does not.
    struct Case {
        Box box;
        QString text;
        QString problem; // empty: the text is fine
    } cases[] = {
        {Box::DestinationCode, QStringLiteral("1319876543"), {}},
        {Box::DestinationCode, QStringLiteral("１３１９８７６５４３"), {}},
        {Box::DestinationCode, {}, QStringLiteral("紹介先の医療機関コード（10桁）を入力してください")},
        {Box::DestinationCode, QStringLiteral("131987654"), QStringLiteral("10桁で入力してください（いま9桁）")},
        {Box::DestinationCode, QStringLiteral("13198765432"), QStringLiteral("10桁で入力してください（いま11桁）")},
        {Box::DestinationCode, QStringLiteral("131987654x"), DigitsOnly},
        {Box::DestinationCode, QStringLiteral("13198 76543"), Blank},
        {Box::DestinationCode, QStringLiteral("1319876543　"), FullWidthBlank},
        {Box::DestinationCode, QStringLiteral("5319876543"), NotACode},
        {Box::DestinationCode, QStringLiteral("1349876543"), NotACode},
        {Box::DestinationCode, QStringLiteral("4819876543"), NotACode},
        {Box::DestinationCode, QStringLiteral("0019876543"), NotACode},
        {Box::Kana, {}, {}}, // not sent
        {Box::Kana, QStringLiteral("ﾐﾎﾝ ﾀﾛｳ"), {}},
        {Box::Kana, QStringLiteral("みほん　たろう"), {}},
        {Box::Kana, QStringLiteral("ミホンタロウ"), QStringLiteral("姓と名の間に空白を入れてください")},
        {Box::Kana, QStringLiteral("見本 太郎"), QStringLiteral("カタカナで入力してください")},
        {Box::Kana, QStringLiteral("Mihon Taro"), QStringLiteral("カタカナで入力してください")},
        {Box::Family, {}, QStringLiteral("姓を入力してください")},
        {Box::Family, QStringLiteral("見 本"), Blank},
        {Box::Given, {}, QStringLiteral("名を入力してください")},
        {Box::Given, QStringLiteral("太　郎"), FullWidthBlank},
        {Box::Given, QStringLiteral("次郎"),
         QStringLiteral("姓と名を続けると患者氏名「見本太郎」になるように分けてください")},
        {Box::Insurer, QStringLiteral("138057"), {}},
        {Box::Insurer, QStringLiteral("０６１３００１２"), {}},
        {Box::Insurer,
         {},
         QStringLiteral("保険者番号を入力してください（保険者番号のない方の電子紹介状は作れません）")},
        {Box::Insurer, QStringLiteral("0613001"), QStringLiteral("6桁か8桁で入力してください（いま7桁）")},
        {Box::Insurer, QStringLiteral("06l30012"), DigitsOnly},
        {Box::Insurer, QStringLiteral("0613 0012"), Blank},
        {Box::Symbol, {}, {}},
        {Box::Symbol, QStringLiteral("ABC"), {}},
        {Box::Symbol, QStringLiteral("12３"), QStringLiteral("半角と全角を混ぜずに入力してください")},
        {Box::Symbol, QStringLiteral("1:2"), NoSeparator},
        {Box::Symbol, QStringLiteral("1^2"), NoSeparator},
        {Box::Symbol, QStringLiteral("１　２"), FullWidthBlank},
        {Box::Number, {}, QStringLiteral("番号を入力してください")},
        {Box::Number, QStringLiteral("45 67"), Blank},
        {Box::Number, QStringLiteral("４５：６７"), NoSeparator},
        {Box::Branch, {}, {}},
        {Box::Branch, QStringLiteral("０１"), {}},
        {Box::Branch, QStringLiteral("1"), QStringLiteral("2桁で入力してください（いま1桁）")},
        {Box::Branch, QStringLiteral("ab"), DigitsOnly},
        {Box::State, {}, QStringLiteral("都道府県を入力してください")},
        {Box::State, QStringLiteral("東京"), QStringLiteral("都道府県名ではありません（東京都、北海道のように）")},
        {Box::State, QStringLiteral("北海道"), {}},
        {Box::City, {}, QStringLiteral("市区町村を入力してください")},
        {Box::City, QStringLiteral("千代田"), QStringLiteral("市、区、町、村のどれかで終わる名前を入力してください")},
        {Box::City, QStringLiteral("佐波郡玉村町"), {}},
        {Box::City, QStringLiteral("佐波郡 玉村町"), Blank},
    };
    const ReferralForm form = everyBoxAsked();
    for (const Case &c : cases) {
        ReferralFormValues values = validValues();
        values[c.box] = c.text;
        EXPECT_EQ(checkBox(form, values, c.box).message(), c.problem) << qPrintable(c.text);
        for (const Box other : kReferralBoxes) {
            // The given name's check looks at the family name as well, because it compares the two
            // joined with the patient's name. A spoiled family name can therefore raise a problem
            // at Given too, so that pair is left out.
            if (other != c.box && !(c.box == Box::Family && other == Box::Given)) {
                EXPECT_EQ(checkBox(form, values, other).message(), QString()) << qPrintable(c.text);
            }
        }
        // One bad box is enough to hold back the save, and with no blockers in this form nothing
        // else may.
        EXPECT_EQ(readyToSend(form, values), c.problem.isEmpty()) << qPrintable(c.text);
        // What the boxes pass, the document takes.
        if (c.problem.isEmpty()) {
            // The same values then go the document's way, through referralInput() and
            // checkReferral(). If the two sets of rules drifted apart, the dialog would let
            // through what the document refuses.
            const CheckedReferral checked =
                checkReferral(referralLetter(), referralClinic(), referralInput(form, values));
            EXPECT_EQ(checked.problems, QList<ReferralProblem>()) << qPrintable(c.text);
        }
    }
}

TEST(ReferralForm, BoxesNotAskedAndBlockers)
{
    ReferralForm form; // a name with its blank, an address the rule reads
    ReferralFormValues values = validValues();
    // This value and the state below would fail if their boxes were asked. As they are not, they
    // neither hold back the save nor reach the input, where name and address are nullopt.
    values[Box::Family].clear();
    values[Box::State] = QStringLiteral("not asked");
    EXPECT_FALSE(isAsked(form, Box::Family));
    EXPECT_FALSE(isAsked(form, Box::City));
    EXPECT_TRUE(isAsked(form, Box::Insurer));
    EXPECT_TRUE(readyToSend(form, values));
    const ReferralInput input = referralInput(form, values);
    EXPECT_EQ(input.name, std::nullopt);
    EXPECT_EQ(input.address, std::nullopt);
    // The four insurance boxes become one string, insurer:symbol:number:branch, with the
    // full-width digits as typed. A colon inside a box would shift the fields, which is what its
    // check prevents.
    EXPECT_EQ(input.insurance, QStringLiteral("06130012:１２３:４５６７:01"));

    form.blockers = {QStringLiteral("設定に医療機関コード（kikancode=）がありません")};
    EXPECT_FALSE(readyToSend(form, values));

    // Full-width digits of the code are digits; empty insurance boxes are no identifier.
    values[Box::DestinationCode] = QStringLiteral("１３１９８７６５４３");
    // With the four boxes empty the result is an empty string and not three bare colons.
    for (const Box b : {Box::Insurer, Box::Symbol, Box::Number, Box::Branch})
        values[b].clear();
    EXPECT_EQ(referralInput(form, values).destinationCode, QStringLiteral("1319876543"));
    EXPECT_EQ(referralInput(form, values).insurance, QString());
}

// The export's lines as a record system writes them.
ExtraExportTexts exportLines(const char16_t *kana, const char16_t *insurer, const char16_t *symbol,
                             const char16_t *number, const char16_t *branch)
{
    return {sj(kana), sj(insurer), sj(symbol), sj(number), sj(branch)};
}

// Serves both as what was given before and as the expected result of remembering it. 138057::99:
// is insurer 138057 and number 99 without symbol or branch. 1001 is the base letter's patient
// number, so that letter finds this entry.
RememberedInput rememberedFor1001()
{
    RememberedInput r;
    r.remember(RememberedPatient{"1001",
                                 QStringLiteral("ミホン タロウ"),
                                 QStringLiteral("138057::99:"),
                                 NameParts{QStringLiteral("見本"), QStringLiteral("太郎")},
                                 {}});
    r.remember(RememberedHospital{QStringLiteral("北部病院"), QStringLiteral("1311111119")});
    return r;
}

// What the boxes start with, and the note beside them that says where it
// came from: the export's line when it has the document's form, else what
// was given before, else the export's text to mend; the destination's code
// from byouincode=, else what was given before.
TEST(ReferralForm, BoxesStartWithWhatIsKnown)
{
    const ExtraExportTexts full =
        exportLines(u"ﾐﾎﾝ ﾀﾛｳ", u"保険者番号 06130012", u"記号 １２３", u"番号 ４５６７", u"枝番 01");
    // The kana have no blank between the names, the insurer has 4 digits instead of 6 or 8, and
    // the number is a label without a value.
    const ExtraExportTexts broken = exportLines(u"ﾐﾎﾝﾀﾛｳ", u"保険者番号 0613", u"記号 ", u"番号 ", u"");
    const ExtraExportTexts none;
    // The insurance boxes are filled as a set: over the broken lines the remembered 138057 and 99
    // come in with symbol and branch empty, and nothing of 0613 is mixed in. With nothing
    // remembered, the faulty text itself is offered without its labels, ミホンタロウ and 0613.
    struct Case {
        const char *name;
        ExtraExportTexts extras;
        RememberedInput remembered;
        QString kana, insurer, symbol, number, branch, kanaNote, insuranceNote;
    } cases[] = {
        {"the export's lines",
         full,
         {},
         QStringLiteral("ミホン タロウ"),
         QStringLiteral("06130012"),
         QStringLiteral("１２３"),
         QStringLiteral("４５６７"),
         QStringLiteral("01"),
         QStringLiteral("受診データから"),
         QStringLiteral("受診データから")},
        {"the export's lines over what was given before", full, rememberedFor1001(), QStringLiteral("ミホン タロウ"),
         QStringLiteral("06130012"), QStringLiteral("１２３"), QStringLiteral("４５６７"), QStringLiteral("01"),
         QStringLiteral("受診データから"), QStringLiteral("受診データから")},
        {"what was given before over broken lines",
         broken,
         rememberedFor1001(),
         QStringLiteral("ミホン タロウ"),
         QStringLiteral("138057"),
         {},
         QStringLiteral("99"),
         {},
         QStringLiteral("前回の入力から"),
         QStringLiteral("前回の入力から")},
        {"broken lines, to mend",
         broken,
         {},
         QStringLiteral("ミホンタロウ"),
         QStringLiteral("0613"),
         {},
         {},
         {},
         QStringLiteral("受診データから"),
         QStringLiteral("受診データから")},
        {"nothing known", none, {}, {}, {}, {}, {}, {}, QStringLiteral("空欄のときは送りません"), {}},
    };
    for (const Case &c : cases) {
        const ReferralForm form = referralForm(referralLetter(), referralClinic(), c.extras, c.remembered);
        EXPECT_EQ(form.values[Box::Kana], c.kana) << c.name;
        EXPECT_EQ(form.values[Box::Insurer], c.insurer) << c.name;
        EXPECT_EQ(form.values[Box::Symbol], c.symbol) << c.name;
        EXPECT_EQ(form.values[Box::Number], c.number) << c.name;
        EXPECT_EQ(form.values[Box::Branch], c.branch) << c.name;
        // value() gives an empty text for a box without a note. The kana box has one even when
        // nothing is known, because it may stay empty; the insurer may not.
        EXPECT_EQ(form.notes.value(Box::Kana), c.kanaNote) << c.name;
        EXPECT_EQ(form.notes.value(Box::Insurer), c.insuranceNote) << c.name;
        // The same in each row, because the settings list the base letter's hospital and neither
        // the export's lines nor the remembered input change that.
        EXPECT_EQ(form.values[Box::DestinationCode], QStringLiteral("1319876543")) << c.name;
        EXPECT_EQ(form.notes.value(Box::DestinationCode), QStringLiteral("設定（byouincode=）から")) << c.name;
        EXPECT_FALSE(form.asksName) << c.name;
        EXPECT_FALSE(form.asksAddress) << c.name;
        EXPECT_TRUE(form.blockers.isEmpty()) << c.name << ": " << qPrintable(form.blockers.join(u'\n'));
    }
}

TEST(ReferralForm, DestinationCodeNameSplitAndAddress)
{
    Letter letter = referralLetter();
    const Clinic clinic = referralClinic();
    const RememberedInput remembered = rememberedFor1001();

    // A hospital byouincode= does not list: the code given before for it, or none.
    letter.referralHospital = sj(u"北部病院");
    // 北部病院 is not in the settings but has a remembered code. 南部病院 further on has neither, so its
    // box starts empty with a note that says why.
    ReferralForm form = referralForm(letter, clinic, {}, remembered);
    EXPECT_EQ(form.destination, QStringLiteral("北部病院"));
    EXPECT_EQ(form.values[Box::DestinationCode], QStringLiteral("1311111119"));
    EXPECT_EQ(form.notes.value(Box::DestinationCode), QStringLiteral("前回の入力から"));
    letter.referralHospital = sj(u"南部病院");
    form = referralForm(letter, clinic, {}, remembered);
    EXPECT_EQ(form.values[Box::DestinationCode], QString());
    EXPECT_EQ(form.notes.value(Box::DestinationCode),
              QStringLiteral("設定（byouincode=）にこの病院のコードがありません"));
    // Two codes for one hospital: typed each time.
    Clinic twice = clinic;
    // Adds a second line, code then name, for a hospital that is already listed. With two codes
    // for one name neither is picked, and the box stays empty.
    twice.hospitalCodes += "1319876544 " + sj(u"市立みどり中央病院");
    form = referralForm(referralLetter(), twice, {}, remembered);
    EXPECT_EQ(form.values[Box::DestinationCode], QString());
    EXPECT_EQ(form.notes.value(Box::DestinationCode),
              QStringLiteral("設定（byouincode=）にこの病院のコードが二つ以上あります"));

    // A name without a blank: split as it was before, when that still gives the name.
    letter = referralLetter();
    letter.patientName = sj(u"見本太郎");
    form = referralForm(letter, clinic, {}, remembered);
    EXPECT_TRUE(form.asksName);
    EXPECT_EQ(form.patientName, QStringLiteral("見本太郎"));
    EXPECT_EQ(form.values[Box::Family], QStringLiteral("見本"));
    EXPECT_EQ(form.values[Box::Given], QStringLiteral("太郎"));
    letter.patientName = sj(u"見本次郎");
    // 見本 and 太郎 no longer make 見本次郎, so the remembered split is dropped whole, even the family
    // name that would still fit.
    form = referralForm(letter, clinic, {}, remembered);
    EXPECT_EQ(form.values[Box::Family], QString());
    EXPECT_EQ(form.notes.value(Box::Family), QStringLiteral("患者氏名に姓と名の間の空白がありません"));

    // An address the rule cannot decide: its two parts, to confirm.
    letter = referralLetter();
    // With 市 twice in a row the end of the city's name cannot be told. The prefecture is filled
    // in, the city stays empty, and the address shown has lost its postal code.
    letter.address = sj(u"〒510-0000 三重県見本市市場町1-2");
    form = referralForm(letter, clinic, {}, {});
    EXPECT_TRUE(form.asksAddress);
    EXPECT_EQ(form.address, QStringLiteral("三重県見本市市場町1-2"));
    EXPECT_EQ(form.values[Box::State], QStringLiteral("三重県"));
    EXPECT_EQ(form.values[Box::City], QString());
    EXPECT_EQ(form.notes.value(Box::State), QStringLiteral("住所から市区町村を決められません。確かめてください"));
    // Without a prefecture in front the state box stays empty too, and its note gives another
    // reason than the one above.
    letter.address = sj(u"見本市中央区二番町4-5");
    form = referralForm(letter, clinic, {}, {});
    EXPECT_TRUE(form.asksAddress);
    EXPECT_EQ(form.values[Box::State], QString());
    EXPECT_EQ(form.notes.value(Box::State), QStringLiteral("住所が都道府県名で始まっていません"));
}

// What no box mends is listed in words; what a box mends is not.
TEST(ReferralForm, BlockersAreWhatNoBoxMends)
{
    Letter letter = referralLetter();
    Clinic clinic = referralClinic();
    clinic.institutionCode.clear();
    // Without an era the year 38 fits more than one, 明治 as well as 昭和, and the dialog has no box
    // for a birth date.
    letter.birthDate = sj(u"38年7月15日");
    letter.patientName = sj(u"見本太郎");          // a box mends it
    letter.address = sj(u"見本市中央区二番町4-5"); // so do two
    letter.referralHospital = sj(u"南部病院");     // and one
    const ReferralForm form = referralForm(letter, clinic, {}, {});
    // The whole list is compared, so it also shows that the name, the address and the unlisted
    // hospital added nothing to it.
    EXPECT_EQ(form.blockers, (QStringList{QStringLiteral("設定に医療機関コード（kikancode=）がありません"),
                                          QStringLiteral("生年月日「38年7月15日」に元号がありません")}));
    EXPECT_FALSE(readyToSend(form, validValues()));

    // An address that cannot be split gets boxes, but a missing one is a blocker, since the boxes
    // take a state and a city and not the address itself. The list is searched with contains()
    // because the faulty birth date is still in the letter.
    letter.address.clear();
    EXPECT_TRUE(referralForm(letter, referralClinic(), {}, {}).blockers.contains(QStringLiteral("住所がありません")));
}

// A user-defined character of the letter is asked once, with the fields it
// stands in; what was given is the document's form of it, remembered for
// the patient and offered the next time.
TEST(ReferralForm, UserDefinedCharactersAskedAndRemembered)
{
    Letter letter = referralLetter();
    // The bytes F0 40 lie in the range that Windows Shift_JIS leaves to its users, and they read
    // as U+E000. What is drawn there differs between computers, so a person has to say which
    // character is meant.
    letter.patientName = "\xF0\x40" + sj(u"田　太郎");
    // The same character in a second field adds that field to the question already there and makes
    // no second one.
    letter.remarks += "\xF0\x40" + sj(u"田様の件");
    // These bytes have no character at all, so there is nothing to ask for. They become a blocker
    // that names the field and the code.
    letter.letterBody += QByteArray("\x85\x40", 2);
    const ReferralForm form = referralForm(letter, referralClinic(), {}, {});
    ASSERT_EQ(form.characters.size(), 1);
    EXPECT_EQ(form.characters[0],
              (AskedCharacter{QStringLiteral("F040"), QStringLiteral("患者氏名、備考"), QStringLiteral("\uE000")}));
    EXPECT_EQ(form.values.characters.value(QStringLiteral("F040")), QString());
    // Undefined bytes are the letter's to mend.
    EXPECT_EQ(form.blockers,
              QStringList{QStringLiteral("紹介文面の「{8540}」は文字のないコードで、電子紹介状に入れられません")});

    // Takes off the row with the undefined bytes, whose blocker would hold back the save whatever
    // the boxes say.
    letter.letterBody.removeLast();
    // The form has already filled in the destination's code, and the kana may stay empty, so the
    // insurer, the number and the character are left to answer.
    ReferralFormValues values = referralForm(letter, referralClinic(), {}, {}).values;
    values[ReferralBox::Insurer] = QStringLiteral("06130012");
    values[ReferralBox::Number] = QStringLiteral("1");
    const ReferralForm asked = referralForm(letter, referralClinic(), {}, {});
    EXPECT_FALSE(readyToSend(asked, values));
    values.characters[QStringLiteral("F040")] = QStringLiteral("髙");
    EXPECT_TRUE(readyToSend(asked, values));
    // The answer travels in the input: 髙 stands in for F040 in the name, which gives the family
    // name 髙田, and in the remark.
    const ReferralInput input = referralInput(asked, values);
    const Result<QByteArray> document =
        buildReferralDocument(letter, referralClinic(), input, referralIdentity(), referralNow());
    ASSERT_TRUE(document.ok()) << qPrintable(document.message());
    EXPECT_TRUE(QString::fromUtf8(*document).contains(QStringLiteral("\"family\": \"髙田\"")));
    EXPECT_TRUE(QString::fromUtf8(*document).contains(QStringLiteral("髙田様の件")));

    // A name without a blank is split as the document reads it, with the form.
    Letter unsplit = letter;
    unsplit.patientName = "\xF0\x40" + sj(u"田太郎");
    const ReferralForm splitAsked = referralForm(unsplit, referralClinic(), {}, {});
    ReferralFormValues split = values;
    split[ReferralBox::Family] = QStringLiteral("髙田");
    split[ReferralBox::Given] = QStringLiteral("太郎");
    // The parts are 髙田 and 太郎 while the letter holds the bare code, so the check has to put the
    // answer in before it compares.
    EXPECT_EQ(checkBox(splitAsked, split, ReferralBox::Given).message(), QString());
    EXPECT_TRUE(readyToSend(splitAsked, split));
    RememberedInput splitRemembered;
    rememberInput(splitRemembered, unsplit, referralClinic(), referralInput(splitAsked, split));
    // The split fits the name only with 髙 in place, so the character and the split have to be
    // remembered together.
    EXPECT_EQ(referralForm(unsplit, referralClinic(), {}, splitRemembered).values[ReferralBox::Given],
              QStringLiteral("太郎"));

    RememberedInput remembered;
    rememberInput(remembered, letter, referralClinic(), input);
    EXPECT_EQ(remembered.patient("1001")->characters,
              (QMap<QString, QString>{{QStringLiteral("F040"), QStringLiteral("髙")}}));
    EXPECT_EQ(referralForm(letter, referralClinic(), {}, remembered).values.characters.value(QStringLiteral("F040")),
              QStringLiteral("髙"));
}

TEST(KnownInput, ExportLineValue)
{
    // The first blank after the label separates it from the value, and later ones belong to the
    // value: 記号 12 34 gives 12 34. A line without a blank is the value itself, but a label with
    // just a blank behind it gives nothing. Blanks at the ends are dropped and do not count as the
    // separator.
    struct Case {
        const char16_t *line;
        QString value;
    } cases[] = {
        {u"保険者番号 06130012", QStringLiteral("06130012")},
        {u"記号　１２３", QStringLiteral("１２３")},
        {u"  番号 4567  ", QStringLiteral("4567")},
        {u"06130012", QStringLiteral("06130012")},
        {u"記号 ", QString()},
        {u"", QString()},
        {u"記号 12 34", QStringLiteral("12 34")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(exportLineValue(sj(c.line)), c.value) << qPrintable(QString::fromUtf16(c.line));
}

// Only what has the document's form is kept: a name split that gives the
// name, a code for a hospital byouincode= does not list.
TEST(KnownInput, WhatIsRemembered)
{
    Letter letter = referralLetter();
    letter.patientName = sj(u"見本太郎");
    letter.referralHospital = sj(u"北部病院");
    ReferralInput input;
    input.kana = QStringLiteral("ミホン タロウ");
    input.insurance = QStringLiteral("138057::99:");
    input.name = NameParts{QStringLiteral("見本"), QStringLiteral("太郎")};
    input.destinationCode = QStringLiteral("1311111119");
    RememberedInput remembered;
    rememberInput(remembered, letter, referralClinic(), input);
    EXPECT_EQ(remembered, rememberedFor1001());

    // Malformed data and a listed hospital's code leave what was kept before.
    letter.referralHospital = sj(u"市立みどり中央病院");
    // The first four members are insurance, kana, destination code and name split, and each has a
    // reason to be refused: 4 digits, no blank, a hospital the settings already list, and 見 + 太郎,
    // which is not 見本太郎.
    input = {QStringLiteral("0613"),
             QStringLiteral("ミホンタロウ"),
             QStringLiteral("1311111110"),
             NameParts{QStringLiteral("見"), QStringLiteral("太郎")},
             std::nullopt,
             {},
             {}};
    rememberInput(remembered, letter, referralClinic(), input);
    EXPECT_EQ(remembered, rememberedFor1001());
}

TEST(RememberedInput, MostRecentFirstAndMerged)
{
    RememberedInput r = rememberedFor1001();
    r.remember(RememberedPatient{"1002", QStringLiteral("サンプル ハナコ"), {}, std::nullopt, {}});
    // The second entry for 1001 is merged into the first: the empty kana and the missing split
    // leave the old ones, the insurance is replaced, and 1001 moves ahead of 1002.
    r.remember(RememberedPatient{"1001", {}, QStringLiteral("06130012:1:2:"), std::nullopt, {}});
    ASSERT_EQ(r.patients.size(), 2);
    EXPECT_EQ(r.patients[0], (RememberedPatient{"1001",
                                                QStringLiteral("ミホン タロウ"),
                                                QStringLiteral("06130012:1:2:"),
                                                NameParts{QStringLiteral("見本"), QStringLiteral("太郎")},
                                                {}}));
    EXPECT_EQ(r.patients[1].number, "1002");
    EXPECT_EQ(r.patient("1003"), nullptr);
    EXPECT_EQ(r.hospitalCode(QStringLiteral("北部病院")), QStringLiteral("1311111119"));
    // One code is kept for a hospital, so a new one replaces the old and the list does not grow.
    r.remember(RememberedHospital{QStringLiteral("北部病院"), QStringLiteral("1311111127")});
    EXPECT_EQ(r.hospitals.size(), 1);
    EXPECT_EQ(r.hospitalCode(QStringLiteral("北部病院")), QStringLiteral("1311111127"));

    // The oldest go past a few thousand patients.
    for (int i = 0; i < 6000; ++i)
        r.remember(RememberedPatient{QByteArray::number(10000 + i), QStringLiteral("ア イ"), {}, std::nullopt, {}});
    // 6002 patients were remembered and the newest 5000 are kept, from 15999 at the front down to
    // 11000, so 1001 and 1002 are gone.
    EXPECT_EQ(r.patients.size(), 5000);
    EXPECT_EQ(r.patients.first().number, "15999");
    EXPECT_EQ(r.patient("1001"), nullptr);
}

TEST(RememberedInput, FileRoundTripAndWhatIsNoSuchFile)
{
    RememberedInput r = rememberedFor1001();
    // A patient number is bytes and need not be valid UTF-8, which JSON text has to be, so this
    // one is written as the hex digits fa4a.
    r.remember(RememberedPatient{"\xfa\x4a", QStringLiteral("ア イ"), {}, std::nullopt, {}}); // an IBM extension number
    r.remember(RememberedPatient{"1003", {}, {}, std::nullopt, {{QStringLiteral("F040"), QStringLiteral("髙")}}});
    const QByteArray bytes = rememberedInputBytes(r);
    EXPECT_EQ(parseRememberedInput(bytes), r);
    EXPECT_TRUE(bytes.contains("\"number\": \"fa4a\""));

    // Each has one fault: no content, an empty object, no JSON, another number in the heading, a
    // patient number that is not hex, and two values of the wrong type. One bad entry refuses the
    // whole file, with no partial result. QByteArray(bytes) makes a copy because replace() changes
    // it in place.
    for (const QByteArray &bad :
         {QByteArray(), QByteArray("{}"), QByteArray("not json"), QByteArray(bytes).replace("input 1", "input 2"),
          QByteArray(bytes).replace("\"fa4a\"", "\"xyz\""), QByteArray(bytes).replace("\"fa4a\"", "7"),
          QByteArray(bytes).replace("\"髙\"", "7")})
        EXPECT_EQ(parseRememberedInput(bad), std::nullopt) << bad.constData();
}

TEST(RememberedInput, FileInTheSaveFolderForItsUserAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray workFolder = QFile::encodeName(dir.path()) + "/";
    const QString path = rememberedInputPath(workFolder);
    EXPECT_EQ(QDir::fromNativeSeparators(path), dir.filePath(QStringLiteral("mirelo/.mirelo.ereferral-input")));
    // No file gives an empty RememberedInput, while nullopt means that something is there that
    // cannot be read as one. The two must stay apart: the first may be written, the second must
    // not be replaced.
    EXPECT_EQ(loadRememberedInput(path), RememberedInput{}) << "no file: nothing remembered";

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("mirelo")));
    ASSERT_TRUE(writeFile(path, "readable to all"));
    // Gives the old file 0644, so the 0600 expected further down can only come from the save and
    // not from what was there before.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                | QFileDevice::ReadOther));
    EXPECT_EQ(loadRememberedInput(path), std::nullopt) << "not such a file: not to be replaced";
    ASSERT_TRUE(saveRememberedInput(path, rememberedFor1001()));
    EXPECT_EQ(loadRememberedInput(path), rememberedFor1001());
#ifdef Q_OS_UNIX // on Windows its ACL grants its user alone (WindowsSaveTest)
    // The mask leaves the nine permission bits of the mode; 0600 is read and write for the owner
    // alone.
    EXPECT_EQ(fs::statusOf(path).permissions & 0777, 0600u);
#endif
    // Just the one file is left below the folder, so the save leaves no temporary or backup file
    // behind.
    EXPECT_EQ(filesBelow(dir.path()).keys(), QStringList{QStringLiteral("mirelo/.mirelo.ereferral-input")});

    ASSERT_TRUE(QFile::remove(path));
    // A folder under that name must not pass for a missing file, which would read as nothing
    // remembered.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("mirelo/.mirelo.ereferral-input")));
    EXPECT_EQ(loadRememberedInput(path), std::nullopt) << "a folder of that name";
}

} // namespace
