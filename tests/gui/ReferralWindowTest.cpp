// txtで保存終了 with densipath= set: the dialog 電子紹介状 after the window's
// guards, what each of its buttons leaves in the save folder and densipath=,
// what is offered again the next time, and a document that fails, which
// never holds back the letter.

#include "GuiTestSupport.h"
#include "ereferral/ReferralProblem.h"
#include "files/FileSystem.h"
#include "support/ExportBuilder.h"
#include "support/ReferralDocuments.h"
#include "support/ReferralJson.h"

#include <QJsonDocument>
#include <QTest>

namespace mirelo::test {
namespace {

using Box = ReferralBox;
using Kind = ReferralChoice::Kind;

// A letter dated in the years the service takes (its documents are
// checked against the profiles).
const QDate Today{2024, 6, 3};

class ReferralWindowTest : public WindowFixture {
protected:
    // The test clinic with its codes, densipath= and the export lines that
    // hold the kana name and the insurance identifier.
    void withReferralSettings(bool makeFolder = true)
    {
        host.setToday(Today);
        const QByteArray added = sj(u"kikancode=1312345678\r\nbyouincode=1319876543 市立テスト病院\r\n"
                                    u"kanagyou=2\r\nhokensyagyou=8\r\nkigougyou=12\r\n"
                                    u"bangougyou=13\r\nedabangyou=16\r\n")
                                 + "qmxpath=" + absoluteFolder("work") + "\r\ndensipath=" + absoluteFolder("densi")
                                 + "\r\n";
        ASSERT_TRUE(writeFile(here("mirelo.ini"), readFile(QStringLiteral(MIRELO_TEST_DATA "/mirelo.ini")) + added));
        ASSERT_TRUE(QDir(startFolder).mkdir("work"));
        if (makeFolder) {
            ASSERT_TRUE(QDir(startFolder).mkdir("densi"));
        }
    }
    // A folder of its own for one case of a table, as the folder the window
    // is started from, with a new host.
    void freshFolder(const char *name)
    {
        window.reset();
        host = RecordingHost(Today);
        ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromLatin1(name)));
        startFolder = dir.filePath(QString::fromLatin1(name));
    }
    QString here(const QString &path) const { return started(path); }
    // The export of patient 1001 handed over at start-up, with or without its
    // insurance lines.
    void handOver(bool withInsurance)
    {
        QList<QByteArray> lines = exportHeader({.number = "1001",
                                                .name = u"見本　花子",
                                                .address = u"東京都千代田区見本町1-2-3",
                                                .birthLine = "s63 5 12"});
        // The labels alone, as the record system writes a patient whose
        // insurance it does not know.
        lines[7] = sj(u"保険者番号 ") + (withInsurance ? "06130012" : "");
        lines[11] = sj(u"記号 ") + (withInsurance ? sj(u"１２３") : "");
        lines[12] = sj(u"番号 ") + (withInsurance ? sj(u"４５６７") : "");
        lines[15] = sj(u"枝番 ") + (withInsurance ? "01" : "");
        ASSERT_TRUE(writeFile(here("handover"), joinedLines(lines)));
    }
    // The window started with the export, 紹介先 chosen, and saved.
    void startAndSave(const QString &hospital = QStringLiteral("市立テスト病院"))
    {
        open({here("handover")});
        pickList(Field::ReferralHospital)->setEditText(hospital);
        QTest::mouseClick(button(WindowCommand::SaveAndClose), Qt::LeftButton);
    }
    QStringList documents() const { return QDir(here("densi")).entryList(QDir::Files | QDir::Hidden); }
    bool letterSaved() const { return QFile::exists(here("work/mirelo/1001-63.mrl")); }
    // Answers the dialog with `kind`, its boxes as they start changed by `edit`.
    void answer(Kind kind, std::function<void(ReferralFormValues &)> edit = {})
    {
        host.referralAnswer = [kind, edit](const ReferralForm &asked) {
            ReferralChoice choice{kind, asked.values};
            if (edit)
                edit(choice.values);
            return choice;
        };
    }
};

TEST_F(ReferralWindowTest, WithoutDensipathNoDialog)
{
    withSettings();
    host.setToday(Today);
    handOver(true);
    startAndSave();
    EXPECT_TRUE(host.referralForms.isEmpty());
    EXPECT_TRUE(letterSaved());
    EXPECT_TRUE(host.closed);
}

// The dialog starts filled from byouincode= and the export's lines; each
// button leaves its own outcome.
TEST_F(ReferralWindowTest, EachButtonsOutcome)
{
    struct Case {
        const char *name;
        Kind kind;
        bool saved;
        int documents;
    } cases[] = {{"with document", Kind::WithDocument, true, 1},
                 {"letter only", Kind::LetterOnly, true, 0},
                 {"cancel", Kind::Cancel, false, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshFolder(c.name);
        withReferralSettings();
        handOver(true);
        answer(c.kind);
        startAndSave();

        ASSERT_EQ(host.referralForms.size(), 1);
        const ReferralForm &asked = host.referralForms.first();
        EXPECT_EQ(asked.destination, QStringLiteral("市立テスト病院"));
        EXPECT_EQ(asked.values[Box::DestinationCode], QStringLiteral("1319876543"));
        EXPECT_EQ(asked.values[Box::Kana], QStringLiteral("ミホン ハナコ"));
        EXPECT_EQ(asked.values[Box::Insurer], QStringLiteral("06130012"));
        EXPECT_EQ(asked.values[Box::Symbol], QStringLiteral("１２３"));
        EXPECT_EQ(asked.values[Box::Number], QStringLiteral("４５６７"));
        EXPECT_EQ(asked.values[Box::Branch], QStringLiteral("01"));
        EXPECT_EQ(asked.notes.value(Box::Insurer), QStringLiteral("受診データから"));
        EXPECT_FALSE(asked.asksName);
        EXPECT_FALSE(asked.asksAddress);
        EXPECT_TRUE(asked.blockers.isEmpty()) << asked.blockers.join(u'\n').toStdString();
        EXPECT_TRUE(host.shown.isEmpty()) << host.shown.join(u'\n').toStdString();

        EXPECT_EQ(letterSaved(), c.saved);
        EXPECT_EQ(QFile::exists(here("handover")), !c.saved) << "the export is deleted with a saved letter";
        EXPECT_EQ(host.closed, c.saved);
        EXPECT_EQ(documents().size(), c.documents);
        EXPECT_EQ(QFile::exists(here("work/mirelo/.mirelo.ereferral-input")), c.saved);
        if (c.documents == 1) {
            EXPECT_TRUE(documents().first().startsWith(QStringLiteral("1001-20240603-")));
            EXPECT_TRUE(keepReferralDocument(QStringLiteral("gui"), here("densi/" + documents().first()),
                                             QStringLiteral("window")));
            // The page inside, as 全て印刷 prints it (densipdf= left out).
            const QJsonObject page =
                referralResource(QJsonDocument::fromJson(readFile(here("densi/" + documents().first()))).object(),
                                 QStringLiteral("DocumentReference"));
            const QJsonObject attachment = page[u"content"][0][u"attachment"].toObject();
            EXPECT_EQ(attachment[u"contentType"].toString(), QStringLiteral("application/pdf"));
            EXPECT_TRUE(QByteArray::fromBase64(attachment[u"data"].toString().toLatin1()).startsWith("%PDF-"));
        }
    }
}

// densipdf=0: the document without the page.
TEST_F(ReferralWindowTest, Densipdf0LeavesThePageOut)
{
    withReferralSettings();
    ASSERT_TRUE(writeFile(here("mirelo.ini"), readFile(here("mirelo.ini")) + "densipdf=0\r\n"));
    handOver(true);
    answer(Kind::WithDocument);
    startAndSave();
    ASSERT_EQ(documents().size(), 1);
    const QJsonObject bundle = QJsonDocument::fromJson(readFile(here("densi/" + documents().first()))).object();
    EXPECT_TRUE(referralResource(bundle, QStringLiteral("DocumentReference")).isEmpty());
    EXPECT_TRUE(referralSection(bundle, QStringLiteral("230")).isEmpty());
    EXPECT_TRUE(keepReferralDocument(QStringLiteral("gui"), here("densi/" + documents().first()),
                                     QStringLiteral("without-page")));
}

// What was typed for the patient and for a hospital the settings do not
// list is offered again the next time.
TEST_F(ReferralWindowTest, WhatWasTypedIsOfferedAgain)
{
    withReferralSettings();
    handOver(false);
    answer(Kind::WithDocument, [](ReferralFormValues &v) {
        v[Box::DestinationCode] = QStringLiteral("1311111119");
        v[Box::Kana] = QStringLiteral("ミホン ハナコ");
        v[Box::Insurer] = QStringLiteral("138057");
        v[Box::Number] = QStringLiteral("105");
    });
    startAndSave(QStringLiteral("北部病院"));
    ASSERT_EQ(host.referralForms.size(), 1);
    EXPECT_EQ(host.referralForms.first().values[Box::Insurer], QString());
    EXPECT_EQ(host.referralForms.first().values[Box::DestinationCode], QString());
    EXPECT_TRUE(host.shown.isEmpty()) << host.shown.join(u'\n').toStdString();
    ASSERT_EQ(documents().size(), 1);
    EXPECT_TRUE(
        keepReferralDocument(QStringLiteral("gui"), here("densi/" + documents().first()), QStringLiteral("typed")));
#ifdef Q_OS_UNIX // on Windows an ACL: the folder's entries less the world's (WindowsSaveTest)
    EXPECT_EQ(fs::statusOf(here("work/mirelo/.mirelo.ereferral-input")).permissions & 0777, 0600u);
#endif

    // The next save of that patient to that hospital.
    window.reset();
    host = RecordingHost(Today);
    handOver(false);
    answer(Kind::Cancel);
    startAndSave(QStringLiteral("北部病院"));
    ASSERT_EQ(host.referralForms.size(), 1);
    const ReferralForm &again = host.referralForms.first();
    EXPECT_EQ(again.values[Box::DestinationCode], QStringLiteral("1311111119"));
    EXPECT_EQ(again.values[Box::Kana], QStringLiteral("ミホン ハナコ")) << "the export's kana comes first";
    EXPECT_EQ(again.values[Box::Insurer], QStringLiteral("138057"));
    EXPECT_EQ(again.values[Box::Number], QStringLiteral("105"));
    for (const Box b : {Box::DestinationCode, Box::Insurer})
        EXPECT_EQ(again.notes.value(b), QStringLiteral("前回の入力から"));
}

// A letter reopened with 保存から and saved again sends its own document's
// next version; a new letter of the same day, kept beside it (両方残す),
// a document of its own.
TEST_F(ReferralWindowTest, AReopenedLetterSendsItsDocumentsNextVersion)
{
    // The identifier and version of the document the last save added.
    QStringList seen;
    auto lastSent = [&] {
        QStringList added = documents();
        for (const QString &name : seen)
            added.removeAll(name);
        seen = documents();
        if (added.size() != 1)
            return QStringList{};
        const QJsonObject composition =
            referralResource(QJsonDocument::fromJson(readFile(here("densi/" + added.first()))).object(), "Composition");
        return QStringList{composition["identifier"]["value"].toString(),
                           composition["extension"][0]["valueString"].toString()};
    };
    withReferralSettings();
    handOver(true);
    answer(Kind::WithDocument);
    startAndSave();
    const QStringList first = lastSent();
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first[1], QStringLiteral("1"));
    const QString todays = here("work/mirelo/1001-63.mrl");
    ASSERT_TRUE(setModified(todays, QDateTime(QDate(2024, 6, 3), QTime(9, 30))));

    // Reopened in a window started by hand.
    window.reset();
    host = RecordingHost(Today);
    host.dialogAnswer = todays;
    answer(Kind::WithDocument);
    open();
    QTest::mouseClick(button(WindowCommand::OpenSaved), Qt::LeftButton);
    QTest::mouseClick(button(WindowCommand::SaveAndClose), Qt::LeftButton);
    ASSERT_TRUE(host.closed) << host.shown.join(u'\n').toStdString();
    EXPECT_EQ(lastSent(), (QStringList{first[0], QStringLiteral("2")}));
    ASSERT_TRUE(setModified(todays, QDateTime(QDate(2024, 6, 3), QTime(9, 40))));

    // A new letter of that day, kept beside it.
    window.reset();
    host = RecordingHost(Today);
    host.answers = {QStringLiteral("両方残す")};
    handOver(true);
    answer(Kind::WithDocument);
    startAndSave();
    ASSERT_TRUE(host.closed) << host.shown.join(u'\n').toStdString();
    const QStringList kept = lastSent();
    ASSERT_EQ(kept.size(), 2);
    EXPECT_NE(kept[0], first[0]);
    EXPECT_EQ(kept[1], QStringLiteral("1"));
}

// A document that cannot be made or written: the letter is saved, the
// export deleted, the message says why, and the window closes as after
// any save.
TEST_F(ReferralWindowTest, ADocumentThatFailsNeverHoldsBackTheLetter)
{
    struct Case {
        const char *name;
        bool folder;
        std::function<void(ReferralFormValues &)> edit;
        QString message;
    } cases[] = {
        {"folder gone", false, {}, QStringLiteral("電子紹介状のフォルダ「%1」がありません")},
        {"refused", true,
         [](ReferralFormValues &v) {
             for (const Box b : {Box::Insurer, Box::Symbol, Box::Number, Box::Branch})
                 v[b].clear();
         },
         refusalMessage({referralProblem(ReferralProblemKind::InsuranceMissing)})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshFolder(c.name);
        withReferralSettings(c.folder);
        handOver(true);
        answer(Kind::WithDocument, c.edit);
        startAndSave();
        EXPECT_TRUE(letterSaved());
        EXPECT_FALSE(QFile::exists(here("handover")));
        EXPECT_EQ(host.messages, QStringList{c.folder ? c.message : c.message.arg(shownFolder("densi"))});
        EXPECT_TRUE(host.closed);
        EXPECT_TRUE(documents().isEmpty());
    }
}

// The window's guards ask first; a cancel there shows no dialog.
TEST_F(ReferralWindowTest, GuardsComeBeforeTheDialog)
{
    withReferralSettings();
    handOver(true);
    open({here("handover")});
    edit(Field::PatientNumber)->setText(QStringLiteral("1002"));
    host.answers = {QStringLiteral("キャンセル")};
    QTest::mouseClick(button(WindowCommand::SaveAndClose), Qt::LeftButton);
    EXPECT_EQ(host.questions.size(), 1);
    EXPECT_TRUE(host.referralForms.isEmpty());
    EXPECT_FALSE(host.closed);
}

// A letter the save would refuse is told at once: the dialog does not ask
// for what a document needs first.
TEST_F(ReferralWindowTest, ALetterTheSaveRefusesIsToldBeforeTheDialog)
{
    withReferralSettings();
    handOver(true);
    open({here("handover")});
    box(Field::LetterBody)->setPlainText(QStringLiteral("diag:"));
    QTest::mouseClick(button(WindowCommand::SaveAndClose), Qt::LeftButton);
    EXPECT_TRUE(host.referralForms.isEmpty());
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].contains(QStringLiteral("「diag:」は区切りの行と読まれるため保存できません")));
    EXPECT_FALSE(letterSaved());
    EXPECT_FALSE(host.closed);
}

} // namespace
} // namespace mirelo::test
