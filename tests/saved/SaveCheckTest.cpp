// The check before a save: a letter the file would give back otherwise is not
// written, and the message says what to change.

#include "saved/SaveCheck.h"
#include "saved/SaveCommands.h"
#include "saved/SavedLetter.h"

#include "SavedTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace mirelo;
using namespace mirelo::test;

namespace {

// Gives each test its own temporary folder with the save folder already made, a fixed date of 5
// March 2010 and an export file. The export serves as a witness: a refused save must leave it, a
// completed one must delete it.
class SaveCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path();
        ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("work/mirelo")));
        state.today = {2010, 3, 5};
        // The trailing slash is needed, because the name of the save folder is put straight after
        // this text. The path is held in the letter's byte encoding, not as a QString.
        state.workFolder = sj((root + QStringLiteral("/work/")).toUtf8().constData());
        state.commandLineFile = root + QStringLiteral("/export.tmp");
        ASSERT_TRUE(writeFile(state.commandLineFile, "export"));
    }

    // 123 is the full letter's patient number, and 35 is month 3 and day 5 run together from
    // state.today.
    QString savedPath() const { return root + QStringLiteral("/work/mirelo/123-35.mrl"); }

    QTemporaryDir tmp;
    QString root;
    RunContext state;
};

TEST_F(SaveCheck, LettersThatWouldReadBackOtherwiseAreNotWritten)
{
    struct Case {
        const char *name;
        std::function<void(Letter &)> change;
        QString message;
    };
    // Row numbers in the messages count from 1 and depend on fullLetter(): it has three
    // letter-text rows, so an appended one is row 4, while an appended disease or clinic row is
    // row 3. Changing that shared letter changes these texts. The length limit comes from the
    // reader, which cuts a line at 510 bytes: 255 two-byte characters are exactly 510 and refused,
    // 254 make 508 and fit.
    const Case cases[] = {
        {"a 600-byte address", [](Letter &l) { l.address = QByteArray(600, 'a'); },
         QStringLiteral("住所が長すぎて保存できません。全角254文字（半角509文字）以内にしてください")},
        {"a 510-byte name, the first length cut in two", [](Letter &l) { l.patientName = sj(QString(255, u'山')); },
         QStringLiteral("患者氏名が長すぎて保存できません。全角254文字（半角509文字）以内にしてください")},
        {"a letter-text row \"diag:\"", [](Letter &l) { l.letterBody.append("diag:"); },
         QStringLiteral("紹介文面 4行目「diag:」は区切りの行と読まれるため保存できません。文字を足すか変えてください")},
        {"a remarks row \"syoho:\"",
         [](Letter &l) {
             l.remarks = {"syoho:", sj("服薬は継続")};
         },
         QStringLiteral("備考 1行目「syoho:」は区切りの行と読まれるため保存できません。文字を足すか変えてください")},
        {"a last-section row that equals its own marker", [](Letter &l) { l.clinicAddress.append("syozai:"); },
         QStringLiteral("医院所在地、電話、Fax "
                        "3行目「syozai:」は区切りの行と読まれるため保存できません。文字を足すか変えてください")},
        {"a line break inside an address", [](Letter &l) { l.address = sj("東京都\n千代田区"); },
         QStringLiteral("住所に改行などの制御文字があり保存できません。取り除いてください")},
        {"an end-of-file byte in a row",
         [](Letter &l) {
             // The literal is split because "b" is a hex digit and would otherwise be taken into
             // the \x1a escape.
             l.remarks.append(QByteArray("a\x1a"
                                         "b"));
         },
         QStringLiteral("備考 2行目に改行などの制御文字があり保存できません。取り除いてください")},
        {"a disease entry longer than a piece",
         [](Letter &l) {
             l.diseases.append({QByteArray(520, 'x'), false});
         },
         QStringLiteral("病名 3行目が長すぎて保存できません。全角254文字（半角509文字）以内で改行してください")},
        {"more rows than the reader takes, the first one a marker",
         [](Letter &l) {
             // One row over the limit of 10000, with a marker in the first row, so the row count
             // and the marker must both be reported, joined by a line break.
             l.prescriptions = untickedEntries(QList<QByteArray>(10001, "x"));
             l.prescriptions[0].text = "syoho:";
         },
         QStringLiteral("処方の行数が多すぎて保存できません。10000行以内にしてください\n"
                        "処方 1行目「syoho:」は区切りの行と読まれるため保存できません。文字を足すか変えてください")},
        {"two faults at once, both named",
         [](Letter &l) {
             l.address = QByteArray(600, 'a');
             l.letterBody.append("bun:");
         },
         QStringLiteral("住所が長すぎて保存できません。全角254文字（半角509文字）以内にしてください\n"
                        "紹介文面 4行目「bun:」は区切りの行と読まれるため保存できません。文字を足すか変えてください")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Letter changed = fullLetter();
        c.change(changed);
        // Taken after the letter is changed and before the save, so it holds the export and
        // whatever the folder has at that point.
        const QMap<QString, QByteArray> before = filesBelow(root);

        // The check is asked directly first, then through saveLetter, which must pass on the same
        // text. Two faults still make one message with a line break in it, not two list entries.
        EXPECT_EQ(checkReadsBack(changed).message(), c.message);
        const Result<QStringList> outcome = saveLetter(changed, state);
        EXPECT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.messages(), QStringList{c.message});
        EXPECT_EQ(filesBelow(root), before); // nothing written, the export kept
    }
}

// The counterpart of the refusals: letters close to a limit or a marker that must still go
// through, so that the check does not become too strict.
TEST_F(SaveCheck, LettersThatReadBackWholeAreSavedAsBefore)
{
    struct Case {
        const char *name;
        std::function<void(Letter &)> change;
    };
    const Case cases[] = {
        {"the full letter", [](Letter &) {}},
        {"rows that merely contain a marker text",
         [](Letter &l) {
             // A marker counts only as a whole line with exact bytes. Text after it, a trailing
             // space or a capital letter makes it ordinary content.
             l.letterBody.append(sj("diag: 高血圧症"));
             l.remarks += {"syoho: ", "Bun:"};
         }},
        {"a marker text as a header field", [](Letter &l) { l.patientName = "diag:"; }},
        {"a 509-byte address, the longest that fits", [](Letter &l) { l.address = QByteArray(509, 'a'); }},
        {"a hand-typed letter without a birth date", [](Letter &l) { l.birthDate.clear(); }},
        {"ticked entries", [](Letter &l) { l.diseases[0].unprinted = true; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Letter changed = fullLetter();
        c.change(changed);
        // The save of the round before deleted the export, so it is written anew for each case.
        ASSERT_TRUE(writeFile(state.commandLineFile, "export"));

        EXPECT_TRUE(checkReadsBack(changed).ok());
        const Result<QStringList> outcome = saveLetter(changed, state);
        // Success with an empty list means that there is nothing to tell the user. The text after
        // it prints the messages if the comparison fails.
        EXPECT_EQ(outcome, Result<QStringList>(QStringList{}))
            << outcome.valueOr(outcome.messages()).join(u'\n').toStdString();
        EXPECT_EQ(readFile(savedPath()), writeSavedLetter(changed));
        EXPECT_FALSE(QFile::exists(state.commandLineFile));
    }
}

} // namespace
