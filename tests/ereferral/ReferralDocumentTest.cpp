// Letters of a clinic's real kind of text, each made into its document: the
// document carries every field where the mapping puts it, its section texts
// are well-formed XHTML, and it is written to documents/ for the profile
// check that ctest runs next (fhircheck over every file there).

#include "support/ReferralTestData.h"
#include "ereferral/ReferralDocument.h"
#include "support/ReferralDocuments.h"
#include "support/ReferralJson.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

#include <functional>

#include <gtest/gtest.h>

using namespace mirelo;
using namespace mirelo::test;

namespace {

// Where the documents go for fhircheck; emptied once per run.
QString documentsFolder()
{
    return referralDocumentsFolder(QStringLiteral("ereferral"));
}

// The value at `path`: "Bundle.a.b[0]", "Patient.name[1].text",
// "Organization[1].name", "section:360.text.div". Two steps read further:
// "size" (of an array or object, or 0 when missing) and "lines" (of a div,
// as a reader sees them, joined by \n).
QString valueAt(const QJsonObject &bundle, const QString &path)
{
    // The first step picks the starting point and the rest walk down from it:
    // "section:360.text.div" starts at the section with code 360, then takes text and div. A
    // member whose own name holds a dot cannot be reached.
    QStringList steps = path.split(u'.');
    const QString first = steps.takeFirst();
    QJsonValue v;
    static const QRegularExpression indexed(QStringLiteral(R"(^(\w+)\[(\d+)\]$)"));
    if (first == u"Bundle") {
        v = bundle;
    } else if (first.startsWith(u"section:")) {
        v = referralSection(bundle, first.sliced(8));
    } else if (const auto m = indexed.match(first); m.hasMatch()) {
        // The number counts among the resources of one type: in the base letter Organization[1] is
        // the hospital written to, while plain Organization reads the first, the clinic.
        v = referralResource(bundle, m.captured(1), m.captured(2).toInt());
    } else {
        v = referralResource(bundle, first);
    }
    // QJsonValue's operator[] gives Undefined for a missing member and for a step into something
    // that is no object or array, so a broken path runs on to its end and comes out as missing
    // instead of crashing.
    for (const QString &step : steps) {
        // size and lines return at once, so they belong at the end of a path. The count is
        // returned as text because the expected values are strings, and a section that was left
        // out gives "0".
        if (step == u"size")
            return QString::number(v.isArray() ? v.toArray().size() : v.isObject() ? v.toObject().size() : 0);
        if (step == u"lines")
            return divLines(v.toString()).join(u'\n');
        if (const auto m = indexed.match(step); m.hasMatch())
            v = v[m.captured(1)][m.captured(2).toInt()];
        else
            v = v[step];
    }
    // To be compared by value, a path has to end on a string: toObject() turns an array, number or
    // boolean into the empty object, whatever it held.
    return v.isString()      ? v.toString()
           : v.isUndefined() ? QStringLiteral("<missing>")
                             : QString::fromUtf8(QJsonDocument(v.toObject()).toJson());
}

// One letter to build and what to look for in its document. The change is made to fresh base
// inputs, so a case lists just what it alters and the paths that matter to it. The name also
// becomes the test's name, so it has to be unique and made of ASCII letters, digits and hyphens.
struct DocumentCase {
    const char *name; // also the file name in documents/
    std::function<void(Letter &, Clinic &, ReferralInput &, DocumentIdentity &)> change;
    QList<std::pair<const char *, const char16_t *>> expected; // path, value
};

const QByteArray kTakasaki = QByteArray("\xEE\xE0\xFA\xB1", 4); // 髙﨑 in the IBM-extension codes

// The list is built on the first call and kept for the run. The changes in it run later, inside
// the tests, so they may use the global kTakasaki whatever the order of static initialisation.
const QList<DocumentCase> &documentCases()
{
    // The 9 entries of the base case are the Composition, the Patient, 1 Practitioner, 2
    // Organizations and 4 Conditions. The era cases sit at the edge of each era and add its year
    // to a base: 明治45 is 1867 + 45 = 1912, 大正15 is 1911 + 15 = 1926, 昭和64 is 1925 + 64 = 1989,
    // 平成31 is 1988 + 31 = 2019 and 令和1 is 2018 + 1 = 2019.
    static const QList<DocumentCase> cases{
        {"base",
         {},
         {
             {"Bundle.type", u"document"},
             {"Bundle.meta.profile[0]", u"http://jpfhir.jp/fhir/clins/StructureDefinition/JP_Bundle_eReferral|1"},
             {"Bundle.identifier.value", u"1312345678^2024^0123456789abcdef0123456789abcdef"},
             {"Bundle.timestamp", u"2024-06-03T14:05:09.250+09:00"},
             {"Bundle.entry.size", u"9"},
             {"Bundle.entry[0].resource.resourceType", u"Composition"},
             {"Composition.identifier.value", u"1312345678^2024^0123456789abcdef0123456789abcdef"},
             {"Composition.extension[0].valueString", u"1"},
             {"Composition.status", u"final"},
             {"Composition.type.coding[0].code", u"57133-1"},
             {"Composition.category[0].coding[0].code", u"OUTPATIENT"},
             {"Composition.title", u"診療情報提供書"},
             {"Composition.date", u"2024-06-03T14:05:09+09:00"},
             {"Composition.event[0].code[0].text", u"診療情報提供書発行"},
             {"Composition.event[0].period.start", u"2024-06-03"},
             {"Composition.author.size", u"2"},
             {"Patient.identifier[0].system", u"urn:oid:1.2.392.100495.20.3.51.11312345678"},
             {"Patient.identifier[0].value", u"1001"},
             {"Patient.identifier[1].system", u"http://jpfhir.jp/fhir/clins/Idsystem/JP_Insurance_memberID"},
             {"Patient.identifier[1].value", u"06138123:１２３:４５６７:01"},
             {"Patient.extension[0].valueIdentifier.value", u"1312345678"},
             {"Patient.name[0].text", u"見本 太郎"},
             {"Patient.name[0].family", u"見本"},
             {"Patient.name[0].given[0]", u"太郎"},
             {"Patient.name[0].extension[0].valueCode", u"IDE"},
             {"Patient.name[1].text", u"ミホン タロウ"},
             {"Patient.name[1].extension[0].valueCode", u"SYL"},
             {"Patient.gender", u"male"},
             {"Patient.birthDate", u"1963-07-15"},
             {"Patient.address[0].text", u"東京都千代田区見本町三丁目4番5号"},
             {"Patient.address[0].state", u"東京都"},
             {"Patient.address[0].city", u"千代田区"},
             {"Practitioner.name[0].text", u"見本 一郎"},
             {"Practitioner.name[0].family", u"見本"},
             {"Practitioner[1].name", u"<missing>"}, // 主治医先生 names nobody
             {"Organization.name", u"みほん内科クリニック"},
             {"Organization.identifier[0].value", u"1312345678"},
             {"Organization.extension[0].valueCoding.code", u"13"},
             {"Organization.extension[1].valueCoding.code", u"1"},
             {"Organization.extension[2].valueIdentifier.value", u"2345678"},
             {"Organization.address[0].text", u"東京都千代田区見本町一丁目2番3号"},
             {"Organization.address[0].postalCode", u"100-0001"},
             {"Organization.telecom[0].system", u"phone"},
             {"Organization.telecom[0].value", u"03-0000-0000"},
             {"Organization.telecom[1].system", u"fax"},
             {"Organization[1].name", u"市立みどり中央病院"},
             {"Organization[1].identifier[0].value", u"1319876543"},
             {"Organization[1].extension[3].valueCodeableConcept.text", u"循環器内科"},
             {"section:920.text.div.lines",
              u"みほん内科クリニック\n〒100-0001　東京都千代田区見本町一丁目2番3号\nTEL/FAX 03-0000-0000\n見本 一郎"},
             {"section:920.entry.size", u"2"},
             {"section:910.text.div.lines", u"市立みどり中央病院\n循環器内科\n主治医先生"},
             {"section:910.entry.size", u"1"},
             {"section:950.text.div.lines", u"御高診お願い致します"},
             {"section:340.text.div.lines", u"高血圧症\n胃潰瘍(疑い,再発)\n糖尿病 2型\n脂質異常症"},
             {"section:340.entry.size", u"4"},
             {"Condition.code.text", u"高血圧症"},
             {"Condition.code.coding[0].code", u"99999999"},
             {"Condition.code.coding[0].display", u"高血圧症"},
             {"Condition.verificationStatus.coding[0].code", u"confirmed"},
             {"Condition.verificationStatus.coding[0].display", u"Confirmed"},
             {"Condition.clinicalStatus.coding[0].display", u"Active"},
             {"Condition[1].verificationStatus.coding[0].display", u"Unconfirmed"},
             {"Condition[1].verificationStatus.coding[0].code", u"unconfirmed"},
             {"Condition.category[0].coding[0].code", u"encounter-diagnosis"},
             {"section:360.text.div.lines", u"いつもお世話になっております。\n高血圧症にて加療中の方です。\nご高診のほ"
                                            u"どよろしくお願い申し上げます。"},
             {"section:430.text.div",
              u"<div xmlns=\"http://www.w3.org/1999/xhtml\"><p>サンプル錠5mg 1錠<br/> 分1朝食後 28日分</p>"
              u"<p>ミホンチン錠250mg 3錠<br/> 分3毎食後 28日分</p></div>"},
             {"section:220.text.div.lines", u"心電図を同封します。"},
         }},
        {"ibm-kanji-in-name",
         [](Letter &l, Clinic &, ReferralInput &in, DocumentIdentity &) {
             // The blank before 花子 is a full-width one. It marks where the family name ends, and
             // the document joins the two parts again with a half-width blank.
             l.patientName = kTakasaki + sj(u"　花子");
             l.sex = sj(u"女");
             in.kana = QStringLiteral("タカサキ ハナコ");
         },
         {{"Patient.name[0].text", u"髙﨑 花子"},
          {"Patient.name[0].family", u"髙﨑"},
          {"Patient.name[0].given[0]", u"花子"},
          {"Patient.gender", u"female"}}},
        {"nec-and-ibm-codes-in-diseases",
         [](Letter &l, Clinic &, ReferralInput &, DocumentIdentity &) {
             // These bytes stand apart from the text after them because a hex escape takes in as
             // many hex digits as it finds: in one literal with the 30, \x90 would be read as
             // \x9030.
             const QByteArray nearlyEqual("\x87\x90", 2); // ≒ in NEC row 13
             // The third entry ends in の疑い, which makes its Condition unconfirmed while the words
             // stay in the text. Its outer blanks go, but those inside it stay.
             l.diseases = untickedEntries({sj(u"糖尿病") + "\xFA\x4B" + sj(u"型"),
                                           "BMI" + nearlyEqual + sj(u"30の肥満症"), sj(u" 心房細動　 の疑い ")});
         },
         {{"section:340.text.div.lines", u"糖尿病Ⅱ型\nBMI≒30の肥満症\n心房細動　 の疑い"},
          {"Condition.code.text", u"糖尿病Ⅱ型"},
          {"Condition[1].code.text", u"BMI≒30の肥満症"},
          {"Condition[2].code.text", u"心房細動　 の疑い"}, // as entered, but for the blanks at its ends
          {"Condition[2].verificationStatus.coding[0].code", u"unconfirmed"}}},
        {"era-meiji",
         [](Letter &l, Clinic &, ReferralInput &, DocumentIdentity &) { l.birthDate = sj(u"明治45年7月29日"); },
         {{"Patient.birthDate", u"1912-07-29"}}},
        {"era-taisho",
         [](Letter &l, Clinic &, ReferralInput &, DocumentIdentity &) { l.birthDate = sj(u"大正15年12月24日"); },
         {{"Patient.birthDate", u"1926-12-24"}}},
        {"era-showa",
         [](Letter &l, Clinic &, ReferralInput &, DocumentIdentity &) { l.birthDate = sj(u"昭和64年1月7日"); },
         {{"Patient.birthDate", u"1989-01-07"}}},
        {"era-heisei",
         [](Letter &l, Clinic &, ReferralInput &, DocumentIdentity &) { l.birthDate = sj(u"平成31年4月30日"); },
         {{"Patient.birthDate", u"2019-04-30"}}},
        {"era-reiwa",
         [](Letter &l, Clinic &, ReferralInput &, DocumentIdentity &) { l.birthDate = sj(u"令和1年5月1日"); },
         {{"Patient.birthDate", u"2019-05-01"}}},
        {"empty-letter",
         [](Letter &l, Clinic &, ReferralInput &, DocumentIdentity &) {
             // Sections 360, 950 and 340 stay in the document with 記載なし when there is nothing to
             // put in them, while 430 and 220 are left out. Without Conditions the bundle has 5
             // entries: Composition, Patient, Practitioner and 2 Organizations.
             l.letterBody = {};
             l.remarks = {sj(u"　"), {}};
             l.purpose = {};
             l.department = {};
             l.referralDoctor = {};
             l.diseases = {};
             l.prescriptions = {};
         },
         {{"section:360.text.div.lines", u"記載なし"},
          {"section:950.text.div.lines", u"記載なし"},
          {"section:340.text.div.lines", u"記載なし"},
          {"section:340.entry.size", u"0"},
          {"section:910.text.div.lines", u"市立みどり中央病院"},
          {"section:430.size", u"0"},
          {"section:220.size", u"0"},
          {"Organization[1].extension.size", u"3"},
          {"Bundle.entry.size", u"5"}}},
        {"ticked-entries",
         [](Letter &l, Clinic &, ReferralInput &, DocumentIdentity &) {
             // A ticked disease gets neither a line nor a Condition, and those after it move up:
             // 糖尿病 2型 goes from Condition[2] to Condition[1], and Condition[3] is gone.
             l.diseases[1].unprinted = true;
             // Rows 2 and 3 are the second drug and its usage line. With a single group left, the
             // div holds the text directly, without the p element that surrounds each group when
             // there are several.
             l.prescriptions[2].unprinted = true;
             l.prescriptions[3].unprinted = true;
         },
         {{"section:340.text.div.lines", u"高血圧症\n糖尿病 2型\n脂質異常症"},
          {"section:340.entry.size", u"3"},
          {"Condition[1].code.text", u"糖尿病 2型"},
          {"Condition[3].code.text", u"<missing>"},
          {"section:430.text.div",
           u"<div xmlns=\"http://www.w3.org/1999/xhtml\">サンプル錠5mg 1錠<br/> 分1朝食後 28日分</div>"}}},
        {"markup-in-letter-text",
         [](Letter &l, Clinic &, ReferralInput &, DocumentIdentity &) {
             // The letter is plain text, so the characters with a meaning in XML are escaped once
             // and nothing typed is taken as markup. A typed &amp; therefore becomes &amp;amp; in
             // the div and reads as &amp; again in its lines.
             l.letterBody = {"CRP<0.3 & WBC>9000", sj(u"\"至急\" と 'ご連絡'"), "<b>" + sj(u"太字") + "</b>&amp;"};
             // Written raw, the first row would vanish as an XML comment, and XML does not allow
             // ]]> in ordinary text.
             l.remarks = {"<!-- x -->", "]]>"};
         },
         {{"section:360.text.div.lines", u"CRP<0.3 & WBC>9000\n\"至急\" と 'ご連絡'\n<b>太字</b>&amp;"},
          {"section:360.text.div", u"<div xmlns=\"http://www.w3.org/1999/xhtml\">CRP&lt;0.3 &amp; "
                                   u"WBC&gt;9000<br/>&quot;至急&quot; と &#39;ご連絡&#39;"
                                   u"<br/>&lt;b&gt;太字&lt;/b&gt;&amp;amp;</div>"},
          {"section:220.text.div.lines", u"<!-- x -->\n]]>"}}},
        {"half-width-blank-in-name",
         [](Letter &l, Clinic &, ReferralInput &, DocumentIdentity &) { l.patientName = sj(u" 見本 太郎 "); },
         {{"Patient.name[0].text", u"見本 太郎"}, {"Patient.name[0].family", u"見本"}}},
        {"name-split-by-the-user",
         [](Letter &l, Clinic &, ReferralInput &in, DocumentIdentity &) {
             l.patientName = sj(u"見本太郎");
             in.name = NameParts{QStringLiteral("見本"), QStringLiteral("太郎")};
         },
         {{"Patient.name[0].text", u"見本 太郎"}, {"Patient.name[0].given[0]", u"太郎"}}},
        {"doctor-named",
         [](Letter &l, Clinic &, ReferralInput &, DocumentIdentity &) {
             // The titles are taken off for the Practitioner's name, while section 910 shows the
             // line as typed. A named doctor is a second entry there, next to the hospital.
             l.referralDoctor = sj(u"鈴木　一郎 先生 御侍史");
         },
         {{"Practitioner[1].name[0].text", u"鈴木 一郎"},
          {"Practitioner[1].name[0].family", u"鈴木"},
          {"section:910.entry.size", u"2"},
          {"section:910.text.div.lines", u"市立みどり中央病院\n循環器内科\n鈴木　一郎 先生 御侍史"}}},
        {"designated-city-and-postal-code",
         [](Letter &l, Clinic &, ReferralInput &, DocumentIdentity &) {
             // The postal code moves out of the address text into its own field. In a city with
             // wards the ward belongs to city, which gives 横浜市中区.
             l.address = sj(u"〒231-0023 神奈川県横浜市中区山下町1-2");
         },
         {{"Patient.address[0].text", u"神奈川県横浜市中区山下町1-2"},
          {"Patient.address[0].state", u"神奈川県"},
          {"Patient.address[0].city", u"横浜市中区"},
          {"Patient.address[0].postalCode", u"231-0023"}}},
        {"address-confirmed-by-the-user",
         [](Letter &l, Clinic &, ReferralInput &in, DocumentIdentity &) {
             l.address = sj(u"愛知県知多郡");
             in.address = AddressParts{QStringLiteral("愛知県"), QStringLiteral("知多郡東浦町")};
         },
         {{"Patient.address[0].text", u"愛知県知多郡"}, {"Patient.address[0].city", u"知多郡東浦町"}}},
        {"destination-code-given",
         [](Letter &l, Clinic &, ReferralInput &in, DocumentIdentity &) {
             l.referralHospital = sj(u"北部病院");
             // The code's first two digits give the hospital's prefecture, here 27. The clinic's
             // own 1312345678 is taken apart the same way, into 13, 1 and 2345678.
             in.destinationCode = QStringLiteral("2719876540");
         },
         {{"Organization[1].name", u"北部病院"},
          {"Organization[1].identifier[0].value", u"2719876540"},
          {"Organization[1].extension[0].valueCoding.code", u"27"}}},
        {"half-width-kana-and-six-digit-insurer",
         [](Letter &, Clinic &, ReferralInput &in, DocumentIdentity &) {
             // ﾀﾞ is two characters in half-width kana, the letter and its sound mark, and has to
             // become the single ダ.
             in.kana = QStringLiteral("ﾐﾎﾝ　ﾀﾞｲｽｹ");
             // The fields between the colons are insurer, symbol, number and branch. A six-digit
             // insurer is filled to eight with zeros in front, 138123 to 00138123, and the empty
             // symbol and branch keep their colons.
             in.insurance = QStringLiteral("138123::12345:");
         },
         {{"Patient.name[1].text", u"ミホン ダイスケ"},
          {"Patient.name[1].given[0]", u"ダイスケ"},
          {"Patient.identifier[1].value", u"00138123::12345:"}}},
        {"no-kana",
         [](Letter &, Clinic &, ReferralInput &in, DocumentIdentity &) { in.kana.clear(); },
         {{"Patient.name.size", u"1"}}},
        {"usage-lines-without-a-printable-drug",
         [](Letter &l, Clinic &, ReferralInput &, DocumentIdentity &) {
             // A row that begins with a blank is a usage line for the drug above it. 分1 goes with
             // its ticked drug, and 分2 has no drug of its own after the blank row, so neither is
             // sent. What is left is ミホンチン錠 with 分3, and テスト軟膏 without a usage line.
             l.prescriptions = untickedEntries({sj(u"ｻﾝﾌﾟﾙ錠5mg 1錠"), sj(u" 分1朝食後 28日分"), sj(u" "),
                                                sj(u" 分2朝夕食後 14日分"), sj(u"ﾐﾎﾝﾁﾝ錠250mg 3錠"),
                                                sj(u" 分3毎食後 28日分"), sj(u"　"), sj(u"ﾃｽﾄ軟膏"), sj(u"  ")});
             l.prescriptions[0].unprinted = true; // every drug of the first group ticked
         },
         {{"section:430.text.div",
           u"<div xmlns=\"http://www.w3.org/1999/xhtml\"><p>ミホンチン錠250mg 3錠<br/> 分3毎食後 28日分</p>"
           u"<p>テスト軟膏</p></div>"}}},
        {"only-blank-usage-lines",
         [](Letter &l, Clinic &, ReferralInput &, DocumentIdentity &) {
             l.prescriptions = untickedEntries({sj(u" "), sj(u"  分1")});
             // Null rows and rows of half-width or full-width blanks count as empty however many
             // there are, so section 360 gets 記載なし as if no body had been written.
             l.letterBody = {sj(u"　"), {}, sj(u" ")};
             l.purpose = sj(u"　");
             l.remarks = {{}, sj(u"心電図を同封します。"), sj(u"　")};
         },
         {{"section:430.size", u"0"},
          {"section:360.text.div.lines", u"記載なし"},
          {"section:950.text.div.lines", u"記載なし"},
          {"section:220.text.div.lines", u"心電図を同封します。"}}},
        {"half-width-kana-everywhere",
         [](Letter &l, Clinic &, ReferralInput &in, DocumentIdentity &) {
             in.destinationCode = QStringLiteral("1319876543");
             l.patientName = sj(u"ﾐﾎﾝ ﾀﾛｳ");
             l.address = sj(u"東京都千代田区見本町1-2 ﾐﾎﾝﾊｲﾂ101");
             l.referralHospital = sj(u"ﾐﾄﾞﾘ病院");
         },
         {{"Patient.name[0].text", u"ミホン タロウ"},
          {"Patient.name[0].family", u"ミホン"},
          {"Patient.address[0].text", u"東京都千代田区見本町1-2 ミホンハイツ101"},
          {"Organization[1].name", u"ミドリ病院"},
          {"section:430.text.div.lines",
           u"サンプル錠5mg 1錠\n 分1朝食後 28日分\nミホンチン錠250mg 3錠\n 分3毎食後 28日分"}}},
        {"doctor-after-department",
         [](Letter &l, Clinic &, ReferralInput &, DocumentIdentity &) {
             // The department in front and 先生 behind are taken off, which leaves one word. It
             // counts as the family name, and no given name is made up. Section 910 still shows
             // the typed line, so the department appears there twice.
             l.referralDoctor = sj(u"循環器内科　佐藤先生");
         },
         {{"Practitioner[1].name[0].text", u"佐藤"},
          {"Practitioner[1].name[0].family", u"佐藤"},
          {"Practitioner[1].name[0].given", u"<missing>"},
          {"section:910.text.div.lines", u"市立みどり中央病院\n循環器内科\n循環器内科　佐藤先生"}}},
        {"doctor-only-a-title",
         [](Letter &l, Clinic &, ReferralInput &, DocumentIdentity &) { l.referralDoctor = sj(u"外科部長"); },
         {{"Practitioner[1].name", u"<missing>"},
          {"section:910.entry.size", u"1"},
          {"section:910.text.div.lines", u"市立みどり中央病院\n循環器内科\n外科部長"}}},
        {"clinic-mail-and-web",
         [](Letter &l, Clinic &, ReferralInput &, DocumentIdentity &) {
             // These rows follow the clinic's address but are no part of it: they become the third
             // and fourth telecom entries, after phone and fax, and the address text stays as it
             // was.
             l.clinicAddress += {sj(u"E-mail: info@mihon-clinic.jp"), sj(u"https://www.mihon-clinic.jp/")};
         },
         {{"Organization.address[0].text", u"東京都千代田区見本町一丁目2番3号"},
          {"Organization.telecom[2].system", u"email"},
          {"Organization.telecom[2].value", u"info@mihon-clinic.jp"},
          {"Organization.telecom[3].system", u"url"},
          {"Organization.telecom[3].value", u"https://www.mihon-clinic.jp/"}}},
        {"era-letter-date-and-reiwa-gannen",
         [](Letter &l, Clinic &, ReferralInput &, DocumentIdentity &) {
             // Full-width digits are read like half-width ones: 令和６ is 2018 + 6 = 2024. In the
             // next row 元年 stands for year 1, so it is 2019.
             l.letterDate = sj(u"令和６年６月３日");
             l.birthDate = sj(u"令和元年５月１日");
         },
         {{"Composition.event[0].period.start", u"2024-06-03"}, {"Patient.birthDate", u"2019-05-01"}}},
        {"page-inside",
         [](Letter &, Clinic &, ReferralInput &in, DocumentIdentity &) {
             // The page's bytes go into a DocumentReference as Base64: 13 bytes make 20
             // characters, the last two of them padding. The second member, the rows the page
             // could not hold, is empty here, so section 220 keeps just the remark.
             in.page = PagePdf{QByteArray("%PDF-1.4 page"), {}};
         },
         {{"section:230.title", u"PDF"},
          {"section:230.text", u"<missing>"},
          {"section:230.entry.size", u"1"},
          {"DocumentReference.content[0].attachment.contentType", u"application/pdf"},
          {"DocumentReference.content[0].attachment.data", u"JVBERi0xLjQgcGFnZQ=="},
          {"section:220.text.div.lines", u"心電図を同封します。"}}},
        {"page-inside-with-rows-it-has-no-room-for",
         [](Letter &, Clinic &, ReferralInput &in, DocumentIdentity &) {
             // Section 230 has no text of its own, so the rows that did not fit are told in
             // section 220, after the remark and an empty line.
             in.page = PagePdf{QByteArray("%PDF-1.4 page"), {QStringLiteral("紹介文: 30行のうち6行")}};
         },
         {{"section:230.entry.size", u"1"},
          {"section:220.text.div.lines",
           u"心電図を同封します。\n\n添付の紹介状（PDF）には次の記載が入りきっていません。"
           u"この電子紹介状の各セクションにはすべて記載しています。\n紹介文: 30行のうち6行"}}},
        {"sent-again-as-version-2",
         [](Letter &, Clinic &, ReferralInput &, DocumentIdentity &id) { id.version = 2; },
         {{"Composition.extension[0].valueString", u"2"},
          {"Composition.identifier.value", u"1312345678^2024^0123456789abcdef0123456789abcdef"}}},
    };
    return cases;
}

class ReferralDocumentTest : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(ReferralDocumentTest, CarriesEachFieldWhereTheMappingPutsIt)
{
    const DocumentCase &c = GetParam();
    Letter letter = referralLetter();
    Clinic clinic = referralClinic();
    ReferralInput input = referralInput();
    DocumentIdentity identity = referralIdentity();
    if (c.change)
        c.change(letter, clinic, input, identity);

    // The identity and the time are handed in, which lets the expectations spell out identifiers
    // and a timestamp to the millisecond.
    const Result<QByteArray> document = buildReferralDocument(letter, clinic, input, identity, referralNow());
    // An assertion, because the lines below dereference the result and have nothing to read when
    // the build was refused.
    ASSERT_TRUE(document.ok()) << qPrintable(document.message());
    QJsonParseError error;
    // After a parse error object() is empty and the paths would read as missing, so the check
    // below stops first, with the parser's own message.
    const QJsonObject bundle = QJsonDocument::fromJson(*document, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << qPrintable(error.errorString());

    for (const auto &[path, value] : c.expected)
        EXPECT_EQ(valueAt(bundle, QString::fromLatin1(path)), QString::fromUtf16(value)) << path;
    // Goes through the sections that are there, also those the case says nothing about, so broken
    // XHTML is found where no expectation looks.
    for (const QJsonObject &section : referralSections(bundle)) {
        QString why;
        if (section.contains(u"text")) {
            EXPECT_TRUE(isWellFormedDiv(section[u"text"][u"div"].toString(), &why)) << qPrintable(why);
        }
    }
    // Reached even after failed EXPECTs, so the file is there to look at; a failed ASSERT above
    // writes none. Two cases with one name would write over each other's file.
    EXPECT_TRUE(writeFile(documentsFolder() + u'/' + QString::fromLatin1(c.name) + QStringLiteral(".json"), *document));
}

// GoogleTest takes letters, digits and underscores in these names but no hyphens, so era-meiji
// runs as era_meiji. The file in documents/ keeps its hyphen.
INSTANTIATE_TEST_SUITE_P(Letters, ReferralDocumentTest, ::testing::ValuesIn(documentCases()), [](const auto &tested) {
    QString name = QString::fromLatin1(tested.param.name);
    name.replace(u'-', u'_');
    return name.toStdString();
});

// Nothing of the page's room limits the document: every row and entry of a
// long letter is sent.
TEST(ReferralDocument, SendsWhatThePageHasNoRoomFor)
{
    Letter letter = referralLetter();
    letter.letterBody.clear();
    letter.diseases.clear();
    letter.prescriptions.clear();
    for (int i = 0; i < 40; ++i)
        letter.letterBody += sj(u"経過") + QByteArray::number(i);
    for (int i = 0; i < 12; ++i)
        letter.diseases += Entry{sj(u"病名") + QByteArray::number(i)};
    // Each round adds a drug and its usage line, told apart by the blank at the start, so 60 rows
    // make 30 groups and 30 p elements.
    for (int i = 0; i < 30; ++i)
        letter.prescriptions += {Entry{sj(u"薬") + QByteArray::number(i)}, Entry{sj(u" 分1 7日分")}};

    const Result<QByteArray> document =
        buildReferralDocument(letter, referralClinic(), referralInput(), referralIdentity(), referralNow());
    ASSERT_TRUE(document.ok());
    const QJsonObject bundle = QJsonDocument::fromJson(*document).object();
    EXPECT_EQ(valueAt(bundle, QStringLiteral("section:360.text.div.lines")).split(u'\n').size(), 40);
    EXPECT_EQ(valueAt(bundle, QStringLiteral("section:340.entry.size")), u"12");
    EXPECT_EQ(valueAt(bundle, QStringLiteral("section:430.text.div")).count(QStringLiteral("<p>")), 30);
    // The long letter goes to the profile check as well, under a name that no case uses.
    EXPECT_TRUE(writeFile(documentsFolder() + QStringLiteral("/long-letter.json"), *document));
}

// Every resource has its own urn:uuid, and every reference names one of them.
TEST(ReferralDocument, ReferencesResolveInsideTheBundle)
{
    Letter letter = referralLetter();
    // A doctor with a name adds a second Practitioner, which brings the bundle from 9 resources to
    // 10.
    letter.referralDoctor = sj(u"鈴木 一郎先生");
    const Result<QByteArray> document =
        buildReferralDocument(letter, referralClinic(), referralInput(), referralIdentity(), referralNow());
    ASSERT_TRUE(document.ok());
    const QString json = QString::fromUtf8(*document);
    // Both patterns rely on the one space after the colon that indented QJsonDocument output has.
    // The 36 characters are the 32 hex digits and 4 hyphens of a UUID.
    static const QRegularExpression fullUrl(QStringLiteral(R"re("fullUrl": "(urn:uuid:[0-9a-f-]{36})")re"));
    static const QRegularExpression reference(QStringLiteral(R"re("reference": "([^"]*)")re"));
    // A set, so two resources that shared one fullUrl would leave fewer than 10.
    QSet<QString> urls;
    for (const auto &m : fullUrl.globalMatch(json))
        urls += m.captured(1);
    EXPECT_EQ(urls.size(), 10); // Composition, Patient, 2 Practitioners, 2 Organizations, 4 Conditions
    // Counted because the lookup alone would still pass if a reference were left out. The expected
    // sum is 16, of which 8 come from the 4 diseases: one from section 340 to each Condition and
    // one from each Condition to its patient.
    int references = 0;
    for (const auto &m : reference.globalMatch(json)) {
        EXPECT_TRUE(urls.contains(m.captured(1))) << qPrintable(m.captured(1));
        ++references;
    }
    // subject, author, custodian, 920, 910, 340, Condition.subject
    EXPECT_EQ(references, 1 + 2 + 1 + 2 + 2 + 4 + 4);
}

} // namespace
