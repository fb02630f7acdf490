// The save folder under faults, through mirelo-batch: a save never deletes or
// misplaces a letter, never removes a file it did not make, names the cause
// of each failure, and two saves of one number both succeed, one after the
// other. Failures of the system (an I/O error, a full or read-only file
// system, a folder without locks) are made with strace's fault injection.

#include "FaultTestSupport.h"
#include "support/BatchRunner.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using namespace mirelo;
using namespace mirelo::test;

namespace {

const QString kNotWritten = QStringLiteral("保存ファイルに書き込めません");

// Stands for the letter the run itself writes, and for a PDF it writes.
const QByteArray kNewLetter = "<the new letter>";
const QByteArray kNewPdf = "<a new PDF>";
// Stands for the side file of the letter beside it (the same name with
// ".json"): a side object whose digest is that letter's.
const QByteArray kSideFile = "<its side file>";

// The mode of the program's side files under the test's umask.
uint sideFileMode()
{
    const mode_t mask = ::umask(077);
    ::umask(mask);
    return (mask & 0020) == 0 ? 0660 : 0600;
}

// Whether `side` is the side file of `letter` (their bytes).
bool isSideOf(const QByteArray &side, const QByteArray &letter)
{
    const QJsonObject object = QJsonDocument::fromJson(side).object();
    const QJsonObject key = object.value("letter").toObject();
    return object.value("format").toString() == "mirelo letter 1" && key.value("id").toString().size() == 32
           && key.value("sha256").toString()
                  == QString::fromLatin1(QCryptographicHash::hash(letter, QCryptographicHash::Sha256).toHex());
}

// A saved letter of patient `number`: the twelve header lines, the five
// markers and one disease, `disease`.
QByteArray letterFile(const QByteArray &number, const QByteArray &disease = "A")
{
    QByteArray out = number + "\r\n";
    for (int i = 2; i <= 12; ++i)
        out += "\r\n";
    return out + "diag:\r\n" + disease + "\r\nsyoho:\r\nbun:\r\nbiko:\r\nsyozai:\r\n";
}

// An export of patient 555 with one disease.
QByteArray exportWithDisease(const QByteArray &disease)
{
    return exportOfPatient555() + "$" + disease + " H21\n";
}

bool straceRuns()
{
    static const bool runs = [] {
        QProcess p;
        p.start("strace", {"-qq", "-o", "/dev/null", "true"});
        return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }();
    return runs;
}

// A clinic folder whose settings name the work folder by its full path (so
// that strace's path filter sees the paths the program uses), and a folder
// beside it for what is not the program's.
class SaveFolderFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication<QApplication>();
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkpath("clinic/work/mirelo"));
        ASSERT_TRUE(QDir(root.path()).mkpath("outside"));
        ASSERT_TRUE(writeFile(clinic("mirelo.ini"), "qmxpath=" + QFile::encodeName(clinic("work/")) + "\n"));
    }

    QString clinic(const QString &name = {}) const { return root.filePath("clinic/" + name); }
    QString outside(const QString &name = {}) const { return root.filePath("outside/" + name); }
    QString saveFolder(const QString &name = {}) const { return clinic("work/mirelo/" + name); }

    // mirelo-batch in the clinic folder on 5 March 2010; `redirect` is a
    // shell redirection of its standard output, `strace` options of strace
    // to run it under.
    BatchRun batch(const QStringList &arguments, const QString &redirect = {}, const QStringList &strace = {}) const
    {
        return runBatch({.arguments = QStringList{"--today", "2010-03-05"} + arguments,
                         .workingDirectory = clinic(),
                         .redirect = redirect,
                         .strace = strace});
    }

    // Every file below the root but the settings.
    QMap<QString, QByteArray> files() const
    {
        QMap<QString, QByteArray> all = filesBelow(root.path());
        all.remove("clinic/mirelo.ini");
        return all;
    }

    QTemporaryDir root;
};

// What a file below the root holds afterwards, and its permissions and owner
// when they are given.
struct Expected {
    QByteArray bytes;
    uint mode = 0;
    int owner = -1;
};

void put(const QString &path, const QByteArray &bytes, const QDate &modified = QDate(2010, 3, 5))
{
    ASSERT_TRUE(writeFile(path, bytes)) << path.toStdString();
    ASSERT_TRUE(setModified(path, QDateTime(modified, QTime(9, 0))));
}

// Each fault of the save and of the outputs beside it, with the files left
// afterwards and the messages: the file handed over is never a letter of the
// save folder, a user's file is never taken for a leftover, a write that
// fails is reported, a replaced file keeps its permissions, numbers whose
// bytes differ get names of their own, and each failure names its cause.
TEST_F(SaveFolderFaults, SavesLeaveEveryFileInItsPlaceAndNameTheirFailures)
{
    const QString exportFile = clinic("export.tmp");
    const QByteArray exportBytes = exportWithDisease("A");
    // Short enough to be read as an export too.
    const QByteArray oldLetter = "555\r\nold\r\n";
    const QString todays = saveFolder("555-35.mrl");
    const QString temporary = saveFolder(".555-35.mrl.mirelo-tmp");
    const QString lock = saveFolder(".mirelo.lock");
    const QByteArray longNumber(219, 'A'); // the longest number a name takes
    const QString longName = QString::fromLatin1(longNumber);
    QByteArray syohoFirst = exportOfPatient555() + "$syoho: H21\n";
    for (int i = 1; i < 10000; ++i)
        syohoFirst += "d" + QByteArray::number(i) + " H21\n";
    syohoFirst += sj(u"%ｱｲｳ錠 1錠\n 分1 b7日分\n&p0\n");

    struct Case {
        const char *name;
        std::function<void()> prepare;
        QStringList args;
        QString redirect;
        QStringList strace;
        int exitCode;
        QStringList messages;
        QMap<QString, Expected> after; // every file below the root but the settings
    };
    const Case cases[] = {
        {"the export is today's letter itself",
         [&] { put(todays, oldLetter); },
         {"--import", todays, "--save"},
         {},
         {},
         0,
         {},
         {{"clinic/work/mirelo/555-35.mrl", {kNewLetter}},
          {"clinic/work/mirelo/555-35.json", {kSideFile, sideFileMode()}}}},
        {"the export names today's letter of another day by another path",
         [&] { put(todays, oldLetter, QDate(2009, 3, 5)); },
         {"--import", clinic("work//mirelo/../mirelo/555-35.mrl"), "--save"},
         {},
         {},
         0,
         {},
         {{"clinic/work/mirelo/555-35.mrl", {kNewLetter}},
          {"clinic/work/mirelo/555-35.json", {kSideFile, sideFileMode()}},
          {"clinic/work/mirelo/555-35.20090305.mrl", {oldLetter}}}},
        {"the export is another letter of the save folder",
         [&] { put(saveFolder("555-34.mrl"), oldLetter, QDate(2010, 3, 4)); },
         {"--import", saveFolder("555-34.mrl"), "--save"},
         {},
         {},
         0,
         {},
         {{"clinic/work/mirelo/555-35.mrl", {kNewLetter}},
          {"clinic/work/mirelo/555-35.json", {kSideFile, sideFileMode()}},
          {"clinic/work/mirelo/555-34.mrl", {oldLetter}}}},
        {"files of the users beside today's name stay, the program's leftover goes",
         [&] {
             put(exportFile, exportBytes);
             put(todays + ".backup", "the clinic's copy");
             put(todays + ".orig01", "another copy");
             put(temporary, "cut letter");
         },
         {"--import", exportFile, "--save"},
         {},
         {},
         0,
         {},
         {{"clinic/work/mirelo/555-35.mrl", {kNewLetter}},
          {"clinic/work/mirelo/555-35.json", {kSideFile, sideFileMode()}},
          {"clinic/work/mirelo/555-35.mrl.backup", {"the clinic's copy"}},
          {"clinic/work/mirelo/555-35.mrl.orig01", {"another copy"}}}},
        {"JSON onto a full device",
         [&] { put(exportFile, exportBytes); },
         {"--import", exportFile, "--json"},
         ">/dev/full",
         {},
         1,
         {QStringLiteral("JSONを標準出力に書き込めません")},
         {{"clinic/export.tmp", {exportBytes}}}},
        {"JSON with standard output closed",
         [&] { put(exportFile, exportBytes); },
         {"--import", exportFile, "--json"},
         ">&-",
         {},
         1,
         {QStringLiteral("JSONを標準出力に書き込めません")},
         {{"clinic/export.tmp", {exportBytes}}}},
        {"a replaced letter keeps its permissions and owner",
         [&] {
             put(exportFile, exportBytes);
             put(todays, oldLetter);
             ASSERT_EQ(::chmod(QFile::encodeName(todays).constData(), 0600), 0);
             if (::geteuid() == 0) {
                 ASSERT_EQ(::chown(QFile::encodeName(todays).constData(), 4321, 4321), 0);
             }
         },
         {"--import", exportFile, "--save"},
         {},
         {},
         0,
         {},
         {{"clinic/work/mirelo/555-35.mrl", {kNewLetter, 0600, ::geteuid() == 0 ? 4321 : -1}},
          {"clinic/work/mirelo/555-35.json", {kSideFile, sideFileMode()}}}},
        {"replaced outputs keep their permissions; a killed output's leftover goes",
         [&] {
             put(exportFile, exportBytes);
             put(outside("letter.mrl"), "old");
             put(outside("letter.pdf"), "old");
             put(outside(".letter.pdf.mirelo-tmp-Ab12Cd"), "cut PDF");
             put(outside("letter.pdf.Ab12Cd"), "a user's file");
             ASSERT_EQ(::chmod(QFile::encodeName(outside("letter.mrl")).constData(), 0600), 0);
             ASSERT_EQ(::chmod(QFile::encodeName(outside("letter.pdf")).constData(), 0640), 0);
         },
         {"--import", exportFile, "--letter-out", outside("letter.mrl"), "--pdf", outside("letter.pdf")},
         {},
         {},
         0,
         {},
         {{"clinic/export.tmp", {exportBytes}},
          {"outside/letter.mrl", {kNewLetter, 0600}},
          {"outside/letter.pdf", {kNewPdf, 0640}},
          {"outside/letter.pdf.Ab12Cd", {"a user's file"}}}},
        {"numbers whose bytes differ but read alike get names of their own",
         [&] {
             // NEC 87 54 and IBM FA 4A are both Ⅰ.
             put(saveFolder(QStringLiteral("Ⅰ-35.mrl")), letterFile("\x87\x54"));
             put(outside("ibm.mrl"), letterFile("\xfa\x4a"));
         },
         {"--open", outside("ibm.mrl"), "--save"},
         {},
         {},
         0,
         {},
         {{QStringLiteral("clinic/work/mirelo/Ⅰ-35.mrl"), {letterFile("\x87\x54")}},
          {"clinic/work/mirelo/{FA4A}-35.mrl", {kNewLetter}},
          {"clinic/work/mirelo/{FA4A}-35.json", {kSideFile, sideFileMode()}},
          {"outside/ibm.mrl", {letterFile("\xfa\x4a")}}}},
        {"a folder under today's name",
         [&] {
             put(exportFile, exportBytes);
             ASSERT_TRUE(QDir().mkdir(todays));
         },
         {"--import", exportFile, "--save"},
         {},
         {},
         1,
         {QStringLiteral("保存フォルダに 555-35.mrl という名前のフォルダがあるため保存できません")},
         {{"clinic/export.tmp", {exportBytes}}}},
        {"a number with a control character",
         [&] { put(outside("control.mrl"), letterFile("10\x01")); },
         {"--open", outside("control.mrl"), "--save"},
         {},
         {},
         1,
         {QStringLiteral("ファイル名に保存ファイルの名前に使えない文字（/、\\、制御文字）があり保存できません。"
                         "取り除いてください")},
         {{"outside/control.mrl", {letterFile("10\x01")}}}},
        {"a number longer than a file name takes",
         [&] { put(outside("long.mrl"), letterFile(longNumber + "AAAAAAAA")); },
         {"--open", outside("long.mrl"), "--save"},
         {},
         {},
         1,
         {QStringLiteral("ファイル名が長すぎて保存できません。半角219文字（全角73文字）以内にしてください")},
         {{"outside/long.mrl", {letterFile(longNumber + "AAAAAAAA")}}}},
        {"the longest number, over a letter of another day",
         [&] {
             put(outside("long.mrl"), letterFile(longNumber));
             put(saveFolder(longName + "-35.mrl"), oldLetter, QDate(2009, 3, 5));
         },
         {"--open", outside("long.mrl"), "--save"},
         {},
         {},
         0,
         {},
         {{"outside/long.mrl", {letterFile(longNumber)}},
          {"clinic/work/mirelo/" + longName + "-35.mrl", {kNewLetter}},
          {"clinic/work/mirelo/" + longName + "-35.json", {kSideFile, sideFileMode()}},
          {"clinic/work/mirelo/" + longName + "-35.20090305.mrl", {oldLetter}}}},
        {"10 000 diseases, the first one a section marker",
         [&] { put(exportFile, syohoFirst); },
         {"--import", exportFile, "--save"},
         {},
         {},
         1,
         {QStringLiteral("病名 1行目「syoho:」は区切りの行と読まれるため保存できません。文字を足すか変えてください")},
         {{"clinic/export.tmp", {syohoFirst}}}},
        {"a read-only save folder",
         [&] { put(exportFile, exportBytes); },
         {"--import", exportFile, "--save"},
         {},
         {"-P", lock, "-P", temporary, "-e", "inject=open,openat:error=EROFS"},
         1,
         {QStringLiteral("保存フォルダに書き込む権限がありません: %1").arg(saveFolder().chopped(1))},
         {{"clinic/export.tmp", {exportBytes}}}},
        {"no inodes left in the save folder",
         [&] { put(exportFile, exportBytes); },
         {"--import", exportFile, "--save"},
         {},
         {"-P", temporary, "-e", "inject=open,openat:error=ENOSPC"},
         1,
         {QStringLiteral("保存フォルダのディスクに空きがありません: %1").arg(saveFolder().chopped(1))},
         {{"clinic/export.tmp", {exportBytes}}}},
        {"today's letter whose status cannot be read",
         [&] {
             put(exportFile, exportBytes);
             put(todays, oldLetter, QDate(2009, 3, 5));
         },
         {"--import", exportFile, "--save"},
         {},
         {"-P", todays, "-e", "inject=stat,lstat,newfstatat,statx:error=EIO"},
         1,
         {QStringLiteral("保存ファイル 555-35.mrl の日付が読めないため保存できません")},
         {{"clinic/export.tmp", {exportBytes}}, {"clinic/work/mirelo/555-35.mrl", {oldLetter}}}},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.strace.isEmpty() && !straceRuns()) {
            GTEST_SKIP() << "strace cannot run here; the cases from \"" << c.name << "\" on need it";
        }
        ASSERT_TRUE(QDir(clinic("work")).removeRecursively());
        ASSERT_TRUE(QDir(outside()).removeRecursively());
        ASSERT_TRUE(QDir(root.path()).mkpath("clinic/work/mirelo"));
        ASSERT_TRUE(QDir(root.path()).mkpath("outside"));
        QFile::remove(exportFile);
        c.prepare();
        if (HasFatalFailure())
            return;

        // The letter the save would write, from the same source.
        QStringList source = c.args.mid(0, 2);
        const BatchRun expected = batch(source + QStringList{"--letter-out", "-"});
        if (expected.exitCode != 0) {
            ADD_FAILURE() << "the source gives no letter: " << expected.err.toStdString();
            continue;
        }

        const BatchRun r = batch(c.args, c.redirect, c.strace);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.err, errLines(c.messages));

        const QMap<QString, QByteArray> found = files();
        EXPECT_EQ(found.keys(), QStringList(c.after.keys()));
        for (auto it = c.after.begin(); it != c.after.end(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            const QByteArray bytes = found.value(it.key());
            if (it->bytes == kNewLetter) {
                EXPECT_EQ(bytes, expected.out);
            } else if (it->bytes == kSideFile) {
                QString letter = it.key();
                letter.replace(QRegularExpression("\\.json$"), ".mrl");
                EXPECT_TRUE(isSideOf(bytes, found.value(letter))) << bytes.toStdString();
            } else if (it->bytes == kNewPdf) {
                EXPECT_TRUE(bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF"));
            } else {
                EXPECT_EQ(bytes, it->bytes);
            }
            struct stat st {};
            if (::lstat(QFile::encodeName(root.filePath(it.key())).constData(), &st) != 0)
                continue; // missing, as the comparison of the names says
            if (it->mode != 0) {
                EXPECT_EQ(st.st_mode & 07777, it->mode);
            }
            if (it->owner >= 0) {
                EXPECT_EQ(int(st.st_uid), it->owner);
            }
        }
    }
}

// Two saves of one number at once (two desks, or a record system that
// starts the program twice) over a letter of another day: the first is held
// at each rename and fsync while the second runs. Both succeed, one after
// the other: the old letter is moved aside once, the first letter is moved
// aside by the second save (it was written on another day than the saves'
// TodayDate), and no temporary or lock file is left. Once with the file
// system's own calls, then as on shared folders without renameat2 and
// without locks, and without hard links either.
TEST_F(SaveFolderFaults, RacingSavesOfOneNumberBothSucceed)
{
    if (!straceRuns())
        GTEST_SKIP() << "strace cannot run here";
    const QString todays = saveFolder("555-35.mrl");
    const QString temporary = saveFolder(".555-35.mrl.mirelo-tmp");
    const QString lock = saveFolder(".mirelo.lock");
    const QByteArray oldLetter = letterFile("555", "old");
    const QStringList paths{"-P", todays, "-P", temporary, "-P", lock, "-P", saveFolder().chopped(1)};
    const QStringList hold{"-e", "inject=rename,renameat,renameat2,link,linkat,fsync:delay_enter=800000"};
    const QStringList withoutLocks{"-e", "inject=renameat2:error=EINVAL", "-e", "inject=fcntl:error=ENOLCK"};
    const QStringList withoutLinks{"-e", "inject=link,linkat:error=EPERM"};

    const struct {
        const char *name;
        QStringList first, second;
    } modes[] = {
        {"the file system's calls", paths + hold, {}},
        {"no renameat2, no locks", paths + hold + withoutLocks, paths + withoutLocks},
        {"no renameat2, no hard links, no locks", paths + hold + withoutLocks + withoutLinks,
         paths + withoutLocks + withoutLinks},
    };
    for (const auto &mode : modes) {
        SCOPED_TRACE(mode.name);
        ASSERT_TRUE(QDir(clinic("work/mirelo")).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(saveFolder()));
        put(todays, oldLetter, QDate(2009, 3, 5));
        put(clinic("first.tmp"), exportWithDisease("first"));
        put(clinic("second.tmp"), exportWithDisease("second"));
        const QByteArray firstLetter = batch({"--import", clinic("first.tmp"), "--letter-out", "-"}).out;
        const QByteArray secondLetter = batch({"--import", clinic("second.tmp"), "--letter-out", "-"}).out;
        ASSERT_NE(firstLetter, secondLetter);
        const QStringList before = QDir(saveFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        BatchRun firstRun, secondRun;
        std::thread first([&] { firstRun = batch({"--import", clinic("first.tmp"), "--save"}, {}, mode.first); });
        // The second starts once the first has begun in the save folder.
        QElapsedTimer clock;
        clock.start();
        while (QDir(saveFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) == before
               && clock.elapsed() < 60000)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        secondRun = batch({"--import", clinic("second.tmp"), "--save"}, {}, mode.second);
        first.join();

        EXPECT_EQ(firstRun.exitCode, 0) << firstRun.err.toStdString();
        EXPECT_EQ(secondRun.exitCode, 0) << secondRun.err.toStdString();
        const QString firstWritten = QDate::currentDate().toString("yyyyMMdd");
        QMap<QString, QByteArray> expected{
            {"clinic/work/mirelo/555-35.mrl", secondLetter},
            {"clinic/work/mirelo/555-35.20090305.mrl", oldLetter},
            {"clinic/work/mirelo/555-35." + firstWritten + ".mrl", firstLetter},
        };
        QMap<QString, QByteArray> found = files();
        // Each letter the saves wrote has its side file beside it.
        EXPECT_TRUE(isSideOf(found.take("clinic/work/mirelo/555-35.json"), secondLetter));
        EXPECT_TRUE(isSideOf(found.take("clinic/work/mirelo/555-35." + firstWritten + ".json"), firstLetter));
        EXPECT_EQ(found, expected); // the exports deleted, both
        EXPECT_EQ(found.keys(), QStringList(expected.keys()));
    }
}

// The lock file of a save that is no more. Where the folder has locks, the
// lock dies with its process and the next save takes the file over at once.
// Without locks, the file names its machine and process: one of this
// machine whose process has ended is removed; one whose process runs is
// waited for; one of another machine is never removed: the save waits for
// it a while and then says which file to remove.
TEST_F(SaveFolderFaults, LockFilesLeftBehind)
{
    if (!straceRuns())
        GTEST_SKIP() << "strace cannot run here";
    const QString lock = saveFolder(".mirelo.lock");
    // This machine as a lock file names it: its name and process-number namespace.
    QByteArray host = QSysInfo::machineHostName().toUtf8();
    char space[64];
    if (const ssize_t n = ::readlink("/proc/self/ns/pid", space, sizeof space); n > 0)
        host += '/' + QByteArray(space, n);
    QProcess ended;
    ended.start("true");
    ASSERT_TRUE(ended.waitForStarted());
    const QByteArray endedPid = QByteArray::number(ended.processId());
    ASSERT_TRUE(ended.waitForFinished());
    const QStringList withoutLocks{"-P", lock, "-e", "inject=fcntl:error=ENOLCK"};

    const struct {
        const char *name;
        QByteArray owner;
        QStringList strace;
        int removeAfterMs; // the test removes the lock file after this long, when above 0
        int exitCode;
        QStringList messages;
        bool lockStays;
    } cases[] = {
        {"with locks, of an ended process", host + " " + endedPid + "\n", {}, 0, 0, {}, false},
        {"with locks, of another machine", "elsewhere 1\n", {}, 0, 0, {}, false},
        {"without locks, of an ended process", host + " " + endedPid + "\n", withoutLocks, 0, 0, {}, false},
        {"without locks, of a running process",
         host + " " + QByteArray::number(qint64(::getpid())) + "\n",
         withoutLocks,
         500,
         0,
         {},
         false},
        {"without locks, of another machine",
         "elsewhere 1\n",
         withoutLocks,
         0,
         1,
         {QStringLiteral("ロックファイル %1 が残っているため保存できません。ほかで保存中でなければ削除してください")
              .arg(lock)},
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir(clinic("work/mirelo")).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(saveFolder()));
        put(lock, c.owner);
        put(clinic("export.tmp"), exportWithDisease("A"));

        std::thread remover;
        if (c.removeAfterMs > 0) {
            remover = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(c.removeAfterMs));
                QFile::remove(lock);
            });
        }
        const BatchRun r = batch({"--import", clinic("export.tmp"), "--save"}, {}, c.strace);
        if (remover.joinable())
            remover.join();

        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.err, errLines(c.messages));
        EXPECT_EQ(QFile::exists(lock), c.lockStays);
        EXPECT_EQ(QFile::exists(saveFolder("555-35.mrl")), c.exitCode == 0);
        EXPECT_EQ(QFile::exists(clinic("export.tmp")), c.exitCode != 0);
    }
}

// The letter is on the disk before the save counts as done: its temporary
// file is synced before the rename that names it, the folder after that
// rename (or a power loss could take the new name back), and only then is
// the export deleted.
TEST_F(SaveFolderFaults, SaveReachesTheDiskBeforeTheExportGoes)
{
    if (!straceRuns())
        GTEST_SKIP() << "strace cannot run here";
    const QString exportFile = clinic("export.tmp");
    put(exportFile, exportWithDisease("A"));
    const QString log = root.filePath("strace.log");
    const BatchRun r = batch({"--import", exportFile, "--save"}, {},
                             {"-y", "-o", log, "-e", "trace=fsync,rename,renameat,renameat2,unlink,unlinkat"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    const QList<QByteArray> calls = readFile(log).split('\n');
    const auto first = [&](const QByteArray &call, const QString &a, const QString &b = {}) {
        for (qsizetype i = 0; i < calls.size(); ++i) {
            if (calls[i].contains(call) && calls[i].contains(QFile::encodeName(a))
                && calls[i].contains(QFile::encodeName(b)) && calls[i].contains(") = 0"))
                return i;
        }
        return qsizetype(-1);
    };
    const QString temporary = saveFolder(".555-35.mrl.mirelo-tmp");
    const qsizetype syncedFile = first("fsync(", temporary + ">");
    const qsizetype renamed = first("rename", '"' + temporary + '"', '"' + saveFolder("555-35.mrl") + '"');
    const qsizetype syncedFolder = first("fsync(", '<' + saveFolder().chopped(1) + '>');
    const qsizetype deleted = first("unlink", '"' + exportFile + '"');
    EXPECT_GE(syncedFile, 0);
    EXPECT_LT(syncedFile, renamed);
    EXPECT_LT(renamed, syncedFolder);
    EXPECT_LT(syncedFolder, deleted);
}

} // namespace
