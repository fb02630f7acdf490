/*
 * Checks the fixed geometry of the printed letter: the sequence of objects on the page, the number
 * of lines a box can take, the width left for each text and the paper it is laid out on. The tests
 * start from a newly created LetterPage, so they state what holds before any filling. Positions
 * and sizes are in millimetres and are compared with the margins and the neighbouring objects
 * rather than with a list of coordinates.
 */
#include "print/LetterPage.h"
#include "print/PageDrawing.h"
#include "print/PageSetup.h"

#include <gtest/gtest.h>

#include <QPageSize>

#include <algorithm>
#include <QRectF>

using namespace mirelo;

namespace {

TEST(LetterPage, HoldsEveryObjectInDrawingOrder)
{
    const LetterPage page;
    QList<QByteArray> names;
    for (const PageObject &o : page.objects()) {
        names.append(o.name);
        EXPECT_TRUE(o.enabled) << o.name.constData();
        EXPECT_TRUE(o.lines.isEmpty()) << o.name.constData();
    }
    // The sequence is compared as well as the names, so an object added to the page must be
    // entered here at the same position.
    const QList<QByteArray> expected = {
        "QRLabel1",  "QRLabel2",  "QRLabel3",  "QRLabel4",  "QRLabel5",  "QRShape1",    "QRShape2",  "QRShape3",
        "QRShape4",  "QRShape5",  "QRShape6",  "QRShape7",  "QRShape8",  "QRShape9",    "QRShape10", "QRShape11",
        "QRShape12", "QRShape13", "QRShape14", "QRShape15", "QRShape16", "QRLabel6",    "QRLabel7",  "QRLabel8",
        "QRLabel9",  "QRLabel10", "QRLabel11", "QRLabel12", "QRLabel13", "QRLabel14",   "QRLabel15", "QRLabel16",
        "QRLabel17", "QRShape17", "QRShape18", "QRShape19", "QRShape20", "RemarksRule", "QRLabel18", "QRLabel19",
        "QRLabel20", "QRMemo1",   "QRMemo2",   "QRMemo3",   "QRLabel21", "QRMemo5",     "QRMemo6",   "QRLabel22",
        "QRLabel23", "QRMemo7",   "QRMemo8",   "QRMemo9",   "QRMemo10",  "QRLabel24",   "QRShape21", "QRRichText1"};
    EXPECT_EQ(names, expected);
    // The numbering of the boxes skips 4; find answers an unknown name with a null pointer.
    EXPECT_EQ(page.find("QRMemo4"), nullptr);

    // Every object lies inside the margins.
    const QMarginsF m = PageSettings::marginsMm();
    for (const PageObject &o : page.objects()) {
        EXPECT_GE(o.left, m.left()) << o.name.constData();
        EXPECT_GE(o.top, m.top()) << o.name.constData();
        EXPECT_LE(o.top + o.height, PageSettings::paperHeightMm - m.bottom()) << o.name.constData();
    }
}

TEST(LetterPage, ObjectOperations)
{
    LetterPage page;
    EXPECT_EQ(page.object("QRLabel2").text, QByteArray("QRLabel2")); // placeholder until filled
    page.setText("QRLabel2", "hospital");
    page.setLines("QRMemo9", {"a", "b"});
    page.appendLine("QRMemo9", "c");
    // Gives the box a line first, so that the emptying in the next step has something to remove.
    page.appendLine("QRMemo5", "p");
    page.empty("QRMemo5");
    page.switchOff("RemarksRule");
    EXPECT_EQ(page.object("QRLabel2").text, QByteArray("hospital"));
    EXPECT_EQ(page.object("QRMemo9").lines, (QList<QByteArray>{"a", "b", "c"}));
    EXPECT_TRUE(page.object("QRMemo5").lines.isEmpty());
    EXPECT_FALSE(page.isOn("RemarksRule"));
    EXPECT_TRUE(page.isOn("QRShape18"));
}

TEST(LetterPage, LinePitchAndCapacities)
{
    // The pitch equals the argument taken as points and converted to millimetres: 12 * 25.4 / 72 =
    // 4.233 and 11 * 25.4 / 72 = 3.881.
    EXPECT_NEAR(linePitchMm(11), 3.88, 0.005);
    EXPECT_NEAR(linePitchMm(12), 4.23, 0.005);
    const LetterPage page;
    const struct {
        const char *box;
        int lines;
    } capacities[] = {{"QRMemo1", 3}, {"QRMemo2", 3}, {"QRMemo3", 3}, {"QRMemo5", 7}, {"QRMemo6", 7},
                      {"QRMemo7", 7}, {"QRMemo8", 7}, {"QRMemo9", 2}, {"QRMemo10", 3}};
    for (const auto &c : capacities)
        EXPECT_EQ(lineCapacity(page.object(c.box)), c.lines) << c.box;

    // The 0.1 mm rule: a line ending 0.1 mm below the edge is drawn, one ending further is not.
    PageObject box = page.object("QRMemo1");
    // Three lines need 12.7 mm and the box is 12.6 mm high, so the third ends 0.1 mm below the
    // edge and still counts. At 12.59 mm it ends 0.11 mm below and the capacity falls to two. The
    // box is a copy, so the page keeps its own height.
    box.height = 3 * linePitchMm(12) - 0.1;
    EXPECT_EQ(lineCapacity(box), 3);
    box.height -= 0.01;
    EXPECT_EQ(lineCapacity(box), 2);
}

// Every text filled from the letter has a room that ends just short of what
// bounds it: the nearest text object to its right whose height overlaps its
// own, or the frame's right edge (the letter date: its own width).
TEST(LetterPage, RoomsEndShortOfTheNextObject)
{
    const LetterPage page;
    const PageObject &frame = page.object("QRShape1");
    const double frameRight = frame.left + frame.width;
    auto isText = [](const PageObject &o) { return o.isLabel() || o.kind == ObjectKind::TextBox; };
    int withRoom = 0;
    for (const PageObject &o : page.objects()) {
        // Fixed labels have no room of their own, yet they still limit the room of others, because
        // isText accepts them in the inner loop.
        if (!isText(o) || o.kind == ObjectKind::FixedLabel) {
            EXPECT_EQ(o.room, 0) << o.name.constData();
            continue;
        }
        ++withRoom;
        double bound = o.fixedWidth ? o.left + o.width : frameRight;
        for (const PageObject &other : page.objects()) {
            // Both comparisons are strict, so objects whose edges merely touch, one above the
            // other, do not count as sharing a line.
            const bool sameLine = other.top < o.top + o.height && o.top < other.top + other.height;
            if (&other != &o && isText(other) && sameLine && other.left > o.left)
                bound = std::min(bound, other.left);
        }
        const double end = o.left + o.room;
        EXPECT_LT(end, bound) << o.name.constData();
        // The room must also not be wasted: it may end at most 1 mm before the bound. With a bound
        // at 100 mm the end has to lie from 99 up to, but not at, 100; the 1e-9 absorbs rounding.
        EXPECT_GE(end, bound - 1.0 - 1e-9) << o.name.constData();
    }
    EXPECT_EQ(withRoom, 12 + 9); // the field labels; three disease boxes, four columns, remarks, address
}

TEST(PageSetup, A4PortraitInFullPageCoordinates)
{
    const QPageLayout layout = letterPageLayout();
    EXPECT_EQ(layout.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(layout.orientation(), QPageLayout::Portrait);
    // In full page mode the paint rectangle is the whole sheet, so positions count from the
    // paper's corner and the margins do not shift them.
    EXPECT_EQ(layout.mode(), QPageLayout::FullPageMode);
    EXPECT_EQ(layout.margins(QPageLayout::Millimeter), QMarginsF(20, 6, 10, 12));
    EXPECT_EQ(layout.paintRect(QPageLayout::Millimeter), QRectF(0, 0, 210, 297));
}

} // namespace
