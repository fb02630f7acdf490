#include "letter/Command.h"
#include "import/Import.h"
#include "letter/LetterError.h"
#include "support/ExportBuilder.h"
#include "letter/Paths.h"
#include "support/TestLetter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mirelo;
using mirelo::test::sj;

namespace {

const QString kNoFile = QStringLiteral("当月診療の無いファイルです");

// Lines 1 to 24 of an export; line numbers from 1, as the import counts them.
QList<QByteArray> header()
{
    return test::exportHeader({.number = "1001",
                               .name = u"見本　太郎",
                               .sex = u"男",
                               .address = u"東京都千代田区見本町1-2-3",
                               .birthLine = "s63 5 12"});
}

QByteArray joined(const QList<QByteArray> &lines)
{
    return test::joinedLines(lines);
}

struct Letter : test::TestLetter {
    QTemporaryDir dir;

    QString write(const QByteArray &data, const QString &name = QStringLiteral("export"))
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(test::writeFile(path, data));
        return path;
    }

    // Imports `data`; gives the error that ended the import, or an empty text.
    QString import(const QByteArray &data)
    {
        try {
            importPatientExport(ctx, write(data));
        } catch (const LetterError &e) {
            return e.message();
        }
        return {};
    }

    // Every field and every pick list, for "nothing changed" checks.
    QList<QByteArray> snapshot() const
    {
        QList<QByteArray> all;
        for (Field f : letterFields()) {
            all += fields.text(f);
            all += fields.items(f);
            all += fields.entries(f);
            all += fields.lines(f);
            all += QByteArray::number(fields.entryCount(f));
        }
        return all;
    }

    void fillEverything()
    {
        fields.setText(Field::WorkFolderDisplay, "old WorkFolderDisplay");
        for (Field f : letterFields()) {
            switch (kindOf(f)) {
            case FieldKind::PickList: fields.appendItem(f, "item"); [[fallthrough]];
            case FieldKind::SingleLine: fields.setText(f, QByteArray("old ") + fieldName(f)); break;
            case FieldKind::CheckedList: fields.appendEntry(f, "old entry"); break;
            case FieldKind::MultiLine: fields.appendLine(f, "old line"); break;
            }
        }
    }
};

} // namespace

TEST(Import, WorkedExampleFile)
{
    Letter l;
    QList<QByteArray> lines = header();
    lines += test::workedExampleSectionLines();
    l.state.commandLineFile = QStringLiteral("/tmp/export");
    // Lines end in CR LF in the record system's files; the CRs are dropped.
    EXPECT_EQ(l.import(joined(lines).replace("\n", "\r\n")), QString());
    EXPECT_EQ(l.fields.text(Field::PatientNumber), "1001");
    EXPECT_EQ(l.fields.text(Field::PatientName), sj(u"見本　太郎"));
    EXPECT_EQ(l.fields.text(Field::Sex), sj(u"男"));
    EXPECT_EQ(l.fields.text(Field::Address), sj(u"東京都千代田区見本町1-2-3"));
    EXPECT_EQ(l.fields.text(Field::BirthDate), sj(u"昭和63年5月12日"));
    EXPECT_EQ(l.fields.text(Field::Age), sj(u"21歳"));
    EXPECT_EQ(l.fields.entries(Field::Diseases),
              (QList<QByteArray>{sj(u"高血圧症"), sj(u"胃潰瘍(疑い,再発)"), sj(u"糖尿病 2型 合併症")}));
    EXPECT_EQ(l.fields.entries(Field::Prescriptions),
              (QList<QByteArray>{sj(u"ｱｲｳ錠5mg3錠"), sj(u" 14日分"), sj(u"ｶｷｸ7.5g"), sj(u" 7日分"), sj(u" 14日分")}));
    EXPECT_TRUE(l.host.shown.isEmpty());
}

TEST(Import, LineNumbersCountReadsOf62Bytes)
{
    const QByteArray b61(61, 'n'), b62(62, 'n');
    // "A", 34 two-byte characters, "B": 70 bytes; the piece boundary cuts the 31st character.
    const QByteArray address70 = "A" + sj(u"あ").repeated(34) + "B";
    struct Case {
        const char *what;
        QList<QByteArray> lines; // physical lines
        QByteArray tail;         // bytes after the last LF
        QByteArray name, sex, address, birthDate;
    } cases[] = {
        {"61 bytes and LF are one line",
         {"1", "2", b61, "4", "F", "adr", "7", "8", "9", "s63 5 12"},
         {},
         b61,
         "F",
         "adr",
         sj(u"昭和63年5月12日")},
        {"62 bytes give the text, then an empty line",
         {"1", "2", b62, "F", "adr", "7", "8", "9", "s63 5 12"},
         {},
         b62,
         "F",
         "adr",
         sj(u"昭和63年5月12日")},
        {"a 70-byte address shifts the later lines",
         {"1", "2", "N", "4", "F", address70, "7", "8", "s63 5 12", "x"},
         {},
         "N",
         "F",
         address70.first(62),
         sj(u"昭和63年5月12日")},
        {"a last line without LF is not used", {"1", "2", "N", "4"}, "F", "N", {}, {}, {}},
        {"a last piece of 62 bytes without LF is used", {"1", "2", "N", "4"}, b62, "N", b62, {}, {}},
    };
    for (const auto &c : cases) {
        Letter l;
        EXPECT_EQ(l.import(joined(c.lines) + c.tail), QString()) << c.what;
        EXPECT_EQ(l.fields.text(Field::PatientName), c.name) << c.what;
        EXPECT_EQ(l.fields.text(Field::Sex), c.sex) << c.what;
        EXPECT_EQ(l.fields.text(Field::Address), c.address) << c.what;
        EXPECT_EQ(l.fields.text(Field::BirthDate), c.birthDate) << c.what;
    }
}

TEST(Import, FirstLineGivesThePatientNumberOnlyWithACommandLineFile)
{
    struct Case {
        QByteArray line;
        const char *commandLineFile;
        QByteArray number;
    } cases[] = {
        {"ABC\\12345(XYZ", "/tmp/f", "12345"},
        {"12345(XYZ", "/tmp/f", "12345"},  // no "\": from the start
        {"ABC\\12345", "/tmp/f", "12345"}, // no "(": to the end
        {"A(B\\12345(", "/tmp/f", ""},     // "(" before "\": empty
        {"\\(", "/tmp/f", ""},
        {sj(u"表123(x"), "/tmp/f", sj(u"表123")}, // the second byte of 表 is no "\"
        {sj(u"表\\777(x"), "/tmp/f", "777"},
        {"ABC\\12345(XYZ", "", "typed"}, // started without a file: stays as typed
    };
    for (const auto &c : cases) {
        Letter l;
        l.state.commandLineFile = QString::fromUtf8(c.commandLineFile);
        l.fields.setText(Field::PatientNumber, "typed");
        QList<QByteArray> lines = header();
        lines[0] = c.line;
        EXPECT_EQ(l.import(joined(lines)), QString()) << c.line.constData();
        EXPECT_EQ(l.fields.text(Field::PatientNumber), c.number) << c.line.constData();
    }
}

TEST(Import, AnErrorEndsTheImportAndKeepsWhatWasWritten)
{
    struct Case {
        const char *what;
        QByteArray line10;
        QList<QByteArray> sections;
        QString message;
        QByteArray birthDate;
        QList<QByteArray> diseases, prescriptions;
    } cases[] = {
        {"empty line 10", "", {"$A 1"}, QStringLiteral("取込ファイルの10行目が空です"), {}, {}, {}},
        {"line 10 not a number", "s6x 5 12", {"$A 1"}, QStringLiteral("'6x' は数値ではありません"), {}, {}, {}},
        {"empty section line",
         "s63 5 12",
         {"$A 1", "", "B 1"},
         QStringLiteral("取込ファイルの26行目が空です"),
         sj(u"昭和63年5月12日"),
         {"A"},
         {}},
        {"a 62-byte section line gives an empty line",
         "s63 5 12",
         {"$A 1", QByteArray(62, 'B'), "C 1"},
         QStringLiteral("取込ファイルの27行目が空です"),
         sj(u"昭和63年5月12日"),
         {"A", QByteArray(62, 'B')},
         {}},
        {"group index outside the list",
         "s63 5 12",
         {"$A 1", "%P", " b1", "&p0", "p5", "p0"},
         QStringLiteral("ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (5)"),
         sj(u"昭和63年5月12日"),
         {"A"},
         {"P", " 1"}},
    };
    for (const auto &c : cases) {
        Letter l;
        l.fillEverything();
        QList<QByteArray> lines = header();
        lines[9] = c.line10;
        lines += c.sections;
        EXPECT_EQ(l.import(joined(lines)), c.message) << c.what;
        EXPECT_EQ(l.fields.text(Field::PatientName), sj(u"見本　太郎")) << c.what;
        EXPECT_EQ(l.fields.text(Field::Address), sj(u"東京都千代田区見本町1-2-3")) << c.what;
        EXPECT_EQ(l.fields.text(Field::BirthDate), c.birthDate) << c.what;
        EXPECT_EQ(l.fields.text(Field::Age), c.birthDate.isEmpty() ? QByteArray() : sj(u"21歳")) << c.what;
        EXPECT_EQ(l.fields.entries(Field::Diseases), c.diseases) << c.what;
        EXPECT_EQ(l.fields.entries(Field::Prescriptions), c.prescriptions) << c.what;
        EXPECT_EQ(l.fields.text(Field::Purpose), QByteArray()) << c.what; // emptied before the error
    }
}

TEST(Import, ReplacesAFilledLetterAndKeepsTheClinicFields)
{
    Letter l;
    l.fillEverything();
    // Six lines only: name, sex and address; the rest of step 2's fields stay empty.
    EXPECT_EQ(l.import(joined(header().first(6))), QString());
    for (Field f :
         {Field::PatientNumber, Field::LetterDate, Field::ClinicName, Field::PhysicianName, Field::WorkFolderDisplay})
        EXPECT_EQ(l.fields.text(f), QByteArray("old ") + fieldName(f)) << fieldName(f);
    EXPECT_EQ(l.fields.lines(Field::ClinicAddress), QList<QByteArray>{"old line"});
    for (Field f : {Field::BirthDate, Field::Age, Field::ReferralHospital, Field::Purpose, Field::Department,
                    Field::ReferralDoctor})
        EXPECT_EQ(l.fields.text(f), QByteArray()) << fieldName(f);
    for (Field f :
         {Field::ReferralHospital, Field::Purpose, Field::Department, Field::ReferralDoctor, Field::PhysicianName})
        EXPECT_EQ(l.fields.items(f), designTimeItems(f) + QList<QByteArray>{"item"}) << fieldName(f);
    for (Field f : {Field::Diseases, Field::Prescriptions})
        EXPECT_EQ(l.fields.entryCount(f), 0) << fieldName(f);
    for (Field f : {Field::LetterBody, Field::Remarks})
        EXPECT_EQ(l.fields.lineCount(f), 0) << fieldName(f);
    EXPECT_EQ(l.fields.text(Field::PatientName), sj(u"見本　太郎"));
    EXPECT_EQ(l.fields.text(Field::Sex), sj(u"男"));
    EXPECT_EQ(l.fields.text(Field::Address), sj(u"東京都千代田区見本町1-2-3"));

    // An empty file empties the same fields and shows nothing.
    Letter e;
    e.fillEverything();
    EXPECT_EQ(e.import({}), QString());
    EXPECT_EQ(e.fields.text(Field::PatientName), QByteArray());
    EXPECT_EQ(e.fields.text(Field::ClinicName), "old ClinicName");
    EXPECT_TRUE(e.host.shown.isEmpty());
}

TEST(Import, AFileThatCannotBeOpenedChangesNothing)
{
    Letter l;
    l.fillEverything();
    const QList<QByteArray> before = l.snapshot();
    for (const QString &path : {l.dir.filePath("missing"), QString(), l.dir.path()}) {
        l.host.messages.clear();
        importPatientExport(l.ctx, path);
        EXPECT_EQ(l.host.messages, QStringList{kNoFile}) << path.toStdString();
        EXPECT_EQ(l.snapshot(), before) << path.toStdString();
    }
}

TEST(Import, NewByPatientNumber)
{
    EXPECT_EQ(patientExportPath("D:\\data\\", "12345"), "D:\\data\\1" + dirSeparator() + "12345");

    Letter l;
    l.state.workFolder = QFile::encodeName(l.dir.path()) + dirSeparator();
    QDir(l.dir.path()).mkpath("1");
    l.write(joined(header()), "1/1001");

    // An empty number: an error, and nothing changes.
    l.fillEverything();
    l.fields.setText(Field::PatientNumber, {});
    const QList<QByteArray> before = l.snapshot();
    try {
        importByNumber(l.ctx);
        ADD_FAILURE() << "no error for an empty number";
    } catch (const LetterError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("ファイル名(患者番号)が入力されていません"));
    }
    EXPECT_EQ(l.snapshot(), before);

    // Numbers that would read outside the work folder count as files that cannot be opened.
    l.write(joined(header()), "outside");
    // 0x81 "/" is one broken character to the search but a separator to the file system.
    QDir(l.dir.path()).mkpath(nativePath("\x81/\x81"));
    l.write(joined(header()), nativePath("\x81/\x81/outside"));
    for (const QByteArray &number : {QByteArray("."), QByteArray(".."), QByteArray("1/1001"), QByteArray("1\\1001"),
                                     QByteArray("../outside"), QByteArray("\x81/outside")}) {
        l.fields.setText(Field::PatientNumber, number);
        l.host.messages.clear();
        EXPECT_FALSE(importByNumber(l.ctx)) << number.constData();
        EXPECT_EQ(l.host.messages, QStringList{kNoFile}) << number.constData();
        EXPECT_EQ(l.fields.text(Field::PatientName), "old PatientName") << number.constData();
    }

    l.fields.setText(Field::PatientNumber, "1001");
    l.host.messages.clear();
    EXPECT_TRUE(importByNumber(l.ctx));
    EXPECT_TRUE(l.host.messages.isEmpty());
    EXPECT_EQ(l.fields.text(Field::PatientName), sj(u"見本　太郎"));
    EXPECT_EQ(l.fields.text(Field::PatientNumber), "1001");

    l.fields.setText(Field::PatientNumber, "1002");
    EXPECT_FALSE(importByNumber(l.ctx));
    EXPECT_EQ(l.host.messages, QStringList{kNoFile});
}

// The demo clinic's exports (today 2024-06-03) import without an error.
TEST(Import, DemoExportsImportWhole)
{
    struct Case {
        QByteArray number;
        const char16_t *name, *birthDate, *age;
        int diseases;
        QList<const char16_t *> prescriptions;
    } cases[] = {
        {"1001",
         u"見本　太郎",
         u"昭和38年7月15日",
         u"60歳",
         4,
         {u"ｻﾝﾌﾟﾙ錠5mg1錠", u" 28日分", u"ﾐﾎﾝﾁﾝ錠250mg3錠", u" 28日分", u"ｶｹｲ7.5g", u" 14日分"}},
        {"1002",
         u"見本　花子",
         u"平成2年10月1日",
         u"33歳",
         3,
         {u"ﾃｽﾄﾛﾝ錠10mg1錠", u"ﾀﾒｼﾉﾝ錠2mg1錠", u" 30日分", u"ｺﾄﾘ吸入液 1本", u" "}},
        {"1003", u"試　一子", u"令和2年4月18日", u"4歳", 2, {u"ﾐﾎﾝｼﾛｯﾌﾟ 3mL", u" 5日分", u"ｺﾄﾘ1.5g", u" 5日分"}},
        {"1004",
         u"例　次郎",
         u"大正14年3月3日",
         u"99歳",
         3,
         {u"ﾎﾈﾂﾖｰﾙ錠1mg1錠", u"ﾐﾎﾝﾌﾛｰ錠20mg1錠", u" 28日分", u"ﾐﾎﾝ2.5g", u" 28日分", u"ﾃｽﾄｸﾞﾙ湿布 14枚", u" 14日分"}},
    };
    for (const auto &c : cases) {
        Letter l;
        l.state.today = {2024, 6, 3};
        l.state.workFolder = MIRELO_SOURCE_DIR "/examples/clinic/work/";
        l.fields.setText(Field::PatientNumber, c.number);
        runCommand(l.host, [&] { importByNumber(l.ctx); });
        EXPECT_TRUE(l.host.shown.isEmpty()) << c.number.constData() << l.host.shown.join('\n').toStdString();
        EXPECT_EQ(l.fields.text(Field::PatientName), sj(c.name)) << c.number.constData();
        EXPECT_EQ(l.fields.text(Field::BirthDate), sj(c.birthDate)) << c.number.constData();
        EXPECT_EQ(l.fields.text(Field::Age), sj(c.age)) << c.number.constData();
        EXPECT_EQ(l.fields.entryCount(Field::Diseases), c.diseases) << c.number.constData();
        QList<QByteArray> prescriptions;
        for (const char16_t *p : c.prescriptions)
            prescriptions.append(sj(p));
        EXPECT_EQ(l.fields.entries(Field::Prescriptions), prescriptions) << c.number.constData();
    }
}
