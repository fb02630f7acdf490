/*
 * Calls startUp with a clinic, a fixed date and the command-line arguments, and checks the letter,
 * the run's state and the two kinds of failure it returns. The letter begins as newLetter makes it
 * from the settings, and an export named by the first argument then fills in the patient. Neither
 * a missing export nor a faulty one stops the start.
 */
#include "settings/Settings.h"
#include "startup/StartUp.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mirelo;
using mirelo::test::sj;

namespace {

Clinic clinicOf(const QByteArray &settings)
{
    return readSettings(settings);
}

} // namespace

TEST(StartUp, LetterDateHasNoLeadingZerosOrBlanks)
{
    struct Case {
        QDate today;
        const char16_t *text;
    } cases[] = {
        {{2010, 2, 22}, u"2010年2月22日"},
        {{2010, 12, 5}, u"2010年12月5日"},
        {{2011, 1, 1}, u"2011年1月1日"},
    };
    for (const Case &c : cases) {
        const StartUp s = startUp(Clinic{}, c.today, {});
        EXPECT_EQ(s.letter.letterDate, sj(c.text));
        EXPECT_EQ(s.state.today, c.today);
    }
}

TEST(StartUp, NoArgumentLeavesTheLetterToTheSettings)
{
    const Clinic clinic = clinicOf(sj(u"byouin=甲病院\nqmxpath=work/\nclinic=C\n"));
    const StartUp s = startUp(clinic, test::TestToday, {});
    EXPECT_EQ(s.letter, newLetter(clinic, test::TestToday));
    EXPECT_EQ(s.letter.referralHospital, sj(u"甲病院"));
    // The work folder is carried over as the settings write it, still relative.
    EXPECT_EQ(s.state, (RunContext{test::TestToday, "work/", {}}));
    EXPECT_EQ(s.exportFailure, std::nullopt);
    EXPECT_EQ(s.importError, std::nullopt);
}

TEST(StartUp, FirstArgumentIsRecordedAndImported)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export with blanks"));
    ASSERT_TRUE(test::writeFile(path, "x\\777(y\n\n" + sj(u"見本　花子") + "\n"));
    const StartUp s = startUp(clinicOf("clinic=C\n"), test::TestToday, {path, QStringLiteral("ignored")});
    EXPECT_EQ(s.state.commandLineFile, path);
    EXPECT_EQ(s.letter.patientNumber, QByteArray("777"));
    EXPECT_EQ(s.letter.patientName, sj(u"見本　花子"));
    EXPECT_EQ(s.letter.clinicName, "C");
}

TEST(StartUp, MissingExportIsToldAndStartUpGoesOn)
{
    QTemporaryDir dir;
    const Clinic clinic = clinicOf("clinic=C\n");
    // The folder exists and the file does not, which gives Missing as the cause.
    const StartUp s = startUp(clinic, test::TestToday, {dir.filePath(QStringLiteral("gone"))});
    ASSERT_TRUE(s.exportFailure);
    EXPECT_EQ(s.exportFailure->cause(), readFailureText(ReadFailure::Missing));
    EXPECT_EQ(s.letter, newLetter(clinic, test::TestToday));
    EXPECT_EQ(s.state.commandLineFile, dir.filePath(QStringLiteral("gone")));
}

TEST(StartUp, AnImportErrorKeepsWhatWasRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export"));
    QByteArray lines = "x\\1\n\n" + sj(u"見本　花子") + "\n";
    for (int i = 4; i <= 9; ++i)
        lines += "\n";
    lines += "s6x 5 12\n";
    ASSERT_TRUE(test::writeFile(path, lines));
    const StartUp s = startUp(Clinic{}, test::TestToday, {path});
    EXPECT_EQ(s.importError, QStringLiteral("'6x' は数値ではありません"));
    EXPECT_EQ(s.letter.patientName, sj(u"見本　花子"));
}
