#include "letter/Command.h"
#include "startup/StartUp.h"
#include "support/TestLetter.h"
#include "letter/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mirelo;
using mirelo::test::sj;

namespace {

// Runs start-up in a fresh working directory that holds `settings` as mirelo.ini.
class StartUp : public ::testing::Test, protected test::TestLetter {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
    }
    void TearDown() override { QDir::setCurrent(previous); }

    void writeSettings(const QByteArray &bytes)
    {
        ASSERT_TRUE(test::writeFile(dir.filePath(QStringLiteral("mirelo.ini")), bytes));
    }
    void start(Date today, const QStringList &args = {})
    {
        host.setToday(today);
        runCommand(host, [&] { startUp(ctx, args); });
    }

    QTemporaryDir dir;
    QString previous;
};

} // namespace

TEST_F(StartUp, LetterDateHasNoLeadingZerosOrBlanks)
{
    struct Case {
        Date today;
        const char16_t *text;
    } cases[] = {
        {{2010, 2, 22}, u"2010年2月22日"},
        {{2010, 12, 5}, u"2010年12月5日"},
        {{2011, 1, 1}, u"2011年1月1日"},
    };
    for (const Case &c : cases) {
        MemoryLetter fresh;
        LetterContext ctx2{fresh, host, state};
        host.setToday(c.today);
        startUp(ctx2, {});
        EXPECT_EQ(fresh.text(Field::LetterDate), sj(c.text));
        EXPECT_EQ(state.today, c.today);
    }
}

TEST_F(StartUp, NoArgumentLeavesTheLetterToTheSettings)
{
    writeSettings(sj(u"byouin=甲病院\nqmxpath=work/\n"));
    fields.appendItem(Field::ReferralHospital, "stale"); // emptied before the settings are read
    start({2010, 2, 22});
    EXPECT_TRUE(host.shown.isEmpty());
    EXPECT_TRUE(state.commandLineFile.isEmpty());
    EXPECT_EQ(fields.items(Field::ReferralHospital), (QList<QByteArray>{sj(u"甲病院")}));
    EXPECT_EQ(state.workFolder, QByteArray("work/"));
    EXPECT_TRUE(fields.text(Field::PatientName).isEmpty());
}

TEST_F(StartUp, FirstArgumentIsRecordedAndImported)
{
    const QString path = dir.filePath(QStringLiteral("export with blanks"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x\\777(y\n\n" + sj(u"見本　花子") + "\n");
    f.close();
    start({2010, 2, 22}, {path, QStringLiteral("ignored")});
    EXPECT_EQ(state.commandLineFile, path);
    EXPECT_EQ(fields.text(Field::PatientNumber), QByteArray("777"));
    EXPECT_EQ(fields.text(Field::PatientName), sj(u"見本　花子"));
}

TEST_F(StartUp, MissingExportIsReportedAndStartUpGoesOn)
{
    writeSettings("clinic=C\n");
    start({2010, 2, 22}, {dir.filePath(QStringLiteral("gone"))});
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("当月診療の無いファイルです")});
    EXPECT_EQ(fields.text(Field::ClinicName), QByteArray("C"));
    EXPECT_EQ(fields.text(Field::LetterDate), sj(u"2010年2月22日"));
}
