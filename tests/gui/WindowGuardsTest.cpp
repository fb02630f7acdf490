// The window's guards: a changed letter is not dropped, a letter is not filed
// under another patient, and today's letter written elsewhere is not replaced,
// without a question; the keys that run commands; rows that show whole glyphs.

#include "support/ExportBuilder.h"
#include "GuiTestSupport.h"

#include <QAbstractItemView>
#include <QDateTime>
#include <QFileInfo>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QPrintPreviewDialog>
#include <QTest>

namespace mirelo::test {
namespace {

const QString Discard = QStringLiteral("破棄する");
const QString Cancel = QStringLiteral("キャンセル");
const QString SaveAndEnd = QStringLiteral("保存して終了");
const QString EndWithoutSaving = QStringLiteral("保存せずに終了");
const QString SaveAnyway = QStringLiteral("保存する");
const QString KeepBoth = QStringLiteral("両方残す");
const QString Replace = QStringLiteral("置き換える");

class WindowGuardsTest : public WindowFixture {
protected:
    // Settings, and an export for each patient number in the work folder.
    void withPatients(const QList<QByteArray> &numbers)
    {
        withSettings();
        for (const QByteArray &number : numbers) {
            QDir(dir.path()).mkpath(QStringLiteral("work/") + QChar(number[0]));
            ASSERT_TRUE(
                writeFile(dir.filePath(QStringLiteral("work/%1/%2").arg(QChar(number[0]), QString::fromLatin1(number))),
                          joinedLines(exportHeader({.number = number}))));
        }
    }
    void load(const QString &number)
    {
        edit(Field::PatientNumber)->setText(number);
        QTest::mouseClick(button(WindowCommand::NewFromNumber), Qt::LeftButton);
    }
    void save() { QTest::mouseClick(button(WindowCommand::SaveAndClose), Qt::LeftButton); }
    QString saved(const QString &name) const { return dir.filePath(QStringLiteral("work/mirelo/") + name); }
    // The saved letters (their side files have tests of their own).
    QStringList savedNames() const
    {
        return QDir(dir.filePath("work/mirelo")).entryList({"*.mrl"}, QDir::Files, QDir::Name);
    }
    QStringList questionTexts() const
    {
        QStringList texts;
        for (const Question &q : host.questions)
            texts << q.text;
        return texts;
    }
};

// 新規 and 保存から over a changed letter ask first, and a cancel leaves the
// letter as it is; over an unchanged one they ask nothing.
TEST_F(WindowGuardsTest, NewAndOpenAskBeforeDroppingAChangedLetter)
{
    withPatients({"1001"});
    struct Case {
        const char *name;
        bool edited;
        QString answer;
        bool commandRuns;
    };
    const Case cases[] = {
        {"unchanged", false, {}, true},
        {"changed, cancelled", true, Cancel, false},
        {"changed, discarded", true, Discard, true},
    };
    for (const Case &c : cases) {
        for (WindowCommand command : {WindowCommand::NewFromNumber, WindowCommand::OpenSaved}) {
            SCOPED_TRACE(std::string(c.name) + (command == WindowCommand::NewFromNumber ? " 新規" : " 保存から"));
            host = RecordingHost(TestToday);
            open();
            load(QStringLiteral("1001"));
            ASSERT_TRUE(host.shown.isEmpty()) << host.shown.join(u'\n').toStdString();
            if (c.edited)
                box(Field::LetterBody)->setPlainText(QStringLiteral("いつもお世話になっております。"));
            const QString bodyBefore = box(Field::LetterBody)->toPlainText();
            if (!c.answer.isEmpty())
                host.answers = {c.answer};
            // The next patient's number, typed before the command, is no change of the letter.
            edit(Field::PatientNumber)->setText(QStringLiteral("1002"));

            QTest::mouseClick(button(command), Qt::LeftButton);

            EXPECT_EQ(host.questions.size(), c.edited ? 1 : 0);
            if (c.edited && !host.questions.isEmpty()) {
                EXPECT_EQ(host.questions[0].answers, QStringList({Discard, Cancel}));
            }
            // 1002 has no export, so 新規 reports it; 保存から shows its dialog.
            const bool ran =
                command == WindowCommand::NewFromNumber ? !host.messages.isEmpty() : host.lastDialog.has_value();
            EXPECT_EQ(ran, c.commandRuns);
            if (!c.commandRuns) {
                EXPECT_EQ(box(Field::LetterBody)->toPlainText(), bodyBefore);
            }
        }
    }
}

// The close box over a changed letter asks: cancel keeps the window, ending
// without saving writes nothing, saving and ending writes the letter and
// deletes the export the program was started with.
TEST_F(WindowGuardsTest, ClosingAChangedLetterAsks)
{
    withPatients({"1001"});
    struct Case {
        QString answer; // none: the letter is left unchanged
        bool closes;
        bool written;
    };
    const Case cases[] = {
        {{}, true, false},
        {Cancel, false, false},
        {EndWithoutSaving, true, false},
        {SaveAndEnd, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer.isEmpty() ? "unchanged" : c.answer.toStdString());
        host = RecordingHost(TestToday);
        const QString exportCopy = dir.filePath("export.tmp");
        QFile::remove(exportCopy);
        ASSERT_TRUE(QFile::copy(dir.filePath("work/1/1001"), exportCopy));
        QFile::remove(saved("1001-222.mrl"));
        MainWindow &w = open({exportCopy});
        w.show();
        ASSERT_EQ(edit(Field::PatientNumber)->text(), QStringLiteral("1001"));
        if (!c.answer.isEmpty()) {
            box(Field::Remarks)->setPlainText(QStringLiteral("紹介状の備考"));
            host.answers = {c.answer};
        }

        w.close();
        QCoreApplication::processEvents(); // the save that "save and end" queues

        EXPECT_EQ(host.questions.size(), c.answer.isEmpty() ? 0 : 1);
        if (!host.questions.isEmpty()) {
            EXPECT_EQ(host.questions[0].answers, QStringList({SaveAndEnd, EndWithoutSaving, Cancel}));
        }
        // The recording host only notes the close that the save asks for.
        EXPECT_EQ(!w.isVisible() || host.closed, c.closes);
        EXPECT_EQ(QFileInfo::exists(saved("1001-222.mrl")), c.written);
        EXPECT_EQ(QFileInfo::exists(exportCopy), !c.written);
        window.reset();
    }
}

// A ファイル名 changed after a patient was loaded, also by a 新規 that found
// no export, is asked about, naming both numbers and the loaded patient.
TEST_F(WindowGuardsTest, SavingUnderAnotherNumberThanThePatientLoadedAsks)
{
    withPatients({"1001"});
    for (const QString &answer : {Cancel, SaveAnyway}) {
        SCOPED_TRACE(answer.toStdString());
        host = RecordingHost(TestToday);
        open();
        load(QStringLiteral("1001"));
        load(QStringLiteral("1003")); // no export: the letter stays 1001's
        EXPECT_EQ(host.messages, QStringList({QStringLiteral("当月診療の無いファイルです")}));
        host.answers = {answer};
        save();

        ASSERT_EQ(host.questions.size(), 1);
        const QString text = host.questions[0].text;
        EXPECT_TRUE(text.contains(QStringLiteral("1001")) && text.contains(QStringLiteral("1003"))
                    && text.contains(QStringLiteral("見本　花子")))
            << text.toStdString();
        EXPECT_EQ(host.closed, answer == SaveAnyway);
        EXPECT_EQ(savedNames(), answer == SaveAnyway ? QStringList{"1003-222.mrl"} : QStringList{});
        QDir(dir.filePath("work/mirelo")).removeRecursively();
    }

    // After 新規 of the number typed, and for a letter typed by hand with no
    // patient loaded, nothing is asked.
    for (bool loaded : {true, false}) {
        host = RecordingHost(TestToday);
        open();
        if (loaded)
            load(QStringLiteral("1001"));
        edit(Field::PatientNumber)->setText(QStringLiteral("1001"));
        save();
        EXPECT_TRUE(host.questions.isEmpty()) << questionTexts().join(u'\n').toStdString();
        EXPECT_TRUE(host.closed);
    }
}

// Today's letter of the patient, written today by someone else, is replaced
// or kept beside the new one only as the physician says.
TEST_F(WindowGuardsTest, TodaysLetterWrittenElsewhereIsNotReplacedSilently)
{
    withPatients({"1001"});
    const QDateTime today(QDate(2010, 2, 22), QTime(9, 30));
    struct Case {
        QString answer;
        QStringList names;
        bool firstKept; // the letter of the morning is still on disk
    };
    const Case cases[] = {
        {Cancel, {"1001-222.mrl"}, true},
        {Replace, {"1001-222.mrl"}, false},
        {KeepBoth, {"1001-222.20100222.mrl", "1001-222.mrl"}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        QDir(dir.filePath("work/mirelo")).removeRecursively();
        ASSERT_TRUE(QDir(dir.filePath("work")).mkdir("mirelo"));
        ASSERT_TRUE(writeFile(saved("1001-222.mrl"), "the letter of the morning\r\n"));
        ASSERT_TRUE(setModified(saved("1001-222.mrl"), today));
        host = RecordingHost(TestToday);
        host.answers = {c.answer};
        open();
        load(QStringLiteral("1001"));
        save();

        ASSERT_EQ(host.questions.size(), 1);
        EXPECT_EQ(host.questions[0].answers, QStringList({KeepBoth, Replace, Cancel}));
        EXPECT_EQ(savedNames(), c.names);
        const QMap<QString, QByteArray> files = filesBelow(dir.filePath("work/mirelo"));
        EXPECT_EQ(files.values().contains("the letter of the morning\r\n"), c.firstKept);
        EXPECT_EQ(host.closed, c.answer != Cancel);
    }
}

// A letter this window opened, a letter of another day under today's name,
// and one that cannot be saved at all, ask nothing about replacing; the last
// leaves the letter of the morning where it is.
TEST_F(WindowGuardsTest, NoQuestionWhereNothingIsReplacedUnseen)
{
    withPatients({"1001"});
    ASSERT_TRUE(QDir(dir.filePath("work")).mkdir("mirelo"));
    const QString todays = saved("1001-222.mrl");

    // Opened here, changed and saved again: replaced without a question.
    host = RecordingHost(TestToday);
    open();
    load(QStringLiteral("1001"));
    host.answers = {};
    save();
    ASSERT_TRUE(host.closed);
    ASSERT_TRUE(setModified(todays, QDateTime(QDate(2010, 2, 22), QTime(9, 30))));
    host = RecordingHost(TestToday);
    host.dialogAnswer = todays;
    open();
    QTest::mouseClick(button(WindowCommand::OpenSaved), Qt::LeftButton);
    ASSERT_EQ(edit(Field::PatientNumber)->text(), QStringLiteral("1001"));
    box(Field::LetterBody)->setPlainText(QStringLiteral("追記"));
    save();
    EXPECT_TRUE(host.questions.isEmpty()) << questionTexts().join(u'\n').toStdString();
    EXPECT_EQ(savedNames(), QStringList{"1001-222.mrl"});

    // Written on another day: moved aside by the save itself.
    ASSERT_TRUE(setModified(todays, QDateTime(QDate(2009, 2, 22), QTime(9, 30))));
    host = RecordingHost(TestToday);
    open();
    load(QStringLiteral("1001"));
    save();
    EXPECT_TRUE(host.questions.isEmpty());
    EXPECT_EQ(savedNames(), QStringList({"1001-222.20090222.mrl", "1001-222.mrl"}));

    // A character Shift-JIS lacks stops the save before the older letter moves.
    ASSERT_TRUE(setModified(todays, QDateTime(QDate(2010, 2, 22), QTime(9, 30))));
    const QByteArray morning = readFile(todays);
    host = RecordingHost(TestToday);
    host.answers = {KeepBoth};
    open();
    load(QStringLiteral("1001"));
    box(Field::Remarks)->setPlainText(QStringLiteral("備考한"));
    save();
    EXPECT_EQ(host.errors,
              QStringList({QStringLiteral("紹介状に使えない文字があります（Shift-JISにない文字）。\n"
                                          "備考 1行目: 「한」を消すか、別の文字に直してください（U+D55C）")}));
    EXPECT_EQ(readFile(todays), morning);
    EXPECT_EQ(savedNames(), QStringList({"1001-222.20090222.mrl", "1001-222.mrl"}));
    EXPECT_FALSE(host.closed);

    // So does a letter that would not read back: the older letter keeps its name.
    host = RecordingHost(TestToday);
    host.answers = {KeepBoth};
    open();
    load(QStringLiteral("1001"));
    box(Field::Remarks)->setPlainText(QStringLiteral("syoho:"));
    save();
    EXPECT_EQ(host.messages.size(), 1);
    EXPECT_EQ(readFile(todays), morning);
    EXPECT_EQ(savedNames(), QStringList({"1001-222.20090222.mrl", "1001-222.mrl"}));
    EXPECT_FALSE(host.closed);
}

TEST_F(WindowGuardsTest, EnterInThePatientNumberLoadsAndCtrlPPrints)
{
    withPatients({"1001"});
    MainWindow &w = open();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    edit(Field::PatientNumber)->setFocus();
    QTest::keyClicks(edit(Field::PatientNumber), QStringLiteral("1001"));
    QTest::keyClick(edit(Field::PatientNumber), Qt::Key_Return);
    EXPECT_EQ(edit(Field::PatientName)->text(), QStringLiteral("見本　花子"));

    auto previews = [] {
        int open = 0;
        for (QWidget *top : QApplication::topLevelWidgets())
            open += qobject_cast<QPrintPreviewDialog *>(top) && top->isVisible();
        return open;
    };
    ASSERT_EQ(previews(), 0);
    QTest::keyClick(box(Field::LetterBody), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(previews(), 1);
    EXPECT_TRUE(host.shown.isEmpty()) << host.shown.join(u'\n').toStdString();
    w.close();
}

// A patient number typed with a Japanese input method on comes as full-width
// digits; 新規, 保存から and the save all take it as the ASCII number it shows.
TEST_F(WindowGuardsTest, AFullWidthNumberLoadsOpensAndSavesAsAscii)
{
    withPatients({"1002"});
    open();
    QLineEdit *number = edit(Field::PatientNumber);
    number->setFocus();
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("１００２"));
    QCoreApplication::sendEvent(number, &typed);
    EXPECT_EQ(number->text(), QStringLiteral("1002"));

    QTest::mouseClick(button(WindowCommand::NewFromNumber), Qt::LeftButton);
    EXPECT_TRUE(host.shown.isEmpty()) << host.shown.join(u'\n').toStdString();
    EXPECT_EQ(edit(Field::PatientName)->text(), QStringLiteral("見本　花子"));

    QTest::mouseClick(button(WindowCommand::OpenSaved), Qt::LeftButton);
    ASSERT_TRUE(host.lastDialog.has_value());
    EXPECT_EQ(host.lastDialog->fileName, QStringLiteral("1002-*.mrl"));

    save();
    EXPECT_TRUE(host.shown.isEmpty()) << host.shown.join(u'\n').toStdString();
    EXPECT_EQ(savedNames(), QStringList({"1002-222.mrl"}));
}

// The rows of the pick lists' drop-downs and of the checked lists hold the
// whole height of the face in use, and never less than the designed 12 pixels.
TEST_F(WindowGuardsTest, ListRowsShowWholeGlyphs)
{
    withPatients({"1001"});
    open();
    load(QStringLiteral("1001"));
    checkedList(Field::Diseases)->addItem(QStringLiteral("高血圧症"));
    QList<QAbstractItemView *> views{checkedList(Field::Diseases)};
    for (Field f : {Field::ReferralHospital, Field::ReferralDoctor, Field::Purpose, Field::Department})
        views << pickList(f)->view();
    for (QAbstractItemView *view : views) {
        const int need = std::max(12, QFontMetrics(view->font()).height());
        const QModelIndex first = view->model()->index(0, 0, view->rootIndex());
        ASSERT_TRUE(first.isValid());
        QStyleOptionViewItem option;
        option.font = view->font();
        EXPECT_EQ(view->itemDelegateForIndex(first)->sizeHint(option, first).height(), need);
    }
    // Positions and sizes stay as designed.
    EXPECT_EQ(pickList(Field::ReferralHospital)->geometry(), QRect(72, 148, 169, 20));
    EXPECT_EQ(checkedList(Field::Diseases)->geometry(), QRect(248, 24, 281, 249));
}

} // namespace
} // namespace mirelo::test
