// The dialog 履歴 and what the window does with the letter chosen in it:
// 開く as 保存から opens it, 今日の紹介状に使う takes the earlier letter's
// destination, purpose, text and remarks into today's letter and asks before
// it overwrites what was typed.

#include "GuiTestSupport.h"
#include "app/HistoryDialog.h"
#include "app/PatientLettersView.h"
#include "saved/SavedLetter.h"
#include "support/ExportBuilder.h"

#include <QFileInfo>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace mirelo::test {
namespace {

class HistoryWindowTest : public WindowFixture {
protected:
    // The order matters: the settings name the work folder, the export and the earlier letter must
    // be on disk under it, and only then is the window opened and patient 1001 loaded through the
    // button. Each test therefore starts with today's letter for 1001 filled from the export and
    // one earlier letter to find.
    void SetUp() override
    {
        WindowFixture::SetUp();
        withSettings();
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("work/1")));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("work/mirelo")));
        QList<QByteArray> lines = exportHeader({.number = "1001"});
        lines += exampleSectionLines();
        ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("work/1/1001")), joinedLines(lines)));

        earlier.patientNumber = "1001";
        earlier.patientName = sj("見本　花子");
        earlier.birthDate = sj("昭和38年7月15日");
        earlier.letterDate = sj("2009年10月10日");
        earlier.referralHospital = sj("県立見本センター");
        earlier.department = sj("皮膚科");
        earlier.referralDoctor = sj("院長先生");
        earlier.purpose = sj("御加療お願い致します");
        // A disease the export does not give, so a test can tell the earlier letter's list from
        // today's.
        earlier.diseases = {entry(sj("前の病名"))};
        // An empty line and 髙, which CP932 has but JIS X 0208 lacks, must both come through saving
        // and reuse unchanged.
        earlier.letterBody = {sj("いつもお世話になっております。"), {}, sj("髙橋先生によろしく")};
        earlier.remarks = {sj("前回の備考")};
        ASSERT_TRUE(writeFile(earlierPath(), writeSavedLetter(earlier)));

        open();
        edit(Field::PatientNumber)->setText(QStringLiteral("1001"));
        QTest::mouseClick(button(WindowCommand::NewFromNumber), Qt::LeftButton);
        // Loading must not have shown a message; the tests below check host.shown again and would
        // otherwise blame their own step.
        ASSERT_TRUE(host.shown.isEmpty()) << host.shown.join(u'\n').toStdString();
    }
    QString earlierPath() const { return dir.filePath(QStringLiteral("work/mirelo/1001-1010.mrl")); }
    // Plays the user's choice in the dialog. The answer has to be set before the click, because
    // mouseClick returns only after the window has handled it. The path is the earlier letter's
    // for every kind, Close included.
    void history(HistoryChoice::Kind kind)
    {
        host.historyAnswer = {kind, earlierPath()};
        QTest::mouseClick(button(WindowCommand::History), Qt::LeftButton);
    }

    // The letter as written to disk, kept as the source of the expected values.
    Letter earlier;
};

TEST_F(HistoryWindowTest, ListsTheLoadedPatientsLetters)
{
    // Close changes nothing in the window, but the host still records what the dialog was given,
    // and that is what is checked here.
    history(HistoryChoice::Kind::Close);
    ASSERT_TRUE(host.lastHistory.has_value());
    EXPECT_EQ(host.lastHistory->patientNumber, "1001");
    ASSERT_EQ(host.lastHistory->letters.size(), 1);
    EXPECT_EQ(host.lastHistory->letters[0].referralHospital, earlier.referralHospital);
    // Canonical paths make a different spelling of the same file compare equal. They are empty for
    // a missing file, but SetUp has checked that this one was written.
    EXPECT_EQ(QFileInfo(host.lastHistory->letters[0].path).canonicalFilePath(),
              QFileInfo(earlierPath()).canonicalFilePath());
}

TEST_F(HistoryWindowTest, ReuseTakesTheDestinationAndTextTodaysPatientStays)
{
    // Text typed only in a field reuse leaves alone is no reason to ask.
    edit(Field::Address)->setText(QStringLiteral("新しい住所"));
    // Taken after the address is typed, so the new address is part of what reuse must leave as it
    // is.
    const Letter before = shown();
    history(HistoryChoice::Kind::Reuse);
    EXPECT_TRUE(host.questions.isEmpty());
    EXPECT_TRUE(host.shown.isEmpty()) << host.shown.join(u'\n').toStdString();

    // Today's letter with just the six reused fields replaced. Comparing whole letters means a
    // seventh field changed by reuse fails the test, as does one of the six left out.
    Letter expected = before;
    expected.referralHospital = earlier.referralHospital;
    expected.department = earlier.department;
    expected.referralDoctor = earlier.referralDoctor;
    expected.purpose = earlier.purpose;
    expected.letterBody = earlier.letterBody;
    expected.remarks = earlier.remarks;
    const Letter now = shown();
    EXPECT_EQ(now, expected);
    // Today's import, date and age, not the earlier letter's.
    EXPECT_EQ(now.letterDate, sj("2010年2月22日"));
    EXPECT_NE(now.diseases, earlier.diseases);
    EXPECT_FALSE(now.age.isEmpty());

    // A new letter: closing the window now asks, as after typing.
    host.answers = {QStringLiteral("キャンセル")};
    // The answer cancels the closing. No question had been asked up to here, so the single one
    // counted next comes from this close.
    window->close();
    EXPECT_EQ(host.questions.size(), 1);
}

TEST_F(HistoryWindowTest, ReuseAsksBeforeOverwritingTypedText)
{
    // The cases share one window, and each starts from what the one before left. The cancelled
    // first case leaves its typed text standing, and the second types it again and discards it.
    // The third therefore starts from the earlier letter's values and changes only the purpose.
    const struct {
        const char *name;
        Field typedIn;
        QString answer;
        bool replaced;
    } cases[] = {
        {"letter text, cancelled", Field::LetterBody, QStringLiteral("キャンセル"), false},
        {"letter text, discarded", Field::LetterBody, QStringLiteral("破棄する"), true},
        {"purpose, cancelled", Field::Purpose, QStringLiteral("キャンセル"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The host collects questions over the whole test, so without this the second case would
        // count two.
        host.questions.clear();
        if (c.typedIn == Field::LetterBody)
            box(Field::LetterBody)->setPlainText(QStringLiteral("打ちかけの文面"));
        else
            pickList(Field::Purpose)->setEditText(QStringLiteral("打ちかけの目的"));
        // Taken after typing and before reuse, so it is the state a cancelled reuse must give
        // back.
        const Letter typed = shown();
        host.answers = {c.answer};
        history(HistoryChoice::Kind::Reuse);
        EXPECT_EQ(host.questions.size(), 1);
        // True on both sides when cancelled, false on both when discarded: the letter must stay
        // the same exactly when nothing was to be replaced.
        EXPECT_EQ(shown() == typed, !c.replaced);
        if (c.replaced) {
            EXPECT_EQ(shown().letterBody, earlier.letterBody);
        }
    }
}

TEST_F(HistoryWindowTest, ReuseAsksBeforeDroppingACharacterTheLetterCannotHold)
{
    // The first reuse only brings the earlier purpose into the box. Its answer is there in case it
    // asks; whether it does is not checked, and the questions are cleared before the second reuse.
    host.answers = {QStringLiteral("破棄する")};
    history(HistoryChoice::Kind::Reuse);
    // The earlier letter's own purpose with one character more, which CP932
    // cannot hold: without it the purpose would read as the earlier one's.
    QComboBox *purpose = pickList(Field::Purpose);
    purpose->setEditText(purpose->currentText() + QStringLiteral("𠮷"));
    host.questions.clear();
    host.answers = {QStringLiteral("キャンセル")};
    history(HistoryChoice::Kind::Reuse);
    EXPECT_EQ(host.questions.size(), 1);
    // Read from the box and not from shown(), since the letter cannot hold the added character.
    EXPECT_EQ(purpose->currentText(), QStringLiteral("御加療お願い致します𠮷"));
}

TEST_F(HistoryWindowTest, OpenShowsTheLetterAsSaved)
{
    history(HistoryChoice::Kind::Open);
    EXPECT_TRUE(host.shown.isEmpty()) << host.shown.join(u'\n').toStdString();
    // The saved date, where reuse would have kept today's, 22 February 2010.
    EXPECT_EQ(edit(Field::LetterDate)->text(), QStringLiteral("2009年10月10日"));
    EXPECT_EQ(shown().diseases, earlier.diseases);
    // Opened as 保存から opens: nothing changed since, so nothing to ask.
    host.answers = {};
    window->close();
    EXPECT_TRUE(host.questions.isEmpty());
}

// Runs the dialog alone on a made-up list, without a main window. The paths name no files this
// test creates; it checks only which path the dialog hands back.
TEST(HistoryDialogTest, KeyboardChoosesAReadableLetter)
{
    ensureApplication<QApplication>();
    EarlierLetter readable;
    readable.path = QStringLiteral("/save/1001-35.mrl");
    readable.fileName = QStringLiteral("1001-35.mrl");
    readable.letterDate = sj("2010年3月5日");
    readable.referralHospital = sj("市立テスト病院");
    readable.electronicReferral = true;
    EarlierLetter unreadable;
    unreadable.path = QStringLiteral("/save/1001-1010.mrl");
    unreadable.fileName = QStringLiteral("1001-1010.mrl");
    // This letter has no letterDate, so the day it was saved is what the first column shows for
    // it.
    unreadable.saved = QDate(2009, 10, 10);
    unreadable.problem = QStringLiteral("紹介状の形になっていません");

    HistoryDialog dialog({"1001", {readable, unreadable}, {}});
    ASSERT_EQ(dialog.tabs()->count(), 2); // the clinic's ledger second
    EXPECT_EQ(dialog.tabs()->tabText(0), QStringLiteral("この患者の紹介状"));
    auto *view = qobject_cast<PatientLettersView *>(dialog.tabs()->widget(0));
    ASSERT_NE(view, nullptr);
    QTreeWidget *list = view->list();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("市立テスト病院"));
    EXPECT_EQ(list->topLevelItem(0)->text(4), QStringLiteral("あり"));
    EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("2009年10月10日"));
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("読めない紹介状です（紹介状の形になっていません）"));

    auto *openButton = view->findChild<QPushButton *>(QStringLiteral("OpenEarlier"));
    auto *reuseButton = view->findChild<QPushButton *>(QStringLiteral("ReuseEarlier"));
    ASSERT_TRUE(openButton && reuseButton);
    // The first row is current from the start, so the keyboard can act at once without a click.
    EXPECT_EQ(list->currentItem(), list->topLevelItem(0));
    EXPECT_TRUE(openButton->isEnabled() && reuseButton->isEnabled());
    // The unreadable letter can be neither opened nor used.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentItem(), list->topLevelItem(1));
    // Fails if either button is enabled, so both must be off.
    EXPECT_FALSE(openButton->isEnabled() || reuseButton->isEnabled());
    QTest::keyClick(list, Qt::Key_Return);
    // Still the default choice: Enter on the unreadable row did nothing. The same key one row up
    // then opens the readable letter, which shows that the row made the difference and not the
    // key.
    EXPECT_EQ(dialog.choice(), HistoryChoice{});

    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(dialog.choice(), (HistoryChoice{HistoryChoice::Kind::Open, readable.path}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // Before a patient is loaded the tab says so, and lists nothing.
    HistoryDialog none({{}, {}, {}});
    auto *heading = none.findChild<QLabel *>(QStringLiteral("PatientLettersHeading"));
    ASSERT_NE(heading, nullptr);
    EXPECT_TRUE(heading->text().startsWith(QStringLiteral("患者が読み込まれていません")))
        << heading->text().toStdString();
    EXPECT_FALSE(none.findChild<QPushButton *>(QStringLiteral("OpenEarlier"))->isEnabled());

    // A fresh dialog, since the first one has already been accepted with a choice of its own.
    HistoryDialog again({"1001", {readable}, {}});
    auto *reuse = again.findChild<QPushButton *>(QStringLiteral("ReuseEarlier"));
    ASSERT_NE(reuse, nullptr);
    QTest::keyClick(reuse, Qt::Key_Space);
    EXPECT_EQ(again.choice(), (HistoryChoice{HistoryChoice::Kind::Reuse, readable.path}));
}

} // namespace
} // namespace mirelo::test
