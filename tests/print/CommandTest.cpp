/*
 * Checks how createPrintPage sets up a page for a print command and what fillPage still changes on
 * it afterwards. A table runs both print kinds with and without prescriptions and compares the
 * switched-on objects and the letter text with the expected state. A separate test edits the
 * letter between the two calls, which shows that the body is taken by the first call and the
 * patient name by the second.
 */
#include "support/TestSupport.h"
#include "print/PrintCommands.h"

#include "print/LetterPage.h"
#include "print/PageFilling.h"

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

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of CommandCase; without it a failing case would be shown as raw bytes.
void PrintTo(const CommandCase &c, std::ostream *os)
{
    *os << c.name;
}

class PrintCommand : public testing::TestWithParam<CommandCase> {};

TEST_P(PrintCommand, SwitchesTheWritingLinesAndTheLetterText)
{
    const CommandCase &c = GetParam();
    Letter letter;
    letter.letterBody = {"first", "second"};
    for (int i = 0; i < c.prescriptions; ++i)
        letter.prescriptions.append({"P", true}); // ticked entries count too
    const LetterPage page = createPrintPage(letter, c.kind);

    for (const char *rule : page::LetterTextRules)
        EXPECT_EQ(page.isOn(rule), c.letterTextRules) << rule;
    for (const char *rule : page::PrescriptionRules)
        EXPECT_EQ(page.isOn(rule), c.prescriptionRules) << rule;
    EXPECT_EQ(page.isOn(page::LetterTextBox), c.letterTextBox);
    // A page whose box is switched off must not carry the body either, hence the empty list.
    const QList<QByteArray> letterText = c.letterTextBox ? QList<QByteArray>{"first", "second"} : QList<QByteArray>{};
    EXPECT_EQ(page.object(page::LetterTextBox).lines, letterText);

    // Everything else stays as created.
    int off = 0;
    for (const PageObject &o : page.objects())
        off += o.enabled ? 0 : 1;
    // Each hidden group adds its size: AllWithPrescriptions hides 12 + 0 + 3 = 15 objects,
    // WithoutLetterTextWithPrescriptions 0 + 1 + 3 = 4. A higher count means that an object
    // outside these groups was switched off.
    const int expectedOff = (c.letterTextRules ? 0 : 12) + (c.letterTextBox ? 0 : 1) + (c.prescriptionRules ? 0 : 3);
    EXPECT_EQ(off, expectedOff);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintCommand,
    testing::Values(CommandCase{"AllWithoutPrescriptions", PrintKind::All, 0, false, true, true},
                    CommandCase{"AllWithPrescriptions", PrintKind::All, 2, false, true, false},
                    CommandCase{"WithoutLetterTextNoPrescriptions", PrintKind::WithoutLetterText, 0, true, false, true},
                    CommandCase{"WithoutLetterTextWithPrescriptions", PrintKind::WithoutLetterText, 1, true, false,
                                false}),
    [](const testing::TestParamInfo<CommandCase> &tested) { return std::string(tested.param.name); });

TEST(PrintCommand, LetterBodyIsReadOnceAtTheCommand)
{
    Letter letter;
    letter.letterBody = {"as it was"};

    LetterPage page = createPrintPage(letter, PrintKind::All);
    letter.letterBody = {"edited later"};
    letter.patientName = "edited later";
    // What the preview does at each generation, without the drawing.
    EXPECT_TRUE(fillPage(page, letter).isEmpty());

    EXPECT_EQ(page.object(page::LetterTextBox).lines, QList<QByteArray>{"as it was"});
    EXPECT_EQ(page.object(page::PatientNameLabel).text, QByteArray("edited later"));
}

} // namespace
