// The main window: start-up, layout and the button commands on an empty letter.

#include "support/ExportBuilder.h"
#include "GuiTestSupport.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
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
    MainWindow &w = open();

    EXPECT_EQ(w.windowTitle(), QStringLiteral("紹介状作成"));
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(host.shown.isEmpty());

    EXPECT_EQ(edit("Edit2")->text(), QStringLiteral("2010年2月22日"));
    EXPECT_EQ(w.state().today, (Date{2010, 2, 22}));
    // The pick lists shown by the settings show their first item; the others
    // keep an empty text in front of their items.
    EXPECT_EQ(pickList("ComboBox1")->currentText(), QStringLiteral("市立テスト病院"));
    EXPECT_EQ(pickList("ComboBox1")->count(), 2);
    EXPECT_EQ(pickList("ComboBox2")->currentText(), QStringLiteral("試験　太郎"));
    EXPECT_EQ(pickList("ComboBox5")->currentText(), QString());
    EXPECT_EQ(pickList("ComboBox5")->count(), 7);
    EXPECT_EQ(pickList("ComboBox5")->itemText(6), QStringLiteral("皮膚科"));
    EXPECT_EQ(pickList("ComboBox3")->currentText(), QString());
    EXPECT_EQ(pickList("ComboBox3")->count(), 2);
    EXPECT_EQ(pickList("ComboBox4")->currentText(), QString());
    EXPECT_EQ(edit("Edit6")->text(), QStringLiteral("work/"));
    EXPECT_EQ(w.state().workFolder, QByteArray("work/"));
    EXPECT_EQ(edit("Edit9")->text(), QStringLiteral("架空内科医院"));
    EXPECT_EQ(box("Memo1")->toPlainText(), QStringLiteral("〒000-0000　架空市見本町1-2\nTEL 00-0000-0000\n"));
    EXPECT_EQ(box("Memo1")->textCursor().position(), 0);
    EXPECT_TRUE(w.state().commandLineFile.isEmpty());
}

TEST_F(MainWindowTest, WithoutSettingsOnlyTheDesignTimeItemsAndTheDate)
{
    open();
    EXPECT_EQ(pickList("ComboBox1")->count(), 0);
    EXPECT_EQ(pickList("ComboBox2")->count(), 0);
    EXPECT_EQ(pickList("ComboBox3")->count(), 1);
    EXPECT_EQ(pickList("ComboBox5")->count(), 6);
    EXPECT_EQ(edit("Edit6")->text(), QString());
    EXPECT_EQ(edit("Edit2")->text(), QStringLiteral("2010年2月22日"));
    EXPECT_TRUE(host.shown.isEmpty());
}

TEST_F(MainWindowTest, ImportMessageDuringStartUpComesBeforeTheWindowIsShown)
{
    withSettings();
    bool visibleAtMessage = true;
    host.onShown = [&](const QString &) { visibleAtMessage = form && form->isVisible(); };
    // Only the first argument counts.
    MainWindow &w = open({dir.filePath("no-such-export"), dir.filePath("ignored")});

    EXPECT_EQ(host.messages, QStringList({QStringLiteral("当月診療の無いファイルです")}));
    EXPECT_FALSE(visibleAtMessage);
    EXPECT_EQ(w.state().commandLineFile, dir.filePath("no-such-export"));
    EXPECT_EQ(edit("Edit2")->text(), QStringLiteral("2010年2月22日"));
}

TEST_F(MainWindowTest, ControlsSitWhereTheyWereDesigned)
{
    MainWindow &w = open();
    EXPECT_EQ(w.pos(), QPoint(84, 20));
    // Every control lies inside the client area.
    for (QWidget *child : w.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(w.rect().contains(child->geometry())) << child->objectName().toStdString();

    const struct {
        QWidget *widget;
        QRect rect;
    } placed[] = {
        {edit("Edit1"), {74, 12, 41, 20}},           {button("Button1"), {120, 8, 57, 33}},
        {pickList("ComboBox1"), {72, 148, 169, 20}}, {box("Memo2"), {16, 296, 577, 329}},
        {box("Memo3"), {608, 296, 217, 169}},        {checkedList("CheckListBox2"), {544, 24, 281, 249}},
        {button("Button7"), {237, 640, 133, 39}},    {edit("Edit6"), {608, 656, 217, 20}},
    };
    for (const auto &p : placed)
        EXPECT_EQ(p.widget->geometry(), p.rect) << p.widget->objectName().toStdString();
    EXPECT_EQ(label("Label4")->pos(), QPoint(248, 8));
    EXPECT_EQ(label("Label4")->text(), QStringLiteral("病名　(印刷しないものはチェックする）"));

    EXPECT_EQ(edit("Edit1")->font().pixelSize(), 12);
    EXPECT_EQ(box("Memo2")->font().pixelSize(), 15);
    EXPECT_EQ(box("Memo3")->font().pixelSize(), 13);
    // ＭＳ Ｐゴシック where it is installed, else the IPA face in its place.
    const QString face = QFontDatabase::families().contains(QStringLiteral("ＭＳ Ｐゴシック"))
                             ? QStringLiteral("ＭＳ Ｐゴシック")
                             : QStringLiteral("IPAPGothic");
    EXPECT_EQ(w.font().families().value(0), face);
    EXPECT_TRUE(QFontMetrics(box("Memo2")->font()).inFont(QChar(u'紹')));
    EXPECT_EQ(box("Memo2")->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(box("Memo2")->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_TRUE(pickList("ComboBox4")->isEditable());
    EXPECT_EQ(pickList("ComboBox4")->insertPolicy(), QComboBox::NoInsert);

    // The tab order of the design.
    const QList<QWidget *> order = {edit("Edit1"),
                                    button("Button1"),
                                    pickList("ComboBox1"),
                                    edit("Edit2"),
                                    box("Memo1"),
                                    pickList("ComboBox2"),
                                    checkedList("CheckListBox1"),
                                    checkedList("CheckListBox2"),
                                    box("Memo2"),
                                    box("Memo3"),
                                    button("Button2"),
                                    button("Button4"),
                                    pickList("ComboBox3"),
                                    edit("Edit3"),
                                    edit("Edit4"),
                                    edit("Edit5"),
                                    pickList("ComboBox4"),
                                    edit("Edit6"),
                                    pickList("ComboBox5"),
                                    button("Button6"),
                                    button("Button7"),
                                    edit("Edit7"),
                                    edit("Edit8"),
                                    edit("Edit9")};
    QList<QWidget *> chain;
    QWidget *next = edit("Edit1");
    do {
        QWidget *control = next;
        while (control && !order.contains(control))
            control = control->parentWidget(); // a pick list's edit part
        if (control && (chain.isEmpty() || chain.last() != control))
            chain << control;
        next = next->nextInFocusChain();
    } while (next != edit("Edit1") && chain.size() <= order.size());
    EXPECT_EQ(chain, order);
}

TEST_F(MainWindowTest, ButtonsOnAnEmptyLetterReportAndGoOn)
{
    withSettings();
    open();

    // 新規 without a patient number: one error box, nothing else.
    QTest::mouseClick(button("Button1"), Qt::LeftButton);
    EXPECT_EQ(host.errors.size(), 1);
    EXPECT_TRUE(host.messages.isEmpty());
    EXPECT_EQ(pickList("ComboBox1")->currentText(), QStringLiteral("市立テスト病院"));

    // 保存から, cancelled: no error, and the work folder display stays.
    host.errors.clear();
    QTest::mouseClick(button("Button6"), Qt::LeftButton);
    ASSERT_TRUE(host.lastDialog.has_value());
    EXPECT_EQ(host.lastDialog->fileName, QStringLiteral("*.mrl"));
    EXPECT_TRUE(host.errors.isEmpty());
    EXPECT_EQ(edit("Edit6")->text(), QStringLiteral("work/"));

    // txtで保存終了: the letter is written under the work folder and the
    // window is asked to close.
    edit("Edit1")->setText(QStringLiteral("123"));
    QTest::mouseClick(button("Button4"), Qt::LeftButton);
    EXPECT_TRUE(host.errors.isEmpty());
    EXPECT_TRUE(host.messages.isEmpty());
    EXPECT_TRUE(host.closed);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("work/mirelo/123-222.mrl")));
}

// Each print button opens a preview of its own and returns at once: the
// window stays usable, and closing it closes every preview.
TEST_F(MainWindowTest, PrintButtonsOpenPreviewsThatCloseWithTheWindow)
{
    withSettings();
    MainWindow &w = open();
    w.show();
    auto previews = [] {
        QList<QPrintPreviewDialog *> open;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *preview = qobject_cast<QPrintPreviewDialog *>(top); preview && preview->isVisible())
                open.append(preview);
        return open;
    };
    QTest::mouseClick(button("Button2"), Qt::LeftButton);
    EXPECT_EQ(previews().size(), 1);
    QTest::mouseClick(button("Button7"), Qt::LeftButton);
    EXPECT_EQ(previews().size(), 2);
    EXPECT_TRUE(host.shown.isEmpty());

    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(previews().isEmpty());
}

TEST_F(MainWindowTest, UnencodableTextStopsTheSaveWithAnError)
{
    withSettings();
    open();
    edit("Edit1")->setText(QStringLiteral("123"));
    edit("Edit3")->setText(QStringLiteral("𠮷田"));
    box("Memo3")->setPlainText(QStringLiteral("備考한"));
    QTest::mouseClick(button("Button4"), Qt::LeftButton);
    EXPECT_EQ(host.errors, QStringList({QStringLiteral(
                               "Shift-JISで保存できない文字があります。次の文字を消すか別の文字に直してください。\n"
                               "患者氏名: '𠮷' (U+20BB7)\n"
                               "備考 1行目: '한' (U+D55C)")}));
    EXPECT_FALSE(host.closed);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("work/mirelo/123-222.mrl")));
}

TEST_F(MainWindowTest, RecordSystemCodesShowAsThemselvesAndAnUnchangedLetterSavesThemAsGiven)
{
    withSettings();
    const QByteArray exported = duplicateCodeExport("1234");
    ASSERT_TRUE(writeFile(dir.filePath("export.tmp"), exported));
    open({dir.filePath("export.tmp")});

    EXPECT_EQ(edit("Edit3")->text(), QStringLiteral("髙橋　一郎"));
    EXPECT_EQ(edit("Edit5")->text(), QStringLiteral("架空県髙田町①番地"));
    QStringList diseases;
    for (int i = 0; i < checkedList("CheckListBox1")->count(); ++i)
        diseases << checkedList("CheckListBox1")->item(i)->text();
    EXPECT_EQ(diseases, QStringList({"高血圧症Ⅱ度", "血圧≒高値", "労作時胸痛∵"}));

    // Saved unchanged: every code as the record system wrote it.
    QTest::mouseClick(button("Button4"), Qt::LeftButton);
    EXPECT_TRUE(host.shown.isEmpty()) << qPrintable(host.shown.join(u'\n'));
    const QByteArray saved = readFile(dir.filePath("work/mirelo/1234-222.mrl"));
    const QList<QByteArray> lines = saved.split('\n');
    ASSERT_GT(lines.size(), 15);
    EXPECT_EQ(lines[1], "\xee\xe0" + sj("橋　一郎") + '\r');
    EXPECT_EQ(lines[4], sj("架空県") + "\xfb\xfc" + sj("田町") + "\x87\x40" + sj("番地") + '\r');
    EXPECT_EQ(lines[13], sj("高血圧症") + "\xfa\x4b" + sj("度") + '\r');
    EXPECT_EQ(lines[14], sj("血圧") + "\x87\x90" + sj("高値") + '\r');
    EXPECT_EQ(lines[15], sj("労作時胸痛") + "\xfa\x5b" + '\r');

    // Opened in a new window and saved unchanged: the same file.
    open();
    host.dialogAnswer = dir.filePath("work/mirelo/1234-222.mrl");
    QTest::mouseClick(button("Button6"), Qt::LeftButton);
    EXPECT_EQ(edit("Edit3")->text(), QStringLiteral("髙橋　一郎"));
    QTest::mouseClick(button("Button4"), Qt::LeftButton);
    EXPECT_EQ(readFile(dir.filePath("work/mirelo/1234-222.mrl")), saved);
}

} // namespace
} // namespace mirelo::test
