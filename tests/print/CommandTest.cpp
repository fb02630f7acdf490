#include "PrintCommands.h"

#include "LetterPage.h"
#include "MemoryLetter.h"
#include "PageFilling.h"
#include "RecordingHost.h"

#include <gtest/gtest.h>

using namespace mirelo;

namespace {

struct CommandCase {
    const char *name;
    PrintKind kind;
    int prescriptions; // entries, all ticked
    bool letterTextRules;
    bool letterTextBox;
    bool prescriptionRules;
};

void PrintTo(const CommandCase &c, std::ostream *os) { *os << c.name; }

class PrintCommand : public testing::TestWithParam<CommandCase> {};

TEST_P(PrintCommand, SwitchesTheWritingLinesAndTheLetterText)
{
    const CommandCase &c = GetParam();
    MemoryLetter letter;
    letter.setMultiLineText(Field::LetterBody, "first\nsecond\n");
    for (int i = 0; i < c.prescriptions; ++i) {
        letter.appendEntry(Field::Prescriptions, "P");
        letter.setUnprinted(Field::Prescriptions, i, true); // ticked entries count too
    }
    RecordingHost host;
    WindowState state;
    LetterContext ctx{letter, host, state};

    std::unique_ptr<TForm2> form = createPrintPage(ctx, c.kind);
    const LetterPage &page = form->QuickRep1;

    for (const char *rule : page::LetterTextRules)
        EXPECT_EQ(page.isOn(rule), c.letterTextRules) << rule;
    for (const char *rule : page::PrescriptionRules)
        EXPECT_EQ(page.isOn(rule), c.prescriptionRules) << rule;
    EXPECT_EQ(page.isOn(page::LetterTextBox), c.letterTextBox);
    const QList<QByteArray> letterText = c.letterTextBox ? QList<QByteArray>{"first", "second"} : QList<QByteArray>{};
    EXPECT_EQ(page.object(page::LetterTextBox).lines, letterText);

    // Everything else stays as created.
    int off = 0;
    for (const PageObject &o : page.objects())
        off += o.enabled ? 0 : 1;
    const int expectedOff = (c.letterTextRules ? 0 : 12) + (c.letterTextBox ? 0 : 1) + (c.prescriptionRules ? 0 : 3);
    EXPECT_EQ(off, expectedOff);
    EXPECT_TRUE(host.shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintCommand,
    testing::Values(CommandCase{"AllWithoutPrescriptions", PrintKind::All, 0, false, true, true},
                    CommandCase{"AllWithPrescriptions", PrintKind::All, 2, false, true, false},
                    CommandCase{"WithoutLetterTextNoPrescriptions", PrintKind::WithoutLetterText, 0, true, false, true},
                    CommandCase{"WithoutLetterTextWithPrescriptions", PrintKind::WithoutLetterText, 1, true, false,
                                false}),
    [](const testing::TestParamInfo<CommandCase> &info) { return std::string(info.param.name); });

TEST(PrintCommand, Form2RefersToTheLatestPageWhileItLives)
{
    MemoryLetter letter;
    RecordingHost host;
    WindowState state;
    LetterContext ctx{letter, host, state};

    std::unique_ptr<TForm2> first = createPrintPage(ctx, PrintKind::All);
    EXPECT_EQ(Form2, first.get());
    std::unique_ptr<TForm2> second = createPrintPage(ctx, PrintKind::WithoutLetterText);
    EXPECT_EQ(Form2, second.get());
    first.reset(); // an earlier preview closing leaves the latest page alone
    EXPECT_EQ(Form2, second.get());
    second.reset();
    EXPECT_EQ(Form2, nullptr);
}

TEST(PrintCommand, LetterBodyIsReadOnceAtTheCommand)
{
    MemoryLetter letter;
    letter.setMultiLineText(Field::LetterBody, "as it was");
    RecordingHost host;
    WindowState state;
    LetterContext ctx{letter, host, state};

    std::unique_ptr<TForm2> form = createPrintPage(ctx, PrintKind::All);
    letter.setMultiLineText(Field::LetterBody, "edited later");
    letter.setText(Field::PatientName, "edited later");
    // What the preview does at each generation, without the drawing.
    QuickRep1NeedData(form->QuickRep1, letter, host);

    EXPECT_EQ(form->QuickRep1.object(page::LetterTextBox).lines, QList<QByteArray>{"as it was"});
    EXPECT_EQ(form->QuickRep1.object("QRLabel10").text, QByteArray("edited later"));
}

} // namespace
