// The check before a save: a letter the file would give back otherwise is not
// written, and the message says what to change.

#include "saved/SaveCheck.h"
#include "saved/SaveCommands.h"
#include "saved/SavedLetter.h"

#include "letter/RecordingHost.h"
#include "SavedTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mirelo;
using namespace mirelo::test;

namespace {

class SaveCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path();
        ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("work/mirelo")));
        state.today = {2010, 3, 5};
        state.workFolder = sj((root + QStringLiteral("/work/")).toUtf8().constData());
        state.commandLineFile = root + QStringLiteral("/export.tmp");
        ASSERT_TRUE(writeFile(state.commandLineFile, "export"));
        fillFullLetter(letter);
    }

    QString savedPath() const { return root + QStringLiteral("/work/mirelo/123-35.mrl"); }

    QTemporaryDir tmp;
    QString root;
    MemoryLetter letter;
    RecordingHost host{test::TestToday};
    WindowState state;
    LetterContext ctx{letter, host, state};
};

void appendRow(MemoryLetter &letter, Field f, const QByteArray &row)
{
    QByteArray text = letter.multiLineText(f);
    if (!text.isEmpty() && !text.endsWith('\n'))
        text += '\n';
    letter.setMultiLineText(f, text + row + '\n');
}

TEST_F(SaveCheck, LettersThatWouldReadBackOtherwiseAreNotWritten)
{
    struct Case {
        const char *name;
        std::function<void(MemoryLetter &)> change;
        QString message;
    };
    const Case cases[] = {
        {"a 600-byte address", [](MemoryLetter &m) { m.setText(Field::Address, QByteArray(600, 'a')); },
         QStringLiteral("住所が長すぎて保存できません。全角254文字（半角509文字）以内にしてください")},
        {"a 510-byte name, the first length cut in two",
         [](MemoryLetter &m) { m.setText(Field::PatientName, sj(QString(255, u'山'))); },
         QStringLiteral("患者氏名が長すぎて保存できません。全角254文字（半角509文字）以内にしてください")},
        {"a letter-text row \"diag:\"", [](MemoryLetter &m) { appendRow(m, Field::LetterBody, "diag:"); },
         QStringLiteral("紹介文面 4行目「diag:」は区切りの行と読まれるため保存できません。文字を足すか変えてください")},
        {"a remarks row \"syoho:\"",
         [](MemoryLetter &m) { m.setMultiLineText(Field::Remarks, sj("syoho:\n服薬は継続\n")); },
         QStringLiteral("備考 1行目「syoho:」は区切りの行と読まれるため保存できません。文字を足すか変えてください")},
        {"a last-section row that equals its own marker",
         [](MemoryLetter &m) { appendRow(m, Field::ClinicAddress, "syozai:"); },
         QStringLiteral("医院所在地、電話、Fax "
                        "3行目「syozai:」は区切りの行と読まれるため保存できません。文字を足すか変えてください")},
        {"a line break inside an address", [](MemoryLetter &m) { m.setText(Field::Address, sj("東京都\n千代田区")); },
         QStringLiteral("住所に改行などの制御文字があり保存できません。取り除いてください")},
        {"an end-of-file byte in a row",
         [](MemoryLetter &m) {
             appendRow(m, Field::Remarks,
                       "a\x1a"
                       "b");
         },
         QStringLiteral("備考 2行目に改行などの制御文字があり保存できません。取り除いてください")},
        {"a disease entry longer than a piece",
         [](MemoryLetter &m) { m.appendEntry(Field::Diseases, QByteArray(520, 'x')); },
         QStringLiteral("病名 3行目が長すぎて保存できません。全角254文字（半角509文字）以内で改行してください")},
        {"two faults at once, both named",
         [](MemoryLetter &m) {
             m.setText(Field::Address, QByteArray(600, 'a'));
             appendRow(m, Field::LetterBody, "bun:");
         },
         QStringLiteral("住所が長すぎて保存できません。全角254文字（半角509文字）以内にしてください\n"
                        "紹介文面 4行目「bun:」は区切りの行と読まれるため保存できません。文字を足すか変えてください")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        host = RecordingHost(test::TestToday);
        MemoryLetter changed;
        fillFullLetter(changed);
        c.change(changed);
        LetterContext changedCtx{changed, host, state};
        const QMap<QString, QByteArray> before = filesBelow(root);

        saveAndExit(changedCtx);

        EXPECT_EQ(host.messages, QStringList{c.message}) << host.messages.join(u'\n').toStdString();
        EXPECT_FALSE(host.closed);
        EXPECT_EQ(filesBelow(root), before); // nothing written, the export kept
    }
}

TEST_F(SaveCheck, LettersThatReadBackWholeAreSavedAsBefore)
{
    struct Case {
        const char *name;
        std::function<void(MemoryLetter &)> change;
    };
    const Case cases[] = {
        {"the full letter", [](MemoryLetter &) {}},
        {"rows that merely contain a marker text",
         [](MemoryLetter &m) {
             appendRow(m, Field::LetterBody, "diag: 高血圧症");
             appendRow(m, Field::Remarks, "syoho: ");
             appendRow(m, Field::Remarks, "Bun:");
         }},
        {"a marker text as a header field", [](MemoryLetter &m) { m.setText(Field::PatientName, "diag:"); }},
        {"a 509-byte address, the longest that fits",
         [](MemoryLetter &m) { m.setText(Field::Address, QByteArray(509, 'a')); }},
        {"a hand-typed letter without a birth date",
         [](MemoryLetter &m) { m.setText(Field::BirthDate, QByteArray()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        host = RecordingHost(test::TestToday);
        MemoryLetter changed;
        fillFullLetter(changed);
        c.change(changed);
        LetterContext changedCtx{changed, host, state};
        ASSERT_TRUE(writeFile(state.commandLineFile, "export"));

        EXPECT_TRUE(savedLetterProblems(changedCtx).isEmpty());
        saveAndExit(changedCtx);

        EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(u'\n').toStdString();
        EXPECT_TRUE(host.closed);
        EXPECT_EQ(readFile(savedPath()), writeSavedLetter(changed));
        EXPECT_FALSE(QFile::exists(state.commandLineFile));
    }
}

} // namespace
