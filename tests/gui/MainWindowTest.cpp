// The main window: start-up, layout and the button commands on an empty letter.

#include "GuiTestSupport.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace mirelo::test {
namespace {

using MainWindowTest = WindowFixture;

TEST_F(MainWindowTest, StartUpFillsTheWindowFromTheSettings)
{
    withSettings();
    TForm1 &w = open();

    EXPECT_EQ(w.windowTitle(), QStringLiteral("紹介状作成"));
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(host.shown.isEmpty());

    EXPECT_EQ(w.Edit2->text(), QStringLiteral("2010年2月22日"));
    EXPECT_EQ(w.state().today, (Date{2010, 2, 22}));
    // The pick lists shown by the settings show their first item; the others
    // keep an empty text in front of their items.
    EXPECT_EQ(w.ComboBox1->currentText(), QStringLiteral("市立テスト病院"));
    EXPECT_EQ(w.ComboBox1->count(), 2);
    EXPECT_EQ(w.ComboBox2->currentText(), QStringLiteral("試験　太郎"));
    EXPECT_EQ(w.ComboBox5->currentText(), QString());
    EXPECT_EQ(w.ComboBox5->count(), 7);
    EXPECT_EQ(w.ComboBox5->itemText(6), QStringLiteral("皮膚科"));
    EXPECT_EQ(w.ComboBox3->currentText(), QString());
    EXPECT_EQ(w.ComboBox3->count(), 2);
    EXPECT_EQ(w.ComboBox4->currentText(), QString());
    EXPECT_EQ(w.Edit6->text(), QStringLiteral("work/"));
    EXPECT_EQ(w.state().workFolder, QByteArray("work/"));
    EXPECT_EQ(w.Edit9->text(), QStringLiteral("架空内科医院"));
    EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("〒000-0000　架空市見本町1-2\nTEL 00-0000-0000\n"));
    EXPECT_EQ(w.Memo1->textCursor().position(), 0);
    EXPECT_TRUE(w.state().commandLineFile.isEmpty());
}

TEST_F(MainWindowTest, WithoutSettingsOnlyTheDesignTimeItemsAndTheDate)
{
    TForm1 &w = open();
    EXPECT_EQ(w.ComboBox1->count(), 0);
    EXPECT_EQ(w.ComboBox2->count(), 0);
    EXPECT_EQ(w.ComboBox3->count(), 1);
    EXPECT_EQ(w.ComboBox5->count(), 6);
    EXPECT_EQ(w.Edit6->text(), QString());
    EXPECT_EQ(w.Edit2->text(), QStringLiteral("2010年2月22日"));
    EXPECT_TRUE(host.shown.isEmpty());
}

TEST_F(MainWindowTest, ImportMessageDuringStartUpComesBeforeTheWindowIsShown)
{
    withSettings();
    bool visibleAtMessage = true;
    host.onShown = [&](const QString &) { visibleAtMessage = form && form->isVisible(); };
    // Only the first argument counts.
    TForm1 &w = open({dir.filePath("no-such-export"), dir.filePath("ignored")});

    EXPECT_EQ(host.messages, QStringList({QStringLiteral("当月診療の無いファイルです")}));
    EXPECT_FALSE(visibleAtMessage);
    EXPECT_EQ(w.state().commandLineFile, dir.filePath("no-such-export"));
    EXPECT_EQ(w.Edit2->text(), QStringLiteral("2010年2月22日"));
}

TEST_F(MainWindowTest, ControlsSitWhereTheyWereDesigned)
{
    TForm1 &w = open();
    EXPECT_EQ(w.pos(), QPoint(84, 20));
    // Every control lies inside the client area.
    for (QWidget *child : w.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(w.rect().contains(child->geometry())) << child->objectName().toStdString();

    const struct {
        QWidget *widget;
        QRect rect;
    } placed[] = {
        {w.Edit1, {74, 12, 41, 20}},     {w.Button1, {120, 8, 57, 33}},
        {w.ComboBox1, {72, 148, 169, 20}}, {w.Memo2, {16, 296, 577, 329}},
        {w.Memo3, {608, 296, 217, 169}}, {w.CheckListBox2, {544, 24, 281, 249}},
        {w.Button7, {237, 640, 133, 39}}, {w.Edit6, {608, 656, 217, 20}},
    };
    for (const auto &p : placed)
        EXPECT_EQ(p.widget->geometry(), p.rect) << p.widget->objectName().toStdString();
    EXPECT_EQ(w.Label4->pos(), QPoint(248, 8));
    EXPECT_EQ(w.Label4->text(), QStringLiteral("病名　(印刷しないものはチェックする）"));

    EXPECT_EQ(w.Edit1->font().pixelSize(), 12);
    EXPECT_EQ(w.Memo2->font().pixelSize(), 15);
    EXPECT_EQ(w.Memo3->font().pixelSize(), 13);
    EXPECT_EQ(w.font().families().value(0), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_TRUE(QFontMetrics(w.Memo2->font()).inFont(QChar(u'紹')));
    EXPECT_EQ(w.Memo2->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(w.Memo2->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_TRUE(w.ComboBox4->isEditable());
    EXPECT_EQ(w.ComboBox4->insertPolicy(), QComboBox::NoInsert);

    // The tab order of the design.
    const QList<QWidget *> order = {w.Edit1, w.Button1, w.ComboBox1, w.Edit2, w.Memo1,
                                    w.ComboBox2, w.CheckListBox1, w.CheckListBox2, w.Memo2,
                                    w.Memo3, w.Button2, w.Button4, w.ComboBox3, w.Edit3,
                                    w.Edit4, w.Edit5, w.ComboBox4, w.Edit6, w.ComboBox5,
                                    w.Button6, w.Button7, w.Edit7, w.Edit8, w.Edit9};
    QList<QWidget *> chain;
    QWidget *next = w.Edit1;
    do {
        QWidget *control = next;
        while (control && !order.contains(control))
            control = control->parentWidget(); // a pick list's edit part
        if (control && (chain.isEmpty() || chain.last() != control))
            chain << control;
        next = next->nextInFocusChain();
    } while (next != w.Edit1 && chain.size() <= order.size());
    EXPECT_EQ(chain, order);
}

TEST_F(MainWindowTest, ButtonsOnAnEmptyLetterReportAndGoOn)
{
    withSettings();
    TForm1 &w = open();

    // 新規 without a patient number: one error box, nothing else.
    QTest::mouseClick(w.Button1, Qt::LeftButton);
    EXPECT_EQ(host.errors.size(), 1);
    EXPECT_TRUE(host.messages.isEmpty());
    EXPECT_EQ(w.ComboBox1->currentText(), QStringLiteral("市立テスト病院"));

    // 保存から, cancelled: no error, and the work folder display stays.
    host.errors.clear();
    QTest::mouseClick(w.Button6, Qt::LeftButton);
    ASSERT_TRUE(host.lastDialog.has_value());
    EXPECT_EQ(host.lastDialog->fileName, QStringLiteral("*.mrl"));
    EXPECT_TRUE(host.errors.isEmpty());
    EXPECT_EQ(w.Edit6->text(), QStringLiteral("work/"));

    // txtで保存終了: the letter is written under the work folder and the
    // window is asked to close.
    w.Edit1->setText(QStringLiteral("123"));
    QTest::mouseClick(w.Button4, Qt::LeftButton);
    EXPECT_TRUE(host.errors.isEmpty());
    EXPECT_TRUE(host.messages.isEmpty());
    EXPECT_TRUE(host.closed);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("work/mirelo/123-222.mrl")));
}

TEST_F(MainWindowTest, PrintButtonsOpenAPreviewAndReturnWhenItCloses)
{
    withSettings();
    TForm1 &w = open();
    for (QPushButton *button : {w.Button2, w.Button7}) {
        bool previewShown = false;
        QTimer::singleShot(0, [&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *preview = qobject_cast<QPrintPreviewDialog *>(top); preview && preview->isVisible()) {
                    previewShown = true;
                    preview->reject();
                }
            }
        });
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(previewShown) << button->objectName().toStdString();
    }
    EXPECT_TRUE(host.shown.isEmpty());
}

TEST_F(MainWindowTest, ClosingTheWindowEndsTheProgramAlsoWithAPreviewOpen)
{
    TForm1 &w = open();
    w.show();
    bool printReturned = false;
    QTimer::singleShot(0, [&] {
        QTest::mouseClick(w.Button2, Qt::LeftButton); // waits while its preview is open
        printReturned = true;
    });
    QTimer::singleShot(0, [&] { w.close(); });
    QApplication::exec();
    EXPECT_TRUE(printReturned);
    EXPECT_FALSE(w.isVisible());
    for (QWidget *top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->isVisible()) << top->metaObject()->className();
    EXPECT_TRUE(host.shown.isEmpty());
}

TEST_F(MainWindowTest, UnencodableTextStopsTheSaveWithAnError)
{
    withSettings();
    TForm1 &w = open();
    w.Edit1->setText(QStringLiteral("123"));
    w.Memo3->setPlainText(QStringLiteral("備考한"));
    QTest::mouseClick(w.Button4, Qt::LeftButton);
    EXPECT_EQ(host.errors, QStringList({QStringLiteral("'한' はShift-JISで保存できない文字です")}));
    EXPECT_FALSE(host.closed);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("work/mirelo/123-222.mrl")));
}

} // namespace
} // namespace mirelo::test
