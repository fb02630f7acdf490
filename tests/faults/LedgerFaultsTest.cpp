// No row of the ledger is lost to two saves at once or to a save killed
// midway: every saved letter has its row, from its side file or, when the
// save did not get as far as the side file, from the letter itself; and the
// index kept by racing saves still matches the side files.

#include "FaultTestSupport.h"

#include "ledger/LedgerIndex.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace mirelo;
using namespace mirelo::test;

namespace {

class LedgerFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(writeFile(dir.filePath("mirelo.ini"), "qmxpath=work/\n" + sj(u"byouin=市立みどり中央病院\n")));
        ASSERT_TRUE(QDir(dir.path()).mkpath("work/1"));
        ASSERT_TRUE(QDir(dir.path()).mkpath("work/mirelo"));
        for (const char *number : {"1001", "1002"})
            ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("work/1/%1").arg(QLatin1String(number))),
                                  joinedLines(exportHeader({.number = number}))));
    }
    void start(QProcess &p, const QString &number, const QDate &today)
    {
        p.setWorkingDirectory(dir.path());
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(MIRELO_BATCH), {"--today", today.toString(Qt::ISODate), "--number", number, "--save"});
        ASSERT_TRUE(p.waitForStarted());
    }
    QString saveFolder() const { return dir.filePath("work/mirelo"); }
    QStringList letters() const
    {
        return QDir(saveFolder()).entryList({QStringLiteral("*.mrl")}, QDir::Files, QDir::Name);
    }
    static QStringList files(const Ledger &ledger)
    {
        QStringList names;
        for (const LedgerRow &row : ledger.rows)
            names << row.file;
        names.sort();
        return names;
    }

    QTemporaryDir dir;
};

TEST_F(LedgerFaults, RacingSavesLoseNoRow)
{
    // A letter and the index, so that each save adds its row to the index.
    QProcess before;
    start(before, QStringLiteral("1002"), QDate(2024, 5, 31));
    ASSERT_TRUE(before.waitForFinished(60000));
    ASSERT_EQ(readLedger(saveFolder()).rows.size(), 1);
    const QDate first(2024, 6, 1);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        // Two patients, and in every third round the same patient twice.
        const QDate day = first.addDays(round);
        QProcess a, b;
        start(a, QStringLiteral("1001"), day);
        start(b, round % 3 == 2 ? QStringLiteral("1001") : QStringLiteral("1002"), day);
        ASSERT_TRUE(a.waitForFinished(60000) && b.waitForFinished(60000));
        EXPECT_EQ(a.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(b.exitStatus(), QProcess::NormalExit);
    }
    const Ledger ledger = readLedger(saveFolder());
    EXPECT_EQ(ledger.notes, QStringList()); // the racing saves kept the index whole
    EXPECT_EQ(ledger.problems, QStringList());
    EXPECT_EQ(files(ledger), letters());
    for (const LedgerRow &row : ledger.rows)
        EXPECT_FALSE(row.fromLetter) << row.file.toStdString();
    // 12 days of 1001 (the same day twice in every third: the earlier kept
    // beside the later unless they ran on that day), 8 of 1002 and the first.
    EXPECT_GE(ledger.rows.size(), 21);
}

TEST_F(LedgerFaults, AKilledSaveLosesNoRow)
{
    QRandomGenerator random(QRandomGenerator::global()->generate());
    const quint32 seed = random.generate();
    RecordProperty("seed", std::to_string(seed));
    random.seed(seed);
    int killed = 0;
    for (int round = 0; round < 25; ++round) {
        const int delayUs = random.bounded(60000);
        SCOPED_TRACE(delayUs);
        QProcess p;
        start(p, QStringLiteral("1001"), QDate(2024, 6, 1).addDays(round % 5));
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
        if (p.state() != QProcess::NotRunning) {
            p.kill(); // SIGKILL
            ++killed;
        }
        p.waitForFinished(10000);

        // Every letter in the folder has its row, whatever moment the kill hit.
        const Ledger ledger = readLedger(saveFolder());
        EXPECT_EQ(ledger.problems, QStringList());
        EXPECT_EQ(files(ledger), letters());
    }
    RecordProperty("killed", killed);
    EXPECT_GE(killed, 5);
    // A save that runs to its end after the kills leaves the index whole.
    QProcess last;
    start(last, QStringLiteral("1002"), QDate(2024, 6, 9));
    ASSERT_TRUE(last.waitForFinished(60000));
    EXPECT_EQ(last.exitCode(), 0);
    const Ledger ledger = readLedger(saveFolder());
    EXPECT_EQ(files(ledger), letters());
    EXPECT_EQ(readLedger(saveFolder()).notes, QStringList());
}

} // namespace
