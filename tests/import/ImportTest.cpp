#include "import/Import.h"
#include "letter/Paths.h"
#include "support/ExportBuilder.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mirelo;
using mirelo::test::sj;

namespace {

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

// An export read over `base` on the test date, started without an export file.
LetterRead imported(const QByteArray &data, const Letter &base = {}, bool numberFromFirstLine = false)
{
    // With numberFromFirstLine left false, the patient number is the one in base, whatever the
    // first line says.
    return importExport(data, base, test::TestToday, numberFromFirstLine);
}

// A letter with every field holding something.
Letter filled()
{
    Letter l;
    for (Field f : letterFields()) {
        // The text holds the field's own name, so two fields swapped by mistake would not compare
        // equal. The list entry is ticked, unlike the entries an import creates.
        switch (kindOf(f)) {
        case FieldKind::SingleLine:
        case FieldKind::PickList: l.text(f) = QByteArray("old ") + fieldName(f); break;
        case FieldKind::CheckedList: l.entries(f) = {Entry{"old entry", true}}; break;
        case FieldKind::MultiLine: l.rows(f) = {"old line"}; break;
        }
    }
    return l;
}

QList<Entry> unticked(std::initializer_list<QByteArray> texts)
{
    return test::untickedEntries(QList<QByteArray>(texts));
}

} // namespace

TEST(Import, ExampleFile)
{
    QList<QByteArray> lines = header();
    lines += test::exampleSectionLines();
    // Lines end in CR LF in the record system's files; the CRs are dropped.
    const LetterRead read = imported(joined(lines).replace("\n", "\r\n"), {}, true);
    Letter expected;
    expected.patientNumber = "1001";
    expected.patientName = sj(u"見本　太郎");
    expected.sex = sj(u"男");
    expected.address = sj(u"東京都千代田区見本町1-2-3");
    expected.birthDate = sj(u"昭和63年5月12日");
    // Shōwa 63 is 1988. The test date, 22 February 2010, comes before the birthday in May, so the
    // age is 2010 - 1988 - 1 = 21.
    expected.age = sj(u"21歳");
    expected.diseases = unticked({sj(u"高血圧症"), sj(u"胃潰瘍(疑い,再発)"), sj(u"糖尿病 2型 合併症")});
    expected.prescriptions =
        unticked({sj(u"ｱｲｳ錠5mg3錠"), sj(u" 14日分"), sj(u"ｶｷｸ7.5g"), sj(u" 7日分"), sj(u" 14日分")});
    // Comparing the whole result also proves that the fields not set in expected stayed empty.
    EXPECT_EQ(read, (LetterRead{expected, std::nullopt}));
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
        const LetterRead read = imported(joined(c.lines) + c.tail);
        EXPECT_EQ(read.error, std::nullopt) << c.what;
        EXPECT_EQ(read.letter.patientName, c.name) << c.what;
        EXPECT_EQ(read.letter.sex, c.sex) << c.what;
        EXPECT_EQ(read.letter.address, c.address) << c.what;
        EXPECT_EQ(read.letter.birthDate, c.birthDate) << c.what;
    }
}

TEST(Import, FirstLineGivesThePatientNumberOnlyWithACommandLineFile)
{
    // The number lies between the "\" and the first "(". In "A(B\12345(" the first "(" stands
    // before the "\", so nothing is left between them. In Shift-JIS 表 is the bytes 0x95 0x5C, and
    // 0x5C is also "\": a search byte by byte would cut inside the character and give 123 instead
    // of 表123.
    struct Case {
        QByteArray line;
        bool startedWithExport;
        QByteArray number;
    } cases[] = {
        {"ABC\\12345(XYZ", true, "12345"},
        {"12345(XYZ", true, "12345"},  // no "\": from the start
        {"ABC\\12345", true, "12345"}, // no "(": to the end
        {"A(B\\12345(", true, ""},     // "(" before "\": empty
        {"\\(", true, ""},
        {sj(u"表123(x"), true, sj(u"表123")}, // the second byte of 表 is no "\"
        {sj(u"表\\777(x"), true, "777"},
        {"ABC\\12345(XYZ", false, "typed"}, // started without a file: stays as typed
    };
    for (const auto &c : cases) {
        // A value of its own for the kept number, so that kept, emptied and read from the line are
        // three different results.
        Letter typed;
        typed.patientNumber = "typed";
        QList<QByteArray> lines = header();
        lines[0] = c.line;
        const LetterRead read = imported(joined(lines), typed, c.startedWithExport);
        EXPECT_EQ(read.error, std::nullopt) << c.line.constData();
        EXPECT_EQ(read.letter.patientNumber, c.number) << c.line.constData();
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
        QList<QByteArray> lines = header();
        lines[9] = c.line10;
        lines += c.sections;
        // Starts from a filled letter, so an empty field below was emptied by the import and not
        // merely left unset.
        const LetterRead read = imported(joined(lines), filled());
        EXPECT_EQ(read.error, c.message) << c.what;
        EXPECT_EQ(read.letter.patientName, sj(u"見本　太郎")) << c.what;
        EXPECT_EQ(read.letter.address, sj(u"東京都千代田区見本町1-2-3")) << c.what;
        EXPECT_EQ(read.letter.birthDate, c.birthDate) << c.what;
        EXPECT_EQ(read.letter.age, c.birthDate.isEmpty() ? QByteArray() : sj(u"21歳")) << c.what;
        EXPECT_EQ(entryTexts(read.letter.diseases), c.diseases) << c.what;
        EXPECT_EQ(entryTexts(read.letter.prescriptions), c.prescriptions) << c.what;
        EXPECT_EQ(read.letter.purpose, QByteArray()) << c.what; // emptied before the error
    }
}

TEST(Import, ReplacesAFilledLetterAndKeepsTheClinicFields)
{
    // Six lines only: name, sex and address; the other replaced fields are emptied.
    Letter expected = filled();
    // The fields emptied here are the ones an import replaces; each field not named must come
    // through with its old value.
    for (QByteArray *text : {&expected.birthDate, &expected.age, &expected.referralHospital, &expected.purpose,
                             &expected.department, &expected.referralDoctor})
        text->clear();
    expected.diseases.clear();
    expected.prescriptions.clear();
    expected.letterBody.clear();
    expected.remarks.clear();
    expected.patientName = sj(u"見本　太郎");
    expected.sex = sj(u"男");
    expected.address = sj(u"東京都千代田区見本町1-2-3");
    EXPECT_EQ(imported(joined(header().first(6)), filled()), (LetterRead{expected, std::nullopt}));

    // An empty file empties the same fields and fills nothing.
    expected.patientName.clear();
    expected.sex.clear();
    expected.address.clear();
    EXPECT_EQ(imported({}, filled()), (LetterRead{expected, std::nullopt}));

    // The fields the window shows after an import are those that change.
    for (Field f : letterFields()) {
        // Checked in both directions: a field listed in importedFields() that keeps its value
        // fails, and so does one that changes without being listed.
        const bool changes = importedFields().contains(f);
        // The patient number must be listed regardless of the comparison, as an import can take it
        // from the first line.
        const bool isNumber = f == Field::PatientNumber;
        Letter a = filled(), b = imported({}, filled(), true).letter;
        EXPECT_EQ(changes, isNumber
                               || (kindOf(f) == FieldKind::CheckedList ? a.entries(f) != b.entries(f)
                                   : kindOf(f) == FieldKind::MultiLine ? a.rows(f) != b.rows(f)
                                                                       : a.text(f) != b.text(f)))
            << fieldName(f);
    }
}

TEST(Import, FilesThatCannotBeReadGiveTheirCause)
{
    QTemporaryDir dir;
    struct Case {
        QString path;
        ReadFailure failure;
    } cases[] = {
        {dir.filePath("missing"), ReadFailure::Missing},
        {QString(), ReadFailure::Missing},
        {dir.path(), ReadFailure::NotRegular},
    };
    for (const Case &c : cases) {
        const Result<ImportedExport> o = importExportFile(c.path, filled(), test::TestToday, false);
        EXPECT_EQ(o.messages(), QStringList{noExportMessage()}) << c.path.toStdString();
        EXPECT_EQ(o.failure().cause(), readFailureText(c.failure)) << c.path.toStdString();
    }
    EXPECT_EQ(noExportMessage(), QStringLiteral("当月診療の無いファイルです"));
}

TEST(Import, NewByPatientNumber)
{
    EXPECT_EQ(patientExportPath("D:\\data\\", "12345"), "D:\\data\\1" + dirSeparator() + "12345");

    QTemporaryDir dir;
    const QByteArray workFolder = QFile::encodeName(dir.path()) + dirSeparator();
    auto write = [&](const QString &name) { ASSERT_TRUE(test::writeFile(dir.filePath(name), joined(header()))); };
    auto byNumber = [&](const QByteArray &number) {
        Letter base = filled();
        base.patientNumber = number;
        return importByNumber(number, RunContext{test::TestToday, workFolder, {}}, base, {});
    };
    QDir(dir.path()).mkpath("1");
    write("1/1001");

    // Numbers that would read outside the work folder count as files that are not there.
    write("outside");
    // 0x81 "/" is one broken character to the search but a separator to the file system.
    QDir(dir.path()).mkpath(nativePath("\x81/\x81"));
    write(nativePath("\x81/\x81/outside"));
    for (const QByteArray &number : {QByteArray("."), QByteArray(".."), QByteArray("1/1001"), QByteArray("1\\1001"),
                                     QByteArray("../outside"), QByteArray("\x81/outside")}) {
        const Result<ImportedExport> o = byNumber(number);
        ASSERT_FALSE(o) << number.constData();
        EXPECT_EQ(o.failure().cause(), readFailureText(ReadFailure::Missing)) << number.constData();
    }

    const Result<ImportedExport> found = byNumber("1001");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->read.letter.patientName, sj(u"見本　太郎"));
    EXPECT_EQ(found->read.letter.patientNumber, "1001");
    EXPECT_EQ(byNumber("1002").failure().cause(), readFailureText(ReadFailure::Missing));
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
        Letter base;
        base.patientNumber = c.number;
        const Result<ImportedExport> found = importByNumber(
            c.number, RunContext{{2024, 6, 3}, MIRELO_SOURCE_DIR "/examples/clinic/work/", {}}, base, {});
        ASSERT_TRUE(found) << c.number.constData();
        const ImportedExport &o = *found;
        EXPECT_EQ(o.read.error, std::nullopt) << c.number.constData();
        EXPECT_EQ(o.read.letter.patientName, sj(c.name)) << c.number.constData();
        EXPECT_EQ(o.read.letter.birthDate, sj(c.birthDate)) << c.number.constData();
        EXPECT_EQ(o.read.letter.age, sj(c.age)) << c.number.constData();
        EXPECT_EQ(o.read.letter.diseases.size(), c.diseases) << c.number.constData();
        QList<QByteArray> prescriptions;
        for (const char16_t *p : c.prescriptions)
            prescriptions.append(sj(p));
        EXPECT_EQ(entryTexts(o.read.letter.prescriptions), prescriptions) << c.number.constData();
    }
}

// The lines the settings name for the electronic referral are kept beside
// the letter as they stand, counted as the import counts lines; a line the
// export does not reach gives nothing. The letter is the import's alone.
TEST(Import, LinesForTheElectronicReferral)
{
    QList<QByteArray> lines = header();
    lines[1] = sj(u"ﾐﾎﾝ ﾀﾛｳ");
    lines[7] = sj(u"保険者番号 06130012");
    lines[11] = sj(u"記号 １２３");
    lines[12] = sj(u"番号 ４５６７");
    const ExtraExportLines named{2, 8, 12, 13, 24};
    const ExtraExportTexts texts = readExtraExportLines(joined(lines), named);
    EXPECT_EQ(texts, (ExtraExportTexts{sj(u"ﾐﾎﾝ ﾀﾛｳ"), sj(u"保険者番号 06130012"), sj(u"記号 １２３"),
                                       sj(u"番号 ４５６７"), lines[23]}));
    EXPECT_EQ(readExtraExportLines(joined(lines), {}), ExtraExportTexts{});
    EXPECT_EQ(readExtraExportLines(joined(lines.mid(0, 10)), named).number, QByteArray()) << "not reached";

    // A line of 62 bytes and more is cut into pieces, each a line.
    lines[1] = QByteArray(70, 'k');
    const ExtraExportTexts cut = readExtraExportLines(joined(lines), {2, 3, 0, 0, 0});
    EXPECT_EQ(cut.kana, QByteArray(62, 'k'));
    EXPECT_EQ(cut.insurer, QByteArray(8, 'k'));

    QTemporaryDir dir;
    ASSERT_TRUE(test::writeFile(dir.filePath("export"), joined(header())));
    const Result<ImportedExport> o =
        importExportFile(dir.filePath("export"), {}, test::TestToday, false, {3, 0, 0, 0, 0});
    EXPECT_EQ(o->extras.kana, sj(u"見本　太郎"));
    EXPECT_EQ(o->read, imported(joined(header())));
}
