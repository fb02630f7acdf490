#include "import/Import.h"
#include "import/SectionLines.h"
#include "support/ExportBuilder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace mirelo;
using mirelo::test::sj;

namespace {

// An export whose lines from 25 on are `sections`, imported.
LetterRead withSections(const QList<QByteArray> &sections)
{
    return importExport(test::joinedLines(test::exportHeader() + sections), {}, test::TestToday, false);
}

const QList<QByteArray> &exampleLines()
{
    return test::exampleSectionLines();
}

} // namespace

TEST(SectionLines, ExampleLineByLine)
{
    struct Row {
        const char16_t *disease;
        QList<const char16_t *> prescriptions;
    } rows[] = {
        {u"高血圧症", {}},
        {u"胃潰瘍(疑い,再発)", {}},
        {u"糖尿病 2型 合併症", {}},
        {nullptr, {}},
        {nullptr, {}},
        {nullptr, {}},
        {nullptr, {}},
        {nullptr, {u"ｱｲｳ錠5mg3錠", u" 14日分"}},
        {nullptr, {u"ｶｷｸ7.5g", u" 7日分"}},
        {nullptr, {u" 14日分"}},
        {nullptr, {}},
    };
    QList<QByteArray> diseases, prescriptions;
    for (int i = 0; i < 11; ++i) {
        const LetterRead read = withSections(exampleLines().first(i + 1));
        if (rows[i].disease)
            diseases.append(sj(rows[i].disease));
        for (const char16_t *p : rows[i].prescriptions)
            prescriptions.append(sj(p));
        EXPECT_EQ(read.error, std::nullopt) << "line " << 25 + i;
        EXPECT_EQ(read.letter.diseases, test::untickedEntries(diseases)) << "line " << 25 + i;
        EXPECT_EQ(read.letter.prescriptions, test::untickedEntries(prescriptions)) << "line " << 25 + i;
    }
}

TEST(SectionLines, AfterTheExampleBadReferencesEndTheImport)
{
    struct Case {
        QByteArray line;
        const char16_t *message;
        int copied;
    } cases[] = {
        {"p9", u"ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (9)", 0}, {"p-1", u"ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (-1)", 0},
        {"p4", u"ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (4)", 0}, {"", u"取込ファイルの36行目が空です", 0},
        {"&", u"取込ファイルの36行目が空です", 0},
    };
    const qsizetype before = withSections(exampleLines()).letter.prescriptions.size();
    for (const auto &c : cases) {
        const LetterRead read = withSections(exampleLines() + QList<QByteArray>{c.line});
        EXPECT_EQ(read.error, QString::fromUtf16(c.message)) << c.line.constData();
        EXPECT_EQ(read.letter.prescriptions.size(), before + c.copied) << c.line.constData();
    }
}

TEST(SectionLines, LinesOfAnImport)
{
    struct Case {
        const char *what;
        QList<QByteArray> lines;
        QList<QByteArray> diseases;
        QList<QByteArray> prescriptions;
    } cases[] = {
        {"lines before the first marker change nothing", {"abc 1", sj(u"高血圧症 H21")}, {}, {}},
        {"the second byte of 機 is no @", {sj(u"$甲状腺機能低下症 H21.4.1")}, {sj(u"甲状腺機能低下症")}, {}},
        {"only the first $ is cut", {"$$A 1"}, {"$A"}, {}},
        {"a $ behind % stays", {sj(u"%$ｱｲｳ 1錠"), " b1", "& ", "p0"}, {}, {sj(u"$ｱｲｳ 1錠"), " 1"}},
        {"later * and + stay", {"$A*B*C+D+E 1"}, {"A B*C D+E"}, {}},
        {"a disease without a space is the whole line", {sj(u"$肺炎")}, {sj(u"肺炎")}, {}},
        {"a later $ does not lead back to diseases",
         {"$X 1", "%Y 1", "$Z 1", " b3", "&p0"},
         {"X"},
         {"Y 1", "Z 1", " 3"}},
        {"no & line: nothing is copied", {"%A5mg 1", " b7"}, {}, {}},
        {"a closing entry without b is a single space", {"%A", sj(u" 頓用"), "&p0"}, {}, {"A", " "}},
        {"a closing entry uses its first whole-character b", {"%A", sj(u" ッ分b2b3"), "&p0"}, {}, {"A", " 2b3"}},
        {"a group named twice is copied twice", {"%A", " b1", "&p0", "p0"}, {}, {"A", " 1", "A", " 1"}},
        {"a group starting at its closing entry is that entry", {"%A", " b1", "&p1"}, {}, {" 1"}},
        {"an index not below the line number is ignored", {"%A", " b1", "&p27", "p28", "p0"}, {}, {"A", " 1"}},
        {"a rest that is no number names no group", {"%A", " b1", "&p", "p1x"}, {}, {}},
        {"leading blanks and zeros are a number", {"%A", " b1", "&p 01"}, {}, {" 1"}},
        {"reference lines not starting with p are ignored", {"%A", " b1", "&q0", " p0", "P0"}, {}, {}},
        // Each marker is cut once, in the order $ % &: "&%x" is a reference line.
        {"$ % & cut in their order", {"%A", " b1", "$&%x 1", "&%p0", "$&p0"}, {}, {"A", " 1"}},
        {"a % behind & stays", {"%A", " b1", "&%p0"}, {}, {}},
    };
    for (const auto &c : cases) {
        const LetterRead read = withSections(c.lines);
        EXPECT_EQ(read.error, std::nullopt) << c.what;
        EXPECT_EQ(read.letter.diseases, test::untickedEntries(c.diseases)) << c.what;
        EXPECT_EQ(read.letter.prescriptions, test::untickedEntries(c.prescriptions)) << c.what;
    }
}

// Far into a long export, a reference that is no number still names no group,
// even when the list holds an entry at every index a stand-in number could take.
TEST(SectionLines, ReferenceWithoutANumberIsPassedOverPastLine1000)
{
    QList<QByteArray> lines{"%D0"};
    for (int i = 1; i < 1200; ++i)
        lines.append(i % 2 ? " b" + QByteArray::number(i) : "D" + QByteArray::number(i));
    lines += {"&px", "p", "p1198"};
    EXPECT_GT(24 + lines.size(), 1000);
    EXPECT_EQ(withSections(lines), withSections(lines.first(lines.size() - 3) + QList<QByteArray>{"&p1198"}));
    EXPECT_EQ(entryTexts(withSections(lines).letter.prescriptions), (QList<QByteArray>{"D1198", " 1199"}));
}

TEST(SectionLines, PrescriptionRules)
{
    struct Case {
        const char16_t *line;
        QByteArray gathered;
    } cases[] = {
        {u"ｱｲｳ錠5mgｴｵ 3錠", sj(u"ｱｲｳ錠5mg3錠")},            // kept up to "mg"
        {u"ｶｷｸｴｷｽ顆粒ｹｺ 7.5g", sj(u"ｶｷｸ7.5g")},             // kept up to "ｴｷｽ顆粒"
        {u" 分3毎食後 b14日分", sj(u" 分3毎食後 b14日分")}, // neither: unchanged, leading space kept
        {u"ノg錠 1錠", sj(u"ノg錠 1錠")},                   // the second byte of ノ and a g are no "mg"
        {u"ｱｲｳ 5mg", sj(u"ｱｲｳ 5mg")},                       // "mg" after the space belongs to the usage: unchanged
        {u" 1回100mg", sj(u" 1回100mg")},                   // a closing entry keeps its text and leading space
        {u"ｱｲｳ5mgX", sj(u"ｱｲｳ5mg")},                        // no space: the dose part ends with the line
        {u"ｶｷｸｴｷｽ顆粒", sj(u"ｶｷｸ")},
        {u"ｴｷｽ顆粒錠mgZZ 錠錠", sj(u"ｴｷｽ顆粒錠mg錠錠")}, // "mg" in the dose part wins; no character cut
    };
    for (const auto &c : cases)
        EXPECT_EQ(cleanPrescriptionLine(sj(c.line)), c.gathered) << QString::fromUtf16(c.line).toStdString();
}

TEST(SectionLines, EmptyTextsEndTheImport)
{
    struct Case {
        QList<QByteArray> before;
        QByteArray line;
        const char16_t *message;
    } cases[] = {
        {{}, "", u"取込ファイルの25行目が空です"}, // before the first marker too
        {{}, "$", u"取込ファイルの25行目が空です"},
        {{"$A 1"}, "$%&", u"取込ファイルの26行目が空です"},
        // A line that starts with ｴｷｽ顆粒 and ends with its space is cleaned to nothing.
        {{"%" + sj(u"ｴｷｽ顆粒 ")}, "&p0", u"取込ファイルの26行目で参照した処方 0 が空です"},
        // A group without a closing entry runs into the end of the list.
        {{"%A", "B"}, "&p0", u"ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (2)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(withSections(c.before + QList<QByteArray>{c.line}).error, QString::fromUtf16(c.message))
            << c.line.constData();
    // Entries copied before the error stay.
    EXPECT_EQ(entryTexts(withSections({"%A", "B", "&p0"}).letter.prescriptions), (QList<QByteArray>{"A", "B"}));
}
