// The page drawn onto an image by the same routine: ruled lines and the
// opaque boxes, checked pixel by pixel.

#include "PageTestSupport.h"

#include "print/LetterPage.h"
#include "print/PageDrawing.h"
#include "print/PageFilling.h"
#include "print/PrintCommands.h"

#include <gtest/gtest.h>

using namespace mirelo;
using namespace pagetest;

namespace {

constexpr int Dpi = 150;
constexpr double Across = 172.0; // mm between x 24 and 196, clear of the frame's sides

struct RuleCase {
    const char *name;
    PrintKind kind;
    bool prescriptions; // entries present (all ticked, so the columns stay empty)
    bool letterTextRules;
    bool prescriptionRules;
};

void PrintTo(const RuleCase &c, std::ostream *os)
{
    *os << c.name;
}

class RuledLines : public testing::TestWithParam<RuleCase> {};

// A line that is off leaves no trace; a line that is on runs across the frame,
// also under empty boxes.
TEST_P(RuledLines, AreDrawnOnlyWhenOn)
{
    const RuleCase &c = GetParam();
    Letter letter;
    if (c.prescriptions) {
        letter.entries(Field::Prescriptions).append(test::entry("P1"));
        letter.entries(Field::Prescriptions).append(test::entry(" Pu"));
        letter.entries(Field::Prescriptions)[0].unprinted = true;
        letter.entries(Field::Prescriptions)[1].unprinted = true;
    }
    LetterPage page = createPrintPage(letter, c.kind);
    EXPECT_TRUE(fillPage(page, letter).isEmpty());
    const QImage image = drawnPage(page, Dpi);

    const double px = 25.4 / Dpi;
    for (const PageObject &o : page.objects()) {
        if (o.kind != ObjectKind::RuledLine)
            continue;
        bool expectOn = true;
        if (QByteArrayView(o.name) != "QRShape18") {
            for (const char *r : page::LetterTextRules)
                if (o.name == r)
                    expectOn = c.letterTextRules;
            for (const char *r : page::PrescriptionRules)
                if (o.name == r)
                    expectOn = c.prescriptionRules;
        }
        const int dark = darkPixels(image, 24.0, o.top - px, 24.0 + Across, o.top + px);
        const int across = int(Across / px);
        if (!expectOn) {
            EXPECT_EQ(dark, 0) << o.name.constData();
        } else if (o.style == LineStyle::Solid) {
            EXPECT_GE(dark, across * 9 / 10) << o.name.constData();
        } else { // dotted: dots along the whole width, gaps between them
            EXPECT_GE(dark, across / 5) << o.name.constData();
            EXPECT_LT(dark, across * 3 / 4) << o.name.constData();
        }
    }
    // The frame's sides.
    EXPECT_GT(darkPixels(image, 20.5 - px, 50, 20.5 + px, 250), int(200 / px * 9 / 10));
    EXPECT_GT(darkPixels(image, 199.1 - px, 50, 199.1 + px, 250), int(200 / px * 9 / 10));
}

INSTANTIATE_TEST_SUITE_P(Cases, RuledLines,
                         testing::Values(RuleCase{"AllWithoutPrescriptions", PrintKind::All, false, false, true},
                                         RuleCase{"AllWithTickedPrescriptions", PrintKind::All, true, false, false},
                                         RuleCase{"WithoutLetterText", PrintKind::WithoutLetterText, false, true, true},
                                         RuleCase{"WithoutLetterTextWithTickedPrescriptions",
                                                  PrintKind::WithoutLetterText, true, true, false}),
                         [](const testing::TestParamInfo<RuleCase> &tested) { return std::string(tested.param.name); });

// A disease line too long for its box is drawn condensed into its room, up to
// the next box; one that would need less than half its width is cut there.
// Either way nothing of it lies under the next box, and its room is used to
// the end.
TEST(OpaqueBoxes, OverlongDiseaseLineStaysInItsRoom)
{
    for (int characters : {12, 20, 40}) {
        SCOPED_TRACE(characters);
        LetterPage page;
        page.setLines("QRMemo1",
                      {sj(QStringLiteral("短")), sj(QString(characters, QChar(u'長'))), sj(QStringLiteral("短"))});
        page.setLines("QRMemo2", {sj(QStringLiteral("痛")), QByteArray(), sj(QStringLiteral("痛"))});
        const QImage image = drawnPage(page, Dpi);

        const PageObject &box1 = page.object("QRMemo1");
        const PageObject &box2 = page.object("QRMemo2");
        const double pitch = linePitchMm(12);
        const double row2Top = box1.top + pitch + 0.3, row2Bottom = box1.top + 2 * pitch - 0.3;
        EXPECT_EQ(darkPixels(image, box1.left + box1.room + 0.2, row2Top, box2.left + 20, row2Bottom), 0);
        // The long line reaches the last few millimetres of its room.
        EXPECT_GT(darkPixels(image, box1.left + box1.room - 4, row2Top, box1.left + box1.room, row2Bottom), 50);
        // The lines above and below keep their full width.
        const double row1Bottom = box1.top + pitch - 0.3;
        EXPECT_GT(darkPixels(image, box1.left + pitch * 0.8, box1.top + 0.3, box1.left + pitch, row1Bottom), 0);
    }
}

TEST(OpaqueBoxes, EmptyObjectsDrawNothing)
{
    LetterPage page;
    for (const PageObject &o : page.objects()) {
        if (o.kind == ObjectKind::FixedLabel || o.kind == ObjectKind::FrameRectangle || o.kind == ObjectKind::RuledLine)
            page.switchOff(o.name);
        else if (o.kind == ObjectKind::FieldLabel)
            page.setText(o.name, QByteArray());
    }
    page.setLines("QRMemo9", {QByteArray(), QByteArray()});
    const QImage image = drawnPage(page, Dpi);
    EXPECT_EQ(darkPixels(image, 0, 0, 210, 297), 0);
}

} // namespace
