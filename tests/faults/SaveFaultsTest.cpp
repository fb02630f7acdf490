// Saves that fail or are cut off never leave a cut letter or lose the old one.

#include "FaultTestSupport.h"

#include "letter/ReadLimits.h"
#include "saved/SaveCommands.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace mirelo;
using namespace mirelo::test;

namespace {

// mirelo-batch imports a big export of patient 555 and saves the letter, as
// the window's txtで保存終了 would, over a letter of the same day.
class KilledSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication<QApplication>();
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(writeFile(dir.filePath("mirelo.ini"), "qmxpath=work/\n"));
        ASSERT_TRUE(QDir(dir.path()).mkpath("work/mirelo"));
        // As many long disease lines as a list takes: the letter to save is
        // about 550 KB.
        exportBytes = exportOfPatient555();
        const QByteArray disease = sj(u"慢性胃炎") + QByteArray(40, 'x');
        for (int i = 0; i < kMaxListLength; ++i)
            exportBytes += (i == 0 ? "$" : "") + disease + QByteArray::number(i) + " H21\n";
    }

    // The old letter in place and the export back, as before a save.
    void prepare()
    {
        ASSERT_TRUE(writeFile(exportPath(), exportBytes));
        ASSERT_TRUE(writeFile(target(), oldLetter));
        ASSERT_TRUE(setModified(target(), QDateTime(QDate(2010, 3, 5), QTime(9, 0))));
    }

    QString exportPath() const { return dir.filePath("export.tmp"); }
    QString target() const { return dir.filePath("work/mirelo/555-35.mrl"); }
    QStringList saveFolderNames() const
    {
        return QDir(dir.filePath("work/mirelo")).entryList(QDir::Files | QDir::Hidden);
    }

    void start(QProcess &p)
    {
        p.setWorkingDirectory(dir.path());
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(MIRELO_BATCH), {"--today", "2010-03-05", "--import", exportPath(), "--save"});
        ASSERT_TRUE(p.waitForStarted());
    }

    QTemporaryDir dir;
    QByteArray exportBytes;
    const QByteArray oldLetter = "555\r\n" + sj(u"旧い手紙") + "\r\n";
};

TEST_F(KilledSave, LeavesTheOldLetterOrTheNewOneWhole)
{
    // The whole new letter, from a save that runs to its end.
    prepare();
    QProcess whole;
    start(whole);
    ASSERT_TRUE(whole.waitForFinished(120000));
    ASSERT_EQ(whole.exitCode(), 0);
    const QByteArray newLetter = readFile(target());
    ASSERT_GT(newLetter.size(), 500000);
    ASSERT_TRUE(newLetter.startsWith("555\r\n"));
    ASSERT_FALSE(QFile::exists(exportPath()));

    // Killed once the save has begun (a new name in the save folder or the
    // old letter changed), after delays that spread the kill over building,
    // writing and putting the letter in place; and once (-1) 20 ms after the
    // start, during the import.
    const int delaysUs[] = {0, 0, 100, 300, 1000, 2000, 4000, 8000, 15000, 30000, -1};
    int killedWhileSaving = 0;
    for (const int delayUs : delaysUs) {
        SCOPED_TRACE(delayUs);
        prepare();
        const QStringList before = saveFolderNames();
        QProcess p;
        start(p);
        QElapsedTimer clock;
        clock.start();
        bool killed = false;
        while (!p.waitForFinished(0) && clock.elapsed() < 120000) {
            const bool saving = saveFolderNames() != before || QFileInfo(target()).size() != oldLetter.size();
            if (delayUs < 0 ? clock.elapsed() > 20 : saving) {
                std::this_thread::sleep_for(std::chrono::microseconds(std::max(delayUs, 0)));
                killed = p.state() != QProcess::NotRunning;
                p.kill(); // SIGKILL: nothing of the program runs after it
                p.waitForFinished(10000);
                break;
            }
        }
        if (killed && delayUs >= 0)
            ++killedWhileSaving;

        // The old letter exists before every run, so an absent one is lost too.
        const QByteArray found = QFile::exists(target()) ? readFile(target()) : QByteArray("<absent>");
        EXPECT_TRUE(found == oldLetter || found == newLetter)
            << found.size() << " bytes, neither the old letter nor the new one (" << newLetter.size() << " bytes)";
        // The export is deleted only once the new letter is in place.
        if (!QFile::exists(exportPath())) {
            EXPECT_EQ(found, newLetter);
        }
    }
    // Enough kills must have landed while the save ran, or the test proves little.
    EXPECT_GE(killedWhileSaving, 3);
    RecordProperty("killed_while_saving", killedWhileSaving);
}

// A letter of another day under today's name is moved aside before the new
// one takes its place. When no name is left to move it to, the save stops
// and says so: the old letter and the export stay.
TEST(SaveAside, NoNameLeftKeepsTheOldLetterAndTheWindow)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString saveFolder = tmp.filePath("work/mirelo");
    ASSERT_TRUE(QDir().mkpath(saveFolder));
    // 11 January 2011 and 1 November 2010 both give 123-111.mrl.
    const QString target = saveFolder + "/123-111.mrl";
    ASSERT_TRUE(writeFile(target, "letter of 1 November"));
    ASSERT_TRUE(setModified(target, QDateTime(QDate(2010, 11, 1), QTime(12, 0))));
    ASSERT_TRUE(writeFile(saveFolder + "/123-111.20101101.mrl", "aside 1"));
    for (int n = 2; n <= 1000; ++n)
        ASSERT_TRUE(writeFile(saveFolder + QStringLiteral("/123-111.20101101-%1.mrl").arg(n), "aside"));
    const QString exportFile = tmp.filePath("export.tmp");
    ASSERT_TRUE(writeFile(exportFile, "export"));

    const RunContext state{{2011, 1, 11}, QFile::encodeName(tmp.filePath("work/")), exportFile};
    Letter letter;
    letter.patientNumber = "123";
    letter.diseases = untickedEntries({sj(u"高血圧症")});
    const QMap<QString, QByteArray> filesBefore = filesBelow(tmp.path());

    EXPECT_EQ(saveLetter(letter, state),
              Result<QStringList>(
                  Failure(QStringLiteral("前の保存ファイル 123-111.mrl を移す名前が残っていないため保存できません"))));
    EXPECT_EQ(filesBelow(tmp.path()), filesBefore);
}

} // namespace
