// The main window: start-up, layout and the button commands on an empty letter.

#include "support/ExportBuilder.h"
#include "GuiTestSupport.h"
#include "layout/BoxRows.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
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

    EXPECT_EQ(edit(Field::LetterDate)->text(), QStringLiteral("2010年2月22日"));
    EXPECT_EQ(w.state().today, (QDate{2010, 2, 22}));
    // The pick lists shown by the settings show their first item; the others
    // keep an empty text in front of their items.
    EXPECT_EQ(pickList(Field::ReferralHospital)->currentText(), QStringLiteral("市立テスト病院"));
    EXPECT_EQ(pickList(Field::ReferralHospital)->count(), 2);
    EXPECT_EQ(pickList(Field::PhysicianName)->currentText(), QStringLiteral("試験　太郎"));
    EXPECT_EQ(pickList(Field::Department)->currentText(), QString());
    EXPECT_EQ(pickList(Field::Department)->count(), 7);
    EXPECT_EQ(pickList(Field::Department)->itemText(6), QStringLiteral("皮膚科"));
    EXPECT_EQ(pickList(Field::ReferralDoctor)->currentText(), QString());
    EXPECT_EQ(pickList(Field::ReferralDoctor)->count(), 2);
    EXPECT_EQ(pickList(Field::Purpose)->currentText(), QString());
    EXPECT_EQ(edit(Field::WorkFolderDisplay)->text(), QStringLiteral("work/"));
    EXPECT_EQ(w.state().workFolder, QByteArray("work/"));
    EXPECT_EQ(edit(Field::ClinicName)->text(), QStringLiteral("架空内科医院"));
    EXPECT_EQ(box(Field::ClinicAddress)->toPlainText(),
              QStringLiteral("〒000-0000　架空市見本町1-2\nTEL 00-0000-0000\n"));
    EXPECT_EQ(box(Field::ClinicAddress)->textCursor().position(), 0);
    EXPECT_TRUE(w.state().commandLineFile.isEmpty());
}

TEST_F(MainWindowTest, WithoutSettingsOnlyTheDesignTimeItemsAndTheDate)
{
    open();
    EXPECT_EQ(pickList(Field::ReferralHospital)->count(), 0);
    EXPECT_EQ(pickList(Field::PhysicianName)->count(), 0);
    EXPECT_EQ(pickList(Field::ReferralDoctor)->count(), 1);
    EXPECT_EQ(pickList(Field::Department)->count(), 6);
    EXPECT_EQ(edit(Field::WorkFolderDisplay)->text(), QString());
    EXPECT_EQ(edit(Field::LetterDate)->text(), QStringLiteral("2010年2月22日"));
    EXPECT_TRUE(host.shown.isEmpty());
}

TEST_F(MainWindowTest, ImportMessageDuringStartUpComesBeforeTheWindowIsShown)
{
    withSettings();
    bool visibleAtMessage = true;
    host.onShown = [&](const QString &) { visibleAtMessage = window && window->isVisible(); };
    // Only the first argument counts.
    MainWindow &w = open({dir.filePath("no-such-export"), dir.filePath("ignored")});

    EXPECT_EQ(host.messages, QStringList({QStringLiteral("当月診療の無いファイルです")}));
    EXPECT_FALSE(visibleAtMessage);
    EXPECT_EQ(w.state().commandLineFile, dir.filePath("no-such-export"));
    EXPECT_EQ(edit(Field::LetterDate)->text(), QStringLiteral("2010年2月22日"));
}

TEST_F(MainWindowTest, ControlsFollowTheLayoutTable)
{
    MainWindow &w = open();
    EXPECT_EQ(w.pos(), QPoint(84, 20));
    // Every control lies inside the client area, where the table puts it,
    // and no two overlap.
    // (they stand on the form's page, which fills the window).
    auto *page = w.findChild<QWidget *>(QStringLiteral("FormPage"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->geometry(), w.rect());
    for (QWidget *child : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(w.rect().contains(child->geometry())) << child->objectName().toStdString();
    const QList<ControlSpec> &controls = windowControls();
    for (const ControlSpec &c : controls) {
        QWidget *widget = w.findChild<QWidget *>(QLatin1String(c.name));
        ASSERT_NE(widget, nullptr) << c.name;
        EXPECT_EQ(widget->geometry(), c.geometry) << c.name;
        if (c.kind != ControlKind::Button) {
            EXPECT_EQ(w.form().control(c.field), widget) << c.name;
        }
        for (const ControlSpec &other : controls) {
            if (&other != &c) {
                EXPECT_FALSE(c.geometry.intersects(other.geometry)) << c.name << " overlaps " << other.name;
            }
        }
    }
    // Every caption sits left of its control on its line, or above it.
    for (const LabelSpec &l : windowLabels()) {
        const QLabel *caption = label(l.name);
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text(), l.caption);
        const QRect control = w.findChild<QWidget *>(QLatin1String(l.control))->geometry();
        const QRect at = caption->geometry();
        const bool leftOf = at.right() < control.left() && at.top() < control.bottom() && at.bottom() > control.top();
        const bool above = at.bottom() < control.top() && at.left() < control.right() && at.right() > control.left();
        EXPECT_TRUE(leftOf || above) << l.name << " beside " << l.control;
        for (const ControlSpec &c : controls)
            EXPECT_FALSE(at.intersects(c.geometry)) << l.name << " covers " << c.name;
    }

    // The window's face (ＭＳ Ｐゴシック where it is installed, else the IPA
    // face in its place) at the table's pixel heights.
    const QString face = QFontDatabase::families().contains(QStringLiteral("ＭＳ Ｐゴシック"))
                             ? QStringLiteral("ＭＳ Ｐゴシック")
                             : QStringLiteral("IPAPGothic");
    EXPECT_EQ(w.font().families().value(0), face);
    for (const ControlSpec &c : controls)
        EXPECT_EQ(w.findChild<QWidget *>(QLatin1String(c.name))->font().pixelSize(), c.fontPixels) << c.name;
    EXPECT_TRUE(QFontMetrics(box(Field::LetterBody)->font()).inFont(QChar(u'紹')));
    EXPECT_EQ(box(Field::LetterBody)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(box(Field::LetterBody)->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // The clinic's letterhead keeps one row per line.
    EXPECT_EQ(box(Field::ClinicAddress)->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_TRUE(pickList(Field::Purpose)->isEditable());
    EXPECT_EQ(pickList(Field::Purpose)->insertPolicy(), QComboBox::NoInsert);

    // The tab order is the table's order.
    QList<QWidget *> order;
    for (const ControlSpec &c : controls)
        order << w.findChild<QWidget *>(QLatin1String(c.name));
    QList<QWidget *> chain;
    QWidget *next = order.first();
    do {
        QWidget *control = next;
        while (control && !order.contains(control))
            control = control->parentWidget(); // a pick list's edit part
        if (control && (chain.isEmpty() || chain.last() != control))
            chain << control;
        next = next->nextInFocusChain();
    } while (next != order.first() && chain.size() <= order.size());
    EXPECT_EQ(chain, order);
}

// The window shows mirelo's icon at each size it is compiled in, drawn.
TEST_F(MainWindowTest, WindowShowsTheProgramIcon)
{
    MainWindow &w = open();
    const QIcon icon = w.windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}}));
    for (const QSize &size : icon.availableSizes()) {
        const QImage image = icon.pixmap(size).toImage();
        ASSERT_EQ(image.size(), size);
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                drawn += qAlpha(image.pixel(x, y)) > 0;
        EXPECT_GT(drawn, size.width() * size.height() / 4) << size.width();
    }
}

// Each box lays its text out at the width and in the face that mirelo-batch
// takes from the layout table, so both give the same rows.
TEST_F(MainWindowTest, BoxesLayOutAtTheWidthBatchUses)
{
    open();
    for (Field f : {Field::LetterBody, Field::Remarks, Field::ClinicAddress}) {
        QPlainTextEdit *b = box(f);
        const BoxFormat format = boxFormat(f);
        EXPECT_EQ(b->contentsRect().width() - 2 * b->document()->documentMargin(), format.width) << fieldName(f);
        EXPECT_EQ(b->document()->defaultFont(), format.font) << fieldName(f);
    }
}

TEST_F(MainWindowTest, ButtonsOnAnEmptyLetterReportAndGoOn)
{
    withSettings();
    open();

    // 新規 without a patient number: one error box, nothing else.
    QTest::mouseClick(button(WindowCommand::NewFromNumber), Qt::LeftButton);
    EXPECT_EQ(host.errors.size(), 1);
    EXPECT_TRUE(host.messages.isEmpty());
    EXPECT_EQ(pickList(Field::ReferralHospital)->currentText(), QStringLiteral("市立テスト病院"));

    // 保存から, cancelled: no error, and the work folder display stays.
    host.errors.clear();
    QTest::mouseClick(button(WindowCommand::OpenSaved), Qt::LeftButton);
    ASSERT_TRUE(host.lastDialog.has_value());
    EXPECT_EQ(host.lastDialog->fileName, QStringLiteral("*.mrl"));
    EXPECT_TRUE(host.errors.isEmpty());
    EXPECT_EQ(edit(Field::WorkFolderDisplay)->text(), QStringLiteral("work/"));

    // txtで保存終了: the letter is written under the work folder and the
    // window is asked to close.
    edit(Field::PatientNumber)->setText(QStringLiteral("123"));
    QTest::mouseClick(button(WindowCommand::SaveAndClose), Qt::LeftButton);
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
    QTest::mouseClick(button(WindowCommand::PrintAll), Qt::LeftButton);
    EXPECT_EQ(previews().size(), 1);
    QTest::mouseClick(button(WindowCommand::PrintWithoutLetterText), Qt::LeftButton);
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
    edit(Field::PatientNumber)->setText(QStringLiteral("123"));
    edit(Field::PatientName)->setText(QStringLiteral("𠮷田"));
    box(Field::Remarks)->setPlainText(QStringLiteral("備考한"));
    QTest::mouseClick(button(WindowCommand::SaveAndClose), Qt::LeftButton);
    EXPECT_EQ(host.errors,
              QStringList({QStringLiteral("紹介状に使えない文字があります（Shift-JISにない文字）。\n"
                                          "患者氏名: 「𠮷」を「吉」に置き換えてください（U+20BB7）\n"
                                          "備考 1行目: 「한」を消すか、別の文字に直してください（U+D55C）")}));
    EXPECT_FALSE(host.closed);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("work/mirelo/123-222.mrl")));
}

TEST_F(MainWindowTest, RecordSystemCodesShowAsThemselvesAndAnUnchangedLetterSavesThemAsGiven)
{
    withSettings();
    const QByteArray exported = duplicateCodeExport("1234");
    ASSERT_TRUE(writeFile(dir.filePath("export.tmp"), exported));
    open({dir.filePath("export.tmp")});

    EXPECT_EQ(edit(Field::PatientName)->text(), QStringLiteral("髙橋　一郎"));
    EXPECT_EQ(edit(Field::Address)->text(), QStringLiteral("架空県髙田町①番地"));
    QStringList diseases;
    for (int i = 0; i < checkedList(Field::Diseases)->count(); ++i)
        diseases << checkedList(Field::Diseases)->item(i)->text();
    EXPECT_EQ(diseases, QStringList({"高血圧症Ⅱ度", "血圧≒高値", "労作時胸痛∵"}));

    // Saved unchanged: every code as the record system wrote it.
    QTest::mouseClick(button(WindowCommand::SaveAndClose), Qt::LeftButton);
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
    QTest::mouseClick(button(WindowCommand::OpenSaved), Qt::LeftButton);
    EXPECT_EQ(edit(Field::PatientName)->text(), QStringLiteral("髙橋　一郎"));
    QTest::mouseClick(button(WindowCommand::SaveAndClose), Qt::LeftButton);
    EXPECT_EQ(readFile(dir.filePath("work/mirelo/1234-222.mrl")), saved);
}

} // namespace
} // namespace mirelo::test
