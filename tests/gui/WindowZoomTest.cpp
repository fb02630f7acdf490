// The window's zoom, offscreen: Ctrl++ / Ctrl+- / Ctrl+0 scale the whole
// form in steps up to what the screen holds, the boxes' rows stay those of
// 100 % at every step, and the zoom is remembered in the program's own file.

#include "GuiTestSupport.h"

#include "app/WindowZoom.h"
#include "layout/WindowLayout.h"
#include "settings/SettingsFile.h"

#include <QGraphicsView>
#include <QScreen>
#include <QTest>

namespace mirelo::test {
namespace {

// The zoom file goes into a configuration folder of the test's own, so that
// no other test's window (those of the suite's other programs run alongside)
// starts zoomed.
class WindowZoomTest : public WindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(config.isValid());
        oldConfig = qgetenv(userConfigVariable());
        qputenv(userConfigVariable(), QFile::encodeName(config.path()));
        WindowFixture::SetUp();
    }
    void TearDown() override
    {
        WindowFixture::TearDown();
        qputenv(userConfigVariable(), oldConfig);
    }
    QTemporaryDir config;
    QByteArray oldConfig;
    void press(QWidget &w, QKeyCombination keys) { QTest::keyClick(&w, keys.key(), keys.keyboardModifiers()); }
};

TEST(ZoomSteps, FromOneHundredUpToWhatTheScreenHolds)
{
    const QSize box(577, 329);
    EXPECT_EQ(zoomSteps(box, QSize(1920, 1080)), (QList<int>{100, 110, 125, 150, 175, 200, 250, 300}));
    EXPECT_EQ(zoomSteps(box, QSize(800, 600)), (QList<int>{100, 110, 125}));
    EXPECT_EQ(zoomSteps(box, QSize(700, 400)), (QList<int>{100, 110}));
    EXPECT_EQ(zoomSteps(box, QSize(640, 360)), QList<int>{100});
    EXPECT_EQ(zoomSteps(box, QSize(320, 200)), QList<int>{100}) << "100 % however small the screen";
}

// Every step: the form drawn scaled, its controls where the layout puts them,
// the rows of every box those of 100 %, the window as large as the screen
// lets it be, the step remembered; Ctrl+0 goes back, and past either end a
// key changes nothing.
TEST_F(WindowZoomTest, EveryStepKeepsTheRowsOfOneHundredPercent)
{
    MainWindow &w = open();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QString paragraph =
        QStringLiteral("髙橋様は平成二十年から高血圧症で当院に通院中です。﨑山病院での精査をお願いします。");
    box(Field::LetterBody)->setPlainText(paragraph.repeated(6) + QStringLiteral("\n") + paragraph);
    box(Field::Remarks)->setPlainText(paragraph.repeated(2));
    box(Field::ClinicAddress)->setPlainText(paragraph);
    const Letter atHundred = shown();
    ASSERT_GT(atHundred.letterBody.size(), 7);

    const QList<int> steps = w.zoom().steps();
    ASSERT_GT(steps.size(), 1) << "the offscreen screen holds more than 100 %";
    const QSize available = w.screen()->availableGeometry().size();
    for (int step : steps.mid(1)) {
        SCOPED_TRACE(step);
        press(w, QKeySequence(QKeySequence::ZoomIn)[0]);
        EXPECT_EQ(w.zoom().percent(), step);
        QGraphicsView *view = w.zoom().view();
        ASSERT_NE(view, nullptr);
        EXPECT_DOUBLE_EQ(view->transform().m11(), step / 100.0);
        EXPECT_DOUBLE_EQ(view->transform().m22(), step / 100.0);
        for (Field f : {Field::LetterBody, Field::Remarks, Field::ClinicAddress}) {
            EXPECT_EQ(shown().rows(f), atHundred.rows(f)) << fieldName(f);
            EXPECT_EQ(box(f)->geometry(), controlOf(f).geometry) << fieldName(f);
        }
        const QSize wanted = (QSizeF(kWindowClientSize) * (step / 100.0)).toSize();
        EXPECT_LE(w.width(), std::min(wanted.width(), available.width()));
        EXPECT_LE(w.height(), std::min(wanted.height(), available.height()));
        EXPECT_EQ(readZoomPercent(zoomFilePath()), step);
    }
    press(w, QKeySequence(QKeySequence::ZoomIn)[0]);
    EXPECT_EQ(w.zoom().percent(), steps.last());

    press(w, QKeySequence(QKeySequence::ZoomOut)[0]);
    EXPECT_EQ(w.zoom().percent(), steps.at(steps.size() - 2));
    press(w, QKeyCombination(Qt::ControlModifier, Qt::Key_0));
    EXPECT_EQ(w.zoom().percent(), 100);
    EXPECT_EQ(w.size(), kWindowClientSize);
    EXPECT_EQ(shown().letterBody, atHundred.letterBody);
    press(w, QKeySequence(QKeySequence::ZoomOut)[0]);
    EXPECT_EQ(w.zoom().percent(), 100);
    EXPECT_EQ(readZoomPercent(zoomFilePath()), 100);

    // Typed into at a zoom, a box takes the text where the caret is.
    w.zoom().setPercent(150);
    box(Field::Remarks)->setFocus();
    box(Field::Remarks)->moveCursor(QTextCursor::End);
    QTest::keyClicks(box(Field::Remarks), QStringLiteral("x"));
    EXPECT_TRUE(box(Field::Remarks)->toPlainText().endsWith(u'x'));
}

// The next window starts at the zoom the last one left, as near as its screen
// holds it; the settings file is never written.
TEST_F(WindowZoomTest, TheZoomIsRememberedInAFileOfItsOwn)
{
    {
        MainWindow &w = open();
        w.zoom().setPercent(125);
        window.reset();
    }
    EXPECT_EQ(readZoomPercent(zoomFilePath()), 125);
    EXPECT_EQ(QFileInfo(zoomFilePath()).dir().path(), config.path() + QStringLiteral("/mirelo"));
    EXPECT_FALSE(QFile::exists(SettingsPlaces::standard().userFolder + QStringLiteral("/mirelo.ini")));
    MainWindow &again = open();
    EXPECT_EQ(again.zoom().percent(), 125);

    // A number past the top step gives the top step; a file that holds no
    // number gives 100 %.
    ASSERT_TRUE(writeFile(zoomFilePath(), "1000\n"));
    EXPECT_EQ(open().zoom().percent(), open().zoom().steps().last());
    ASSERT_TRUE(writeFile(zoomFilePath(), "large\n"));
    EXPECT_EQ(open().zoom().percent(), 100);
}

} // namespace
} // namespace mirelo::test
