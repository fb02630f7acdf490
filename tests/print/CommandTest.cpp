#include "support/TestSupport.h"
#include "print/PrintCommands.h"

#include "print/LetterPage.h"
#include "letter/MemoryLetter.h"
#include "print/PageFilling.h"
#include "letter/RecordingHost.h"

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

void PrintTo(const CommandCase &c, std::ostream *os)
{
    *os << c.name;
}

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
    const LetterPage page = createPrintPage(letter, c.kind);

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
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintCommand,
                         testing::Values(CommandCase{"AllWithoutPrescriptions", PrintKind::All, 0, false, true, true},
                                         CommandCase{"AllWithPrescriptions", PrintKind::All, 2, false, true, false},
                                         CommandCase{"WithoutLetterTextNoPrescriptions", PrintKind::WithoutLetterText,
                                                     0, true, false, true},
                                         CommandCase{"WithoutLetterTextWithPrescriptions", PrintKind::WithoutLetterText,
                                                     1, true, false, false}),
                         [](const testing::TestParamInfo<CommandCase> &info) { return std::string(info.param.name); });

TEST(PrintCommand, LetterBodyIsReadOnceAtTheCommand)
{
    MemoryLetter letter;
    letter.setMultiLineText(Field::LetterBody, "as it was");
    RecordingHost host{test::TestToday};

    LetterPage page = createPrintPage(letter, PrintKind::All);
    letter.setMultiLineText(Field::LetterBody, "edited later");
    letter.setText(Field::PatientName, "edited later");
    // What the preview does at each generation, without the drawing.
    fillPage(page, letter, host);

    EXPECT_EQ(page.object(page::LetterTextBox).lines, QList<QByteArray>{"as it was"});
    EXPECT_EQ(page.object(page::PatientNameLabel).text, QByteArray("edited later"));
}

} // namespace
