// 500 letters made at random from a clinic's real kinds of text, each with
// the faults the generator chose to put in it: a letter without a fault gives
// a document (written to documents/generated/ for fhircheck), a letter with
// faults a refusal that names exactly those faults and no other. The seed is
// printed; MIRELO_REFERRAL_SEED=<seed> makes the same 500 letters again.

#include "support/ReferralDocuments.h"
#include "support/ReferralJson.h"
#include "support/ReferralTestData.h"
#include "ereferral/DocumentText.h"
#include "ereferral/ReferralData.h"
#include "ereferral/ReferralDocument.h"
#include "support/TestSupport.h"

#include <QJsonDocument>

#include <iostream>
#include <random>
#include <set>

#include <gtest/gtest.h>

using namespace mirelo;
using namespace mirelo::test;
using K = ReferralProblemKind;

namespace {

// Draws letters from fixed tables of Japanese text and holds both the checker and the builder to
// an expected set of problem kinds. The generator starts from the shared test letter, clinic and
// input and overwrites them field by field; where it spoils a field it either notes the kind
// expected or leaves the case harmless, for instance by giving the input that settles it. The test
// then compares that set with what checkReferral reports, and reads back the text of each document
// built. One random engine feeds all choices in sequence, so a draw added, removed or moved
// changes what a seed gives from there on.
constexpr int kLetters = 500;

// Real addresses the rule reads, and the city it gives.
const char16_t *const kAddresses[] = {
    u"北海道札幌市中央区北3条西6丁目",
    u"青森県青森市長島1-1-1",
    u"宮城県仙台市青葉区本町3-8-1",
    u"福島県郡山市朝日1-23-7",
    u"栃木県芳賀郡市貝町市塙1280",
    u"埼玉県さいたま市浦和区高砂3-15-1",
    u"千葉県市川市八幡1-1-1",
    u"東京都千代田区見本町三丁目4番5号",
    u"東京都三宅島三宅村阿古497",
    u"東京都東村山市本町1-2-3",
    u"神奈川県横浜市保土ケ谷区川辺町2-9",
    u"新潟県十日町市千歳町3-3",
    u"三重県四日市市諏訪町1-5",
    u"奈良県高市郡明日香村岡55",
    u"奈良県大和郡山市北郡山町248-4",
    u"京都府京都市上京区下立売通新町西入薮ノ内町",
    u"大阪府堺市堺区南瓦町3-1",
    u"広島県廿日市市下平良1-11-1",
    u"高知県吾川郡いの町1700-1",
    u"福岡県北九州市小倉北区城内1-1",
    u"沖縄県国頭郡恩納村恩納2451",
    u"鹿児島県大島郡瀬戸内町古仁屋船津23",
};
// No family or given name here may hold a blank: a name joined without one is expected to give
// PatientNameNotSplit, and a blank inside a part would let it be split after all.
const char16_t *const kFamilies[] = {u"見本", u"佐藤", u"髙橋", u"山﨑", u"渡邊", u"ﾐﾎﾝ", u"長谷川", u"小鳥遊"};
const char16_t *const kGivens[] = {u"太郎", u"花子", u"一", u"ﾀﾛｳ", u"美智子", u"健太郎", u"さくら"};
// Several of these lie at the edge of an era: 平成元年1月8日 and 令和元年5月1日 are first days, H31.4.30 is
// the last day of Heisei. All must come before 3 June 2024, or a letter counted as faultless would
// be born after its own date.
const char16_t *const kBirthDates[] = {
    u"昭和38年7月15日", u"平成元年1月8日",   u"令和元年5月1日",  u"令和２年１２月３日", u"S63.5.12",
    u"H31.4.30",        u"大正15年12月24日", u"明治45年7月29日", u"１９９０年２月１日", u"2001/10/1"};
// Five spellings of one day, 3 June 2024 (令和6年 is 2024). The birth date fault of 4 June below
// relies on no other day being here.
const char16_t *const kLetterDates[] = {u"2024年6月3日", u"令和6年6月3日", u"R6.6.3", u"２０２４年６月３日",
                                        u"令和６年６月３日"};
const char16_t *const kDoctors[] = {
    u"主治医先生",   u"担当医", u"鈴木　一郎 先生 御侍史", u"循環器内科　佐藤先生",        u"外科部長", u"院長先生",
    u"田中院長先生", u"",       u"ご担当医 御机下",        u"消化器内科 部長 高橋 誠 先生"};
// The "<", "&" and the entry of one wide blank are there for the section texts: the first two must
// be escaped in the markup, the last must not become a text of its own.
const char16_t *const kDiseases[] = {
    u"高血圧症",       u"胃潰瘍(疑い,再発)", u"糖尿病 2型",     u"心房細動の疑い", u"（疑）肺炎",
    u"BMI≒30の肥満症", u"慢性腎臓病Ⅱ期",     u"CRP<0.3 & 発熱", u"ｱﾚﾙｷﾞｰ性鼻炎",   u"　",
    u"脂質異常症"};
const char16_t *const kDrugs[] = {u"ｱﾑﾛｼﾞﾋﾟﾝ錠5mg 1錠", u"タケキャブ錠10mg 1錠", u"ﾚﾊﾞﾐﾋﾟﾄﾞ錠100mg 3錠",
                                  u"メトホルミン塩酸塩錠250mg「トーワ」 2錠", u"ﾃｽﾄ軟膏 10g"};
const char16_t *const kUsages[] = {u" 分1朝食後 28日分", u" １日2回 朝食後、就寝時", u" 分3毎食後 14日分", u" ", u"  "};
const char16_t *const kRows[] = {u"いつもお世話になっております。",
                                 u"",
                                 u"　",
                                 u"<b>至急</b> & \"ご連絡\"",
                                 u"HbA1c 7.2%、eGFR 45。",
                                 u"ｶﾘｳﾑ値 5.5mEq/L",
                                 u"経過観察をお願いします。"};
const char16_t *const kClinicRows[] = {u"〒100-0001　東京都千代田区見本町一丁目2番3号", u"TEL/FAX 03-0000-0000",
                                       u"E-mail: info@mihon-clinic.jp", u"https://www.mihon-clinic.jp/",
                                       u"TEL 03-1111-1111 FAX 03-1111-1112"};
const char16_t *const kKanas[] = {u"ミホン タロウ", u"ﾐﾎﾝ ﾊﾅｺ", u"みほん　さくら", u""};
// Each has four fields parted by colons, of which some may be empty. The first field has eight or
// six digits; the malformed one below has four.
const char16_t *const kInsurances[] = {u"06138123:１２３:４５６７:01", u"138123::12345:", u"39123456:あいう:１８７:05"};

// One letter, its input, and the problems its faults must give.
struct Generated {
    Letter letter;
    Clinic clinic;
    ReferralInput input;
    // A set, because one kind can come from two places: an unreadable character in the name and
    // another in a disease still count once.
    std::set<K> faults;
    QStringList description; // what was chosen, for a failure's message
};

// Makes letters one after another from a single seed. Letter 7 can only be reached by making
// letters 0 to 6 first, as each call of next() goes on from where the engine stands.
class Generator {
public:
    explicit Generator(unsigned seed) : m_random(seed) {}

    Generated next()
    {
        // These fixtures must be free of problems themselves; a fault in one would show up in
        // letters that expect none.
        Generated g;
        g.letter = referralLetter();
        g.clinic = referralClinic();
        g.input = referralInput();
        Letter &l = g.letter;

        // The patient's name, sometimes without a blank (split by the user or not).
        const QString family = pick(kFamilies);
        const QString given = pick(kGivens);
        const bool withoutBlank = chance(10);
        if (withoutBlank) {
            l.patientName = sj(family + given);
            if (chance(50))
                g.input.name = NameParts{withFullWidthKatakana(family), withFullWidthKatakana(given)};
            else
                g.faults.insert(K::PatientNameNotSplit);
        } else {
            l.patientName = sj(family + pick({u"　", u" ", u"　　"}) + given);
        }
        // Only names with a blank get this character, so the name parts given above never have to
        // account for it.
        if (!withoutBlank && chance(3)) {
            l.patientName.prepend("\xF0\x40"); // a user-defined character
            if (chance(50))
                g.input.characterForms.insert(QStringLiteral("F040"), QStringLiteral("髙"));
            else
                g.faults.insert(K::UserDefinedCharacter);
        }
        l.sex = sj(pick({u"男", u"女", u"", u"男性"}));

        // The dates.
        l.letterDate = sj(pick(kLetterDates));
        // A day without its year cannot be read as a date.
        if (chance(3)) {
            l.letterDate = sj(u"6月3日");
            g.faults.insert(K::LetterDateUnreadable);
        }
        l.birthDate = sj(pick(kBirthDates));
        // One chain, so a letter has at most one birth date fault and each kind is expected for a
        // date that has no other.
        if (chance(3)) {
            l.birthDate = sj(u"63年5月12日");
            g.faults.insert(K::BirthDateWithoutEra);
        } else if (chance(3)) {
            // 平成5年 is 1993, no leap year, so 29 February does not exist.
            l.birthDate = sj(u"平成5年2月29日");
            // The comparison needs a letter date that can be read, so this fault is left out where
            // that date was spoiled above. The day chosen, 4 June 2024, is one day after every
            // letter date in the table.
            g.faults.insert(K::BirthDateUnreadable);
        } else if (chance(3) && !g.faults.contains(K::LetterDateUnreadable)) {
            l.birthDate = sj(u"令和6年6月4日");
            g.faults.insert(K::BirthDateAfterLetterDate);
        }

        // The address, with its postal code before, after or in it.
        QString address = pick(kAddresses);
        // Draws 0 to 2 add the code in a different form and 3 adds none; none of them counts as a
        // fault.
        switch (number(4)) {
        case 0: address = QStringLiteral("〒123-4567 ") + address; break;
        case 1: address += QStringLiteral("　〒１２３－４５６７"); break;
        case 2: address = QStringLiteral("1234567 ") + address; break;
        default: break;
        }
        if (chance(5)) {
            address += QStringLiteral(" ﾐﾎﾝﾊｲﾂ101号");
        }
        // Both faults replace the whole address, with the postal code and building added above, so
        // nothing in those can supply the missing part.
        if (chance(3)) {
            address = QStringLiteral("千代田区見本町1-2");
            g.faults.insert(K::AddressWithoutPrefecture);
        } else if (chance(4)) {
            // A district without its town: the city stays open unless the user's parts name it.
            address = QStringLiteral("愛知県知多郡");
            if (chance(50))
                g.input.address = AddressParts{QStringLiteral("愛知県"), QStringLiteral("知多郡東浦町")};
            else
                g.faults.insert(K::AddressCityUndecided);
        }
        l.address = sj(address);

        // The destination: a hospital of byouincode=, or another one with
        // the code given or missing.
        if (chance(15)) {
            l.referralHospital = sj(u"北部病院");
            if (chance(60))
                g.input.destinationCode = QStringLiteral("2719876540");
            else
                g.faults.insert(K::DestinationCodeMissing);
        } else if (chance(3)) {
            g.input.destinationCode = QStringLiteral("4819876543");
            g.faults.insert(K::DestinationCodeMalformed);
        }
        l.department = sj(pick({u"循環器内科", u"", u"消化器内科", u"ﾘﾊﾋﾞﾘﾃｰｼｮﾝ科"}));
        l.referralDoctor = sj(pick(kDoctors));
        l.purpose = sj(pick({u"御高診お願い致します", u"", u"　", u"精査加療のお願い"}));

        // The clinical lists, some entries ticked.
        l.diseases.clear();
        for (int i = number(12); i > 0; --i)
            l.diseases += Entry{sj(pick(kDiseases)), chance(15)};
        // A ticked entry must raise no problem although it holds the same character. The code is
        // F041, not F040, so a form given for the name's character does not settle this one.
        if (chance(4)) {
            const bool ticked = chance(50);
            l.diseases += Entry{"\xF0\x41" + sj(u"病"), ticked};
            if (!ticked)
                g.faults.insert(K::UserDefinedCharacter);
        }
        l.prescriptions.clear();
        // A group is zero to two drugs and then a usage row, so a usage may stand without a drug
        // and may itself be blank.
        for (int group = number(6); group > 0; --group) {
            for (int drug = number(3); drug > 0; --drug)
                l.prescriptions += Entry{sj(pick(kDrugs)), chance(20)};
            l.prescriptions += Entry{sj(pick(kUsages)), chance(10)};
        }
        l.letterBody = rows(30);
        l.remarks = rows(3);
        if (chance(3)) {
            l.remarks += QByteArray("\x85\x40", 2); // bytes that stand for no character
            g.faults.insert(K::UndefinedBytes);
        }
        l.clinicAddress.clear();
        // One to three rows; the clinic's address is never left empty, as no fault is noted for
        // that.
        for (int i = 1 + number(3); i > 0; --i)
            l.clinicAddress += sj(pick(kClinicRows));

        // What the letter does not hold.
        g.input.kana = pick(kKanas);
        if (chance(3)) {
            g.input.kana = QStringLiteral("MIHON TARO");
            g.faults.insert(K::KanaMalformed);
        }
        g.input.insurance = pick(kInsurances);
        if (chance(3)) {
            g.input.insurance.clear();
            g.faults.insert(K::InsuranceMissing);
        } else if (chance(3)) {
            g.input.insurance = QStringLiteral("0613:1:2:3");
            g.faults.insert(K::InsuranceMalformed);
        }
        if (chance(30))
            g.input.page = PagePdf{QByteArray("%PDF-1.4\n% the page\n"),
                                   chance(50) ? QStringList{QStringLiteral("紹介文面：6行")} : QStringList{}};

        g.description = {codec::decode(l.patientName), codec::decode(l.birthDate), codec::decode(l.letterDate),
                         codec::decode(l.address), codec::decode(l.referralDoctor)};
        return g;
    }

private:
    // Gives 0 to below - 1, so below must be at least 1. The standard leaves the distribution's
    // algorithm open: a seed repeats its letters with the same standard library, not necessarily
    // with another.
    int number(int below) { return std::uniform_int_distribution<int>(0, below - 1)(m_random); }
    // chance(3) holds for the draws 0, 1 and 2 of 100.
    bool chance(int percent) { return number(100) < percent; }
    template <std::size_t N> QString pick(const char16_t *const (&texts)[N])
    {
        return QString::fromUtf16(texts[number(int(N))]);
    }
    QString pick(std::initializer_list<const char16_t *> texts)
    {
        return QString::fromUtf16(texts.begin()[number(int(texts.size()))]);
    }
    // The most is included: rows(3) gives 0 to 3 rows, hence the + 1.
    QList<QByteArray> rows(int most)
    {
        QList<QByteArray> out;
        for (int i = number(most + 1); i > 0; --i)
            out += sj(pick(kRows));
        return out;
    }

    std::mt19937 m_random;
};

unsigned seedOfThisRun()
{
    // An empty variable counts as unset, and text that is no number gives the seed 0.
    if (const QByteArray given = qgetenv("MIRELO_REFERRAL_SEED"); !given.isEmpty())
        return given.toUInt();
    return std::random_device{}();
}

TEST(GeneratedLetters, EachGivesADocumentOrARefusalNamingItsRealProblems)
{
    const unsigned seed = seedOfThisRun();
    std::cout << "generated letters: seed " << seed << " (MIRELO_REFERRAL_SEED=" << seed << " repeats them)\n";
    RecordProperty("seed", std::to_string(seed));
    const QString folder = referralDocumentsFolder(QStringLiteral("generated"));
    Generator generator(seed);
    int documents = 0;
    for (int i = 0; i < kLetters; ++i) {
        const Generated g = generator.next();
        const QList<ReferralProblem> problems = checkReferral(g.letter, g.clinic, g.input).problems;
        const Result<QByteArray> document =
            buildReferralDocument(g.letter, g.clinic, g.input, referralIdentity(), referralNow());
        std::set<K> kinds;
        for (const ReferralProblem &p : problems)
            kinds.insert(p.kind);
        // Kinds are compared as sets, so a problem too many fails as surely as one missing, while
        // repeats of a kind do not matter. The first mismatch ends the test.
        ASSERT_EQ(kinds, g.faults) << "seed " << seed << ", letter " << i << ": "
                                   << qPrintable(g.description.join(QStringLiteral(" / "))) << "\n"
                                   << qPrintable(refusalMessage(problems));
        // The builder is called separately from the checker, so this holds the two to the same
        // verdict.
        ASSERT_EQ(document.ok(), problems.isEmpty());
        if (!document.ok())
            continue;
        const QJsonObject bundle = QJsonDocument::fromJson(*document).object();
        for (const QJsonObject &section : referralSections(bundle)) {
            if (!section.contains(u"text"))
                continue;
            const QString div = section[u"text"][u"div"].toString();
            QString why;
            ASSERT_TRUE(isWellFormedDiv(div, &why)) << "seed " << seed << ", letter " << i << ": " << qPrintable(why);
            // trimmed() also strips the wide blank, so a section made only of the tables' blank
            // rows fails here.
            ASSERT_FALSE(divLines(div).join(QString()).trimmed().isEmpty())
                << "seed " << seed << ", letter " << i << ": a section text of blanks only";
        }
        // Letter 7 of seed 42 becomes 42-007.json, so runs with different seeds do not overwrite
        // each other's files.
        ASSERT_TRUE(
            writeFile(folder + QStringLiteral("/%1-%2.json").arg(seed).arg(i, 3, 10, QLatin1Char('0')), *document));
        ++documents;
    }
    std::cout << "generated letters: " << documents << " documents, " << kLetters - documents << " refusals\n";
    // Guards the test's own worth: with faults in nearly every letter, the checks on documents
    // would hardly run. More than 125 of the 500 must give one.
    EXPECT_GT(documents, kLetters / 4);
}

} // namespace
