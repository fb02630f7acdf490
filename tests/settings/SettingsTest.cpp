#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <utility>

#include <gtest/gtest.h>

using namespace mirelo;
using mirelo::test::sj;

namespace {

// The clinic of the built-in lists and nothing else, changed by `edit`.
template <typename Edit> Clinic builtInWith(Edit edit)
{
    Clinic c;
    c.lists = PickLists::builtIn();
    edit(c);
    return c;
}

} // namespace

// densipdf=: only 0 leaves the page out of the electronic referral.
TEST(Settings, PageInsideTheDocument)
{
    for (const auto &[text, page] : {std::pair{"densipdf=0\n", false},
                                     {"densipdf=1\n", true},
                                     {"densipdf= 0 \n", false},
                                     {"densipdf=yes\n", true},
                                     {"densipdf=0\ndensipdf=1\n", true},
                                     {"densipdf=1\ndensipdf=0\n", false}})
        EXPECT_EQ(readSettings(text).referralPage, page) << text;
}

TEST(Settings, TheExampleFile)
{
    const Clinic clinic =
        readSettings(sj(u"byouin=市立中央病院\r\nbyouin=県立医療センター\r\nsinryouka=皮膚科\r\nisi=院長先生\r\n"
                        u"syozai=〒000-0000　○○市○○町一丁目\r\nsyozai=TEL 00-0000-0000\r\nsimei=○○　○○\r\n"
                        u"clinic=○○内科医院\r\nqmxpath=D:\\records\\work\\\r\n"
                        u"kikancode=1311234567\r\nbyouincode=1319876543 市立中央病院\r\ndensipath=/srv/out/\r\n"
                        u"mokuteki=御高診の上、御加療お願い致します\r\nmokuteki=\r\n"));
    EXPECT_EQ(clinic, builtInWith([](Clinic &c) {
                  c.lists.referralHospitals = {sj(u"市立中央病院"), sj(u"県立医療センター")};
                  c.lists.departments.append(sj(u"皮膚科"));
                  c.lists.referralDoctors.append(sj(u"院長先生"));
                  c.lists.physicianNames = {sj(u"○○　○○")};
                  c.address = {sj(u"〒000-0000　○○市○○町一丁目"), sj(u"TEL 00-0000-0000")};
                  c.name = sj(u"○○内科医院");
                  c.workFolder = "D:\\records\\work\\";
                  c.institutionCode = "1311234567";
                  c.hospitalCodes = {sj(u"1319876543 市立中央病院")};
                  c.referralFolder = "/srv/out/";
                  c.lists.purposes << sj(u"御高診の上、御加療お願い致します") << QByteArray();
              }));
    EXPECT_EQ(clinic.lists.departments.size(), 7); // after the six built in
    EXPECT_TRUE(clinic.referralPage);              // densipdf= left out: the page goes in
    EXPECT_EQ(clinic.lists.purposes.size(), 4);    // after the two built in

    // A new letter shows the first hospital and physician; the other pick
    // lists start empty.
    const Letter letter = newLetter(clinic, test::TestToday);
    EXPECT_EQ(letter.referralHospital, sj(u"市立中央病院"));
    EXPECT_EQ(letter.physicianName, sj(u"○○　○○"));
    EXPECT_TRUE(letter.department.isEmpty());
    EXPECT_TRUE(letter.referralDoctor.isEmpty());
    EXPECT_EQ(letter.clinicAddress, clinic.address);
    EXPECT_EQ(letter.letterDate, sj(u"2010年2月22日"));
}

TEST(Settings, LinesThatCanGoWrong)
{
    struct Case {
        const char *what;
        QByteArray content;
        QByteArray clinicName;
    } cases[] = {
        {"the key ends at the first =", "clinic=A=B\n", "A=B"},
        {"keys are case-sensitive", "Clinic=x\n", ""},
        {"a blank before the key", " clinic=x\n", ""},
        {"a blank before the =", "clinic =x\n", ""},
        {"blanks in the value are kept", "clinic= a b \n", " a b "},
        {"the last line wins", "clinic=a\nclinic=b\n", "b"},
        {"an empty last value empties", "clinic=a\nclinic=\n", ""},
        {"a last line without LF is not read", "clinic=a\nclinic=b", "a"},
        {"0x1A ends the file",
         QByteArray("clinic=a\n\x1a"
                    "clinic=b\n",
                    19),
         "a"},
        {"CR is dropped anywhere", "cli\rnic=a\r\r\n", "a"},
        {"comments and blank lines do nothing", "[clinic]\n# clinic=x\n\n", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(readSettings(c.content), builtInWith([&](Clinic &x) { x.name = c.clinicName; })) << c.what;

    EXPECT_EQ(readSettings("qmxpath=a\\\nqmxpath=b\\\n").workFolder, "b\\");
    // An empty first byouin= line leaves the hospital shown empty, though
    // later lines add items.
    const Clinic emptyFirst = readSettings("byouin=\nbyouin=X\n");
    EXPECT_EQ(emptyFirst.lists.referralHospitals, (QList<QByteArray>{"", "X"}));
    EXPECT_EQ(newLetter(emptyFirst, test::TestToday).referralHospital, "");
}

TEST(Settings, LongLineIsCutInto126BytePieces)
{
    // A syozai= line of 130 bytes: its first 126 bytes, key included, are one
    // address line; the rest is a line of its own, which counts only when it
    // begins with a key.
    const QByteArray first = "syozai=" + QByteArray(119, 'a');
    const Clinic clinic = readSettings(first + "clinic=Z\n" + "syozai=" + QByteArray(119, 'b') + "xyz\nqmxpath=w\n");
    EXPECT_EQ(clinic.address, (QList<QByteArray>{QByteArray(119, 'a'), QByteArray(119, 'b')}));
    EXPECT_EQ(clinic.name, QByteArray("Z"));
    EXPECT_EQ(clinic.workFolder, QByteArray("w"));

    // 125 bytes and its LF are still one piece.
    EXPECT_EQ(readSettings("clinic=" + QByteArray(118, 'c') + "\n").name, QByteArray(118, 'c'));
}

TEST(Settings, FileThatCannotBeReadGivesTheBuiltInListsOnly)
{
    const Clinic builtIn = builtInWith([](Clinic &) {});
    EXPECT_EQ(loadSettingsFile(SettingsPlaces{QStringLiteral("/nonexistent"), {}, {}}).clinic, builtIn);
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(settingsFileName()));
    EXPECT_EQ(loadSettingsFile(SettingsPlaces{dir.path(), {}, {}}).clinic, builtIn); // a folder
    EXPECT_EQ(builtIn.lists.departments.size(), 6);
    EXPECT_TRUE(builtIn.lists.referralHospitals.isEmpty());
}

// The keys that name the export's lines for the electronic referral take a
// line the import passes over, written as the number alone; anything else
// leaves the key without effect.
TEST(Settings, ExportLinesForTheElectronicReferral)
{
    EXPECT_EQ(readSettings("kanagyou=2\nhokensyagyou=8\nkigougyou=12\nbangougyou=13\nedabangyou=24\n").extraLines,
              (ExtraExportLines{2, 8, 12, 13, 24}));

    struct Case {
        QByteArray value;
        int line;
    } cases[] = {
        {"7", 7},  {"07", 7}, {"4", 4},  {"11", 11},                                   // lines the import passes over
        {"1", 0},  {"3", 0},  {"5", 0},  {"6", 0},   {"10", 0}, {"25", 0}, {"0", 0},   // lines it reads
        {" 7", 0}, {"7 ", 0}, {"+7", 0}, {"x", 0},   {"", 0},   {"７", 0}, {"100", 0}, // no number alone
    };
    for (const Case &c : cases) {
        const QByteArray content = sj(u"kanagyou=") + sj(QString::fromUtf8(c.value)) + "\n";
        EXPECT_EQ(readSettings(content).extraLines.kana, c.line) << c.value.constData();
    }
    // The last usable line wins.
    EXPECT_EQ(readSettings("kanagyou=2\nkanagyou=9\nkanagyou=3\n").extraLines.kana, 9);
}

TEST(Settings, ReplyDays)
{
    struct Case {
        const char16_t *line;
        std::optional<int> days;
    } cases[] = {
        {u"hensyokigen=30", 30},  {u"hensyokigen=7", 7},      {u"hensyokigen=0014", 14}, {u"hensyokigen=0", {}},
        {u"hensyokigen= 30", {}}, {u"hensyokigen=３０", {}},  {u"hensyokigen=-5", {}},   {u"hensyokigen=30日", {}},
        {u"hensyokigen=", {}},    {u"hensyokigen=99999", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(readSettings(sj(c.line) + "\n").replyDays, c.days) << QString::fromUtf16(c.line).toStdString();
    EXPECT_EQ(readSettings({}).replyDays, std::nullopt);
}
