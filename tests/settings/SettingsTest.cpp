#include "letter/MemoryLetter.h"
#include "settings/Settings.h"
#include "letter/TextCodec.h"

#include <QFile>
#include <QTemporaryDir>
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace mirelo;
using mirelo::test::sj;

namespace {

struct Loaded {
    MemoryLetter letter;
    WindowState state;
};

void load(Loaded &out, const QByteArray &content)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mirelo.ini"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    loadSettings(out.letter, out.state, path);
}

} // namespace

TEST(Settings, TheExampleFile)
{
    Loaded l;
    load(l, sj(u"byouin=市立中央病院\r\nbyouin=県立医療センター\r\nsinryouka=皮膚科\r\nisi=院長先生\r\n"
               u"syozai=〒000-0000　○○市○○町一丁目\r\nsyozai=TEL 00-0000-0000\r\nsimei=○○　○○\r\n"
               u"clinic=○○内科医院\r\nqmxpath=D:\\records\\work\\\r\n"));
    EXPECT_EQ(l.letter.items(Field::ReferralHospital),
              (QList<QByteArray>{sj(u"市立中央病院"), sj(u"県立医療センター")}));
    EXPECT_EQ(l.letter.text(Field::ReferralHospital), sj(u"市立中央病院"));
    EXPECT_EQ(l.letter.items(Field::Department).size(), 7);
    EXPECT_EQ(l.letter.items(Field::Department).last(), sj(u"皮膚科"));
    EXPECT_TRUE(l.letter.text(Field::Department).isEmpty());
    EXPECT_EQ(l.letter.items(Field::ReferralDoctor), (QList<QByteArray>{sj(u"主治医先生"), sj(u"院長先生")}));
    EXPECT_TRUE(l.letter.text(Field::ReferralDoctor).isEmpty());
    EXPECT_EQ(l.letter.lines(Field::ClinicAddress),
              (QList<QByteArray>{sj(u"〒000-0000　○○市○○町一丁目"), sj(u"TEL 00-0000-0000")}));
    EXPECT_EQ(l.letter.caretPosition(Field::ClinicAddress), 0);
    EXPECT_EQ(l.letter.text(Field::PhysicianName), sj(u"○○　○○"));
    EXPECT_EQ(l.letter.text(Field::ClinicName), sj(u"○○内科医院"));
    EXPECT_EQ(l.state.workFolder, QByteArray("D:\\records\\work\\"));
    EXPECT_EQ(l.letter.text(Field::WorkFolderDisplay), QByteArray("D:\\records\\work\\"));
}

TEST(Settings, LinesThatCanGoWrong)
{
    struct Case {
        const char *what;
        QByteArray content;
        Field field;
        QByteArray text;
    } cases[] = {
        {"the key ends at the first =", "clinic=A=B\n", Field::ClinicName, "A=B"},
        {"keys are case-sensitive", "Clinic=x\n", Field::ClinicName, ""},
        {"a blank before the key", " clinic=x\n", Field::ClinicName, ""},
        {"a blank before the =", "clinic =x\n", Field::ClinicName, ""},
        {"blanks in the value are kept", "clinic= a b \n", Field::ClinicName, " a b "},
        {"the last line wins", "clinic=a\nclinic=b\n", Field::ClinicName, "b"},
        {"an empty last value empties", "clinic=a\nclinic=\n", Field::ClinicName, ""},
        {"a last line without LF is not read", "clinic=a\nclinic=b", Field::ClinicName, "a"},
        {"0x1A ends the file",
         QByteArray("clinic=a\n\x1a"
                    "clinic=b\n",
                    19),
         Field::ClinicName, "a"},
        {"CR is dropped anywhere", "cli\rnic=a\r\r\n", Field::ClinicName, "a"},
        {"two qmxpath lines: the second wins", "qmxpath=a\\\nqmxpath=b\\\n", Field::WorkFolderDisplay, "b\\"},
        {"first byouin empty: empty shown text", "byouin=\nbyouin=X\n", Field::ReferralHospital, ""},
        {"comments and blank lines do nothing", "[clinic]\n# clinic=x\n\n", Field::ClinicName, ""},
    };
    for (const Case &c : cases) {
        Loaded l;
        load(l, c.content);
        EXPECT_EQ(l.letter.text(c.field), c.text) << c.what;
    }
}

TEST(Settings, LongLineIsCutInto126BytePieces)
{
    // A syozai= line of 130 bytes: its first 126 bytes, key included, are one
    // address line; the rest is a line of its own, which counts only when it
    // begins with a key.
    const QByteArray first = "syozai=" + QByteArray(119, 'a');
    Loaded l;
    load(l, first + "clinic=Z\n" + "syozai=" + QByteArray(119, 'b') + "xyz\nqmxpath=w\n");
    EXPECT_EQ(l.letter.lines(Field::ClinicAddress), (QList<QByteArray>{QByteArray(119, 'a'), QByteArray(119, 'b')}));
    EXPECT_EQ(l.letter.text(Field::ClinicName), QByteArray("Z"));
    EXPECT_EQ(l.state.workFolder, QByteArray("w"));

    // 125 bytes and its LF are still one piece.
    Loaded m;
    load(m, "clinic=" + QByteArray(118, 'c') + "\n");
    EXPECT_EQ(m.letter.text(Field::ClinicName), QByteArray(118, 'c'));
}

TEST(Settings, MissingFileIsPassedOverInSilence)
{
    MemoryLetter letter;
    WindowState state;
    loadSettings(letter, state, QStringLiteral("/nonexistent/mirelo.ini"));
    EXPECT_TRUE(state.workFolder.isEmpty());
    EXPECT_TRUE(letter.items(Field::ReferralHospital).isEmpty());
    EXPECT_EQ(letter.items(Field::Department).size(), 6);
}
