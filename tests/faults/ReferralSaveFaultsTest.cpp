// The save with densipath= under kill -9 and racing saves, through
// mirelo-batch: a kill at any moment leaves the letter with its identity,
// never a repeated identifier and version nor a cut document, and the next
// save removes what the killed one left; two saves of one patient at once
// never send a document holding the other save's letter.

#include "FaultTestSupport.h"
#include "letter/TextCodec.h"
#include "saved/SavedLetter.h"
#include "support/BatchRunner.h"
#include "support/ReferralTestData.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace mirelo;
using namespace mirelo::test;

namespace {

// A document written into densipath=: its Composition's identifier and
// version, and its whole text.
struct SentDocument {
    QString name;
    QString id;
    QString version;
    QByteArray text;
};

class ReferralSaveFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(copyDemoClinic(dir.path()));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("work/densi")));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("work/mirelo")));
        const QDate today = QDate::currentDate();
        m_today = today.toString(Qt::ISODate);
        m_todays = dir.filePath(QStringLiteral("work/mirelo/1001-%1%2.mrl").arg(today.month()).arg(today.day()));
    }

    // A letter of patient 1001 whose purpose ends in `mark`, outside the
    // save folder.
    QString letterFile(const QString &name, const QString &mark)
    {
        Letter letter = referralLetter();
        letter.purpose = sj(u"御高診お願い致します") + sj(mark);
        EXPECT_TRUE(writeFile(dir.filePath(name), writeSavedLetter(letter)));
        return dir.filePath(name);
    }
    QStringList saveArguments(const QString &from) const
    {
        return {"--today", m_today,        "--open", from, "--save", "--insurance", "06130012:１２３:４５６７:01",
                "--kana",  "ミホン タロウ"};
    }
    BatchRun save(const QString &from) const
    {
        return runBatch({.arguments = saveArguments(from), .workingDirectory = dir.path()});
    }
    void start(QProcess &p, const QString &from) const
    {
        p.setWorkingDirectory(dir.path());
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(MIRELO_BATCH), saveArguments(from));
        ASSERT_TRUE(p.waitForStarted());
    }

    QStringList names(const QString &folder) const
    {
        return QDir(dir.filePath(folder)).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
    QList<SentDocument> documents() const
    {
        QList<SentDocument> sent;
        for (const QString &name : QDir(dir.filePath("work/densi")).entryList({"*.json"}, QDir::Files)) {
            const QByteArray text = readFile(dir.filePath("work/densi/" + name));
            const QJsonObject bundle = QJsonDocument::fromJson(text).object();
            QJsonObject composition;
            for (const QJsonValue &e : bundle["entry"].toArray()) {
                const QJsonObject resource = e.toObject().value("resource").toObject();
                if (resource.value("resourceType") == "Composition")
                    composition = resource;
            }
            sent.append({name, composition.value("identifier").toObject().value("value").toString().section(u'^', 2),
                         composition.value("extension").toArray().first().toObject().value("valueString").toString(),
                         text});
        }
        return sent;
    }
    // The side object in force for today's letter: its side file, or the
    // pending one a kill left that belongs to the letter as it is.
    QJsonObject sideOfTodays() const
    {
        const QString digest =
            QString::fromLatin1(QCryptographicHash::hash(readFile(m_todays), QCryptographicHash::Sha256).toHex());
        const QString stem = m_todays.chopped(4);
        const QString pending = QFileInfo(stem).path() + "/." + QFileInfo(stem).fileName() + ".json.mirelo-tmp";
        const QJsonObject waiting = QJsonDocument::fromJson(readFile(pending)).object();
        if (waiting.value("letter").toObject().value("sha256").toString() == digest)
            return waiting;
        return QJsonDocument::fromJson(readFile(stem + ".json")).object();
    }
    static QString mark(const QByteArray &text)
    {
        for (const QString &m : {QStringLiteral("Ａ"), QStringLiteral("Ｂ")}) {
            if (QString::fromUtf8(text).contains(QStringLiteral("御高診お願い致します") + m))
                return m;
        }
        return {};
    }

    QTemporaryDir dir;
    QString m_today;
    QString m_todays;
};

// Killed at random moments: on its way to the save, once the save holds the
// folder's lock (where the letter, its side file, the version count and the
// document are written), and not at all.
TEST_F(ReferralSaveFaults, KilledAtRandomMoments)
{
    const quint32 seed = QRandomGenerator::global()->generate();
    RecordProperty("seed", int(seed));
    std::cout << "seed " << seed << std::endl;
    QRandomGenerator random(seed);

    ASSERT_EQ(save(letterFile("a.mrl", "Ａ")).exitCode, 0);
    const QJsonObject first = sideOfTodays();
    const QString letterId = first.value("letter").toObject().value("id").toString();
    const QString documentId = first.value("document").toObject().value("id").toString();
    ASSERT_EQ(letterId.size(), 32);
    ASSERT_EQ(documentId.size(), 32);

    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(save(m_todays).exitCode, 0);
    const qint64 runMs = clock.elapsed();

    const QString lock = dir.filePath("work/mirelo/.mirelo.lock");
    int killedInTheLock = 0;
    QSet<QPair<QString, QString>> seen;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        QProcess p;
        start(p, m_todays);
        if (round % 2 == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(random.bounded(int(runMs * 1200))));
        } else {
            clock.restart();
            while (!QFile::exists(lock) && p.state() != QProcess::NotRunning && clock.elapsed() < 60000)
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            std::this_thread::sleep_for(std::chrono::microseconds(random.bounded(15000)));
            if (p.state() != QProcess::NotRunning && QFile::exists(lock))
                ++killedInTheLock;
        }
        p.kill();
        p.waitForFinished(10000);

        // The letter is there with its identity: never lost, never a second.
        ASSERT_TRUE(readFile(m_todays).startsWith("1001\r\n"));
        const QJsonObject side = sideOfTodays();
        EXPECT_EQ(side.value("letter").toObject().value("id").toString(), letterId);
        EXPECT_EQ(side.value("document").toObject().value("id").toString(), documentId);
        // Every document is whole, of this letter, and sent once.
        for (const SentDocument &d : documents()) {
            EXPECT_EQ(d.id, documentId) << d.name.toStdString();
            EXPECT_EQ(mark(d.text), QStringLiteral("Ａ")) << d.name.toStdString();
        }
        QSet<QPair<QString, QString>> now;
        for (const SentDocument &d : documents()) {
            EXPECT_FALSE(now.contains({d.id, d.version})) << "version " << d.version.toStdString() << " twice";
            now.insert({d.id, d.version});
        }
        EXPECT_TRUE(now.contains(seen)) << "a document went";
        seen = now;
    }
    EXPECT_GE(killedInTheLock, 5) << "too few kills landed inside the save to prove much";
    RecordProperty("killed_in_the_lock", killedInTheLock);

    // The next save removes what the killed ones left, and sends the next
    // version.
    ASSERT_EQ(save(m_todays).exitCode, 0);
    for (const QString &name : names("work/densi"))
        EXPECT_FALSE(name.startsWith(u'.')) << name.toStdString();
    for (const QString &name : names("work/mirelo"))
        EXPECT_FALSE(name.contains("mirelo-tmp")) << name.toStdString();
    const QJsonObject last = sideOfTodays();
    int highest = 0;
    for (const SentDocument &d : documents())
        highest = std::max(highest, d.version.toInt());
    EXPECT_EQ(last.value("document").toObject().value("version").toInt(), highest);
    EXPECT_EQ(last.value("document").toObject().value("file").toString(), [&] {
        for (const SentDocument &d : documents()) {
            if (d.version.toInt() == highest)
                return d.name;
        }
        return QString();
    }());
}

// Two saves of patient 1001 at once: today's letter A reopened, and a new
// letter B (or A reopened twice). Whichever runs first, every document holds
// the letter whose identity it carries, each identifier belongs to one
// letter, no version goes twice, and today's side file names the document
// of the letter beside it.
TEST_F(ReferralSaveFaults, TwoSavesOfOnePatientAtOnce)
{
    int rounds = 0;
    for (const bool sameLetter : {false, true}) {
        for (int round = 0; round < 10; ++round, ++rounds) {
            SCOPED_TRACE(std::to_string(sameLetter) + " " + std::to_string(round));
            ASSERT_TRUE(QDir(dir.filePath("work/densi")).removeRecursively());
            ASSERT_TRUE(QDir(dir.filePath("work/mirelo")).removeRecursively());
            ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("work/densi")));
            ASSERT_TRUE(save(letterFile("a.mrl", "Ａ")).exitCode == 0);
            const QString other = sameLetter ? m_todays : letterFile("b.mrl", "Ｂ");

            QProcess first, second;
            start(first, m_todays);
            start(second, other);
            ASSERT_TRUE(first.waitForFinished(60000));
            ASSERT_TRUE(second.waitForFinished(60000));
            EXPECT_EQ(first.exitCode(), 0);
            EXPECT_EQ(second.exitCode(), 0);

            const QList<SentDocument> sent = documents();
            ASSERT_EQ(sent.size(), 3);
            QMap<QString, QString> letterOf; // document id -> the letter's mark
            QSet<QPair<QString, QString>> versions;
            for (const SentDocument &d : sent) {
                const QString m = mark(d.text);
                EXPECT_EQ(letterOf.value(d.id, m), m) << "a document holds the other save's letter";
                letterOf[d.id] = m;
                EXPECT_FALSE(versions.contains({d.id, d.version})) << "sent twice";
                versions.insert({d.id, d.version});
            }
            EXPECT_EQ(letterOf.size(), sameLetter ? 1 : 2);
            const QJsonObject side = sideOfTodays();
            for (const SentDocument &d : sent) {
                if (d.name == side.value("document").toObject().value("file").toString()) {
                    EXPECT_EQ(d.id, side.value("document").toObject().value("id").toString());
                    EXPECT_EQ(d.version, QString::number(side.value("document").toObject().value("version").toInt()));
                    EXPECT_EQ(mark(d.text), mark(codec::decode(readFile(m_todays)).toUtf8()))
                        << "today's side file names the document of the letter beside it";
                }
            }
        }
    }
    RecordProperty("rounds", rounds);
}

#ifndef Q_OS_WIN
// strace's fault injection is Linux's.
// The save with densipath= looks up only its own names: a listing of the
// save folder or of densipath= would end the program (strace kills it
// there), and the save goes through.
TEST_F(ReferralSaveFaults, TheSaveListsNeitherFolder)
{
    QProcess probe;
    probe.start("strace", {"-qq", "-o", "/dev/null", "true"});
    if (!probe.waitForFinished(10000) || probe.exitCode() != 0)
        GTEST_SKIP() << "strace cannot run here";
    ASSERT_EQ(save(letterFile("a.mrl", "Ａ")).exitCode, 0);
    const BatchRun r = runBatch({.arguments = saveArguments(m_todays),
                                 .workingDirectory = dir.path(),
                                 .strace = {"-P", dir.filePath("work/mirelo"), "-P", dir.filePath("work/densi"), "-e",
                                            "inject=getdents,getdents64:signal=KILL"}});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(documents().size(), 2);
}
#endif

} // namespace
