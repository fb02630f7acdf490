/*
 * Runs the save and open commands against real files in a temporary folder and compares the whole
 * folder before and after. Most tests change the fixture's letter or RunContext, call save() and
 * look at both the returned Result and the files on disk. The open tests go the other way, from a
 * path to a letter or a Failure with its cause. The last test checks file names under Windows and
 * POSIX rules passed in by hand, so both run on either system.
 */
#include "saved/SaveCommands.h"

#include "SavedTestSupport.h"
#include "letter/Paths.h"
#include "saved/SaveFolder.h"
#include "saved/SavedLetter.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace mirelo;
using namespace mirelo::test;

namespace {

// The expected texts are spelled out here, so a change of wording in the program fails these
// tests.
const QString kFolderMessage = QStringLiteral("保存フォルダが作成できません");
const QString kWriteMessage = QStringLiteral("保存ファイルに書き込めません");
const QString kTempMessage = QStringLiteral("一時ファイル削除できません");
const QString kUnknownFileMessage = QStringLiteral("ファイル不明です");
const QString kRefusedNumber = QStringLiteral(
    "ファイル名に保存ファイルの名前に使えない文字（/、\\、制御文字）があり保存できません。取り除いてください");

// Holds the folders, the run state and the letter that save() uses. SetUp makes the work folder
// but not the save folder, so a test that needs the latter beforehand calls makeSaveFolder(). The
// letter and the state stay changed within a test, which matters in the loops below.
class SavedCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path();
        QDir(root).mkdir(QStringLiteral("work"));
        work = root + QStringLiteral("/work/");
        state.today = {2010, 3, 5};
        state.workFolder = sj(work.toUtf8().constData());
        // Ticked on purpose: the saved bytes must still equal those of the unticked letter, since
        // ticks do not go into the file.
        letter.diseases[0].unprinted = true;
    }

    // Passes the current letter and state, so tests set those members first and then call this.
    // Without an argument a letter saved earlier the same day is replaced.
    Result<QStringList> save(TodaysLetter todays = TodaysLetter::Replace) { return saveLetter(letter, state, todays); }

    QString saveFolder() const { return work + QStringLiteral("mirelo"); }
    QString savedPath(const QString &name) const { return saveFolder() + u'/' + name; }
    // Makes one level only and fails if the folder is there already, so it can be called once
    // unless the folder is removed in between. A failed ASSERT leaves this helper, not the calling
    // test.
    void makeSaveFolder() { ASSERT_TRUE(QDir().mkdir(saveFolder())); }

    // Writes the export and points the state at it. Until a test calls this, commandLineFile is
    // empty and a save has no export to delete.
    void setCommandLineFile()
    {
        state.commandLineFile = root + QStringLiteral("/export.tmp");
        EXPECT_TRUE(writeFile(state.commandLineFile, "export"));
    }

    // The files below the root but the letters' side files, which
    // LetterSideTest follows.
    QMap<QString, QByteArray> filesOnDisk() const
    {
        QMap<QString, QByteArray> files = filesBelow(root);
        // Drops just the .json files inside the save folder; one anywhere else would still show up
        // in a comparison.
        files.removeIf(
            [](const auto &file) { return file.key().startsWith("work/mirelo/") && file.key().endsWith(".json"); });
        return files;
    }

    // The save tells a letter of today from one of another day by the file's modification date.
    // Noon keeps the time well away from both ends of the day.
    static void setModifiedDay(const QString &path, QDate date)
    {
        ASSERT_TRUE(setModified(path, QDateTime(date, QTime(12, 0))));
    }

    QTemporaryDir tmp;
    QString root, work;
    RunContext state;
    Letter letter = fullLetter();
};

// A completed save with no messages. A save that worked but has something to report is also a
// success, with the message in its list.
const Result<QStringList> kSaved{QStringList{}};

// ---- save and exit ---------------------------------------------------------

TEST_F(SavedCommands, SaveCreatesTheFolderWritesAndDeletesTheExport)
{
    setCommandLineFile();
    EXPECT_EQ(save(), kSaved);
    // The letter went in with a ticked disease, yet the file equals the fixture byte for byte.
    EXPECT_EQ(readFile(savedPath(QStringLiteral("123-35.mrl"))), readFile(fixture("full_letter.mrl")));
    EXPECT_FALSE(QFile::exists(state.commandLineFile));
}

TEST_F(SavedCommands, SaveWithoutCommandLineFileDeletesNothing)
{
    makeSaveFolder();
    // An unrelated file next to the work folder, which must survive when there is no export to
    // delete.
    EXPECT_TRUE(writeFile(root + QStringLiteral("/other"), "x"));
    EXPECT_EQ(save(), kSaved);
    EXPECT_EQ(filesOnDisk().keys(), (QStringList{"other", "work/mirelo/123-35.mrl"}));
}

TEST_F(SavedCommands, MissingCommandLineFileIsReportedAndTheProgramStillEnds)
{
    state.commandLineFile = root + QStringLiteral("/gone.tmp");
    // The message comes inside a successful Result, not a Failure: the letter is on disk, and only
    // the deletion of the export went wrong.
    EXPECT_EQ(save(), Result<QStringList>(QStringList{kTempMessage}));
    EXPECT_TRUE(QFile::exists(savedPath(QStringLiteral("123-35.mrl"))));
}

// Each case breaks one thing and must end in a Failure with the disk as it was. The number cases
// run with the save folder present and missing, because a refused number must be caught before the
// folder is made: "../../123" with no folder must leave none behind.
TEST_F(SavedCommands, FailedSavesLoseNothing)
{
    const struct {
        const char *name;
        QByteArray number;
        bool workFolderMissing, saveFolderExists, targetIsFolder;
        QString message;
        bool saveFolderAfter;
    } cases[] = {
        {"work folder missing", "123", true, false, false, kFolderMessage, false},
        {"target name is a folder", "123", false, true, true,
         QStringLiteral("保存フォルダに 123-35.mrl という名前のフォルダがあるため保存できません"), true},
        {"separator, save folder present", "../123", false, true, false, kRefusedNumber, true},
        {"separator, save folder missing", "../../123", false, false, false, kRefusedNumber, false},
        {"backslash, save folder present", "a\\b", false, true, false, kRefusedNumber, true},
        {"backslash, save folder missing", "..\\..\\x", false, false, false, kRefusedNumber, false},
        {"number ..", "..", false, true, false, QStringLiteral("ファイル名「..」は保存ファイルの名前にできません"),
         true},
        {"number .", ".", false, false, false, QStringLiteral("ファイル名「.」は保存ファイルの名前にできません"),
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, including a folder standing at the target name. It
        // must come before the state is changed, though the path it uses does not depend on that
        // state.
        QDir(saveFolder()).removeRecursively();
        // Both branches set the work folder, since the missing path of the first case would
        // otherwise stay for the later ones.
        if (c.workFolderMissing)
            state.workFolder = sj((root + QStringLiteral("/missing/")).toUtf8().constData());
        else
            state.workFolder = sj(work.toUtf8().constData());
        if (c.saveFolderExists)
            makeSaveFolder();
        if (c.targetIsFolder) {
            ASSERT_TRUE(QDir().mkdir(savedPath(QStringLiteral("123-35.mrl"))));
        }
        setCommandLineFile();
        letter.patientNumber = c.number;
        // Taken once the case is fully set up, so the export is part of it and its deletion would
        // be noticed.
        const QMap<QString, QByteArray> filesBefore = filesOnDisk();

        EXPECT_EQ(save(), Result<QStringList>(Failure(c.message)));
        EXPECT_EQ(filesOnDisk(), filesBefore); // nothing written, command-line file kept
        // Checked on its own besides the file comparison, to catch an empty save folder made by a
        // save that then failed.
        EXPECT_EQ(QFileInfo(saveFolder()).isDir(), c.saveFolderAfter);
    }
}

TEST_F(SavedCommands, WholeCharacterNumbersAreOrdinaryNames)
{
    // 表 and ソ end in the byte of "\"; the full-width ＼ and ／ are no separators.
    for (const char *number : {"表", "ソ1", "＼", "／"}) {
        // In Shift-JIS 表 is the bytes 95 5C, and 5C alone is the backslash. A check going byte by
        // byte would refuse this number, so names have to be examined by whole characters.
        letter.patientNumber = sj(number);
        EXPECT_EQ(save(), kSaved) << number;
        EXPECT_TRUE(QFile::exists(savedPath(QString::fromUtf8(number) + QStringLiteral("-35.mrl")))) << number;
    }
}

TEST_F(SavedCommands, SecondSaveOfTheSameDayReplacesTheFirst)
{
    EXPECT_EQ(save(), kSaved);
    // The first save leaves the real clock's date on the file, while state.today is fixed in 2010.
    // Without this line the file would count as a letter of another day and be moved aside instead
    // of replaced.
    setModifiedDay(savedPath(QStringLiteral("123-35.mrl")), QDate(2010, 3, 5));
    letter.diseases.append({"second", false});
    // Computed before the save, so the file is compared with the letter as it was handed in.
    const QByteArray second = writeSavedLetter(letter);
    EXPECT_EQ(save(), kSaved);
    EXPECT_EQ(filesOnDisk().keys(), QStringList{"work/mirelo/123-35.mrl"});
    EXPECT_EQ(readFile(savedPath(QStringLiteral("123-35.mrl"))), second);
}

TEST_F(SavedCommands, LetterOfAnotherDayIsMovedAsideNeverReplaced)
{
    // 11 January and 1 November both give 123-111.mrl.
    state.today = {2011, 1, 11};
    makeSaveFolder();
    const QString target = savedPath(QStringLiteral("123-111.mrl"));
    EXPECT_TRUE(writeFile(target, "letter of 1 November"));
    setModifiedDay(target, QDate(2010, 11, 1));
    // The name the old letter would get is taken already, so it must get "-2" and neither file may
    // be lost.
    EXPECT_TRUE(writeFile(savedPath(QStringLiteral("123-111.20101101.mrl")), "already aside"));

    EXPECT_EQ(save(), kSaved);

    const QMap<QString, QByteArray> expected{
        {"work/mirelo/123-111.mrl", writeSavedLetter(letter)},
        {"work/mirelo/123-111.20101101.mrl", "already aside"},
        {"work/mirelo/123-111.20101101-2.mrl", "letter of 1 November"},
    };
    EXPECT_EQ(filesOnDisk(), expected);
}

#ifdef Q_OS_UNIX
// The old letter and the export must both survive a write that breaks off, and no partly written
// file may be left beside them.
TEST_F(SavedCommands, WriteThatFailsMidwayKeepsTheOldLetter)
{
    // A file-size limit makes the write stop short for any user, root
    // included. A small letter fails when the buffer is flushed, a large one
    // in the write itself.
    makeSaveFolder();
    const QString target = savedPath(QStringLiteral("123-35.mrl"));
    // Size 0 gives no rows. Size 100000 gives 100000 / 101 = 990 rows of 100 bytes, about 100 kB
    // with the line ends.
    for (const qsizetype bodySize : {0, 100000}) {
        SCOPED_TRACE(bodySize);
        // Rows of 100 bytes: a row of 510 bytes or more is refused before any write.
        letter.letterBody = QList<QByteArray>(bodySize / 101, QByteArray(100, 'x'));
        EXPECT_TRUE(writeFile(target, "old"));
        setModifiedDay(target, QDate(2010, 3, 5));
        setCommandLineFile();
        const QMap<QString, QByteArray> filesBefore = filesOnDisk();

        rlimit old{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
        // the write return an error that the save can report.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft
        // one again afterwards.
        small.rlim_cur = 64;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const Result<QStringList> outcome = save();
        // Restored before any check, because the limit covers the whole process and would also
        // stop the files written in the next round.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);

        EXPECT_EQ(outcome, Result<QStringList>(Failure(kWriteMessage)));
        EXPECT_EQ(filesOnDisk(), filesBefore);
    }
}
#endif

// ---- open a saved letter ---------------------------------------------------

TEST_F(SavedCommands, OpenDialogStartsInTheSaveFolderWithTheNumber)
{
    // The number goes through the same coding as saved names, or the pattern would miss the
    // patient's files. "A-100" becomes {41}-100 where case is ignored, 41 being the code of A. An
    // empty number gives "*.mrl" without the "-", which lists all letters.
    const struct {
        QByteArray number;
        QString fileName;
    } cases[] = {
        // The number's own "-": 1234's letters are not listed for 123.
        {"123", QStringLiteral("123-*.mrl")},
        {"", QStringLiteral("*.mrl")},
        {"A-100", fs::nameRules().ignoresCase ? QStringLiteral("{41}-100-*.mrl") : QStringLiteral("A-100-*.mrl")},
        {sj("表"), QStringLiteral("表-*.mrl")},
        // Ⅰ in the encoder's own code (NEC 87 54) and in a code it never writes (IBM FA 4A).
        // Where letter case names no file of its own (Windows), a capital as its code.
        {"\x87\x54", fs::nameRules().ignoresCase ? QStringLiteral("{8754}-*.mrl") : QStringLiteral("Ⅰ-*.mrl")},
        {"\xfa\x4a", QStringLiteral("{FA4A}-*.mrl")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(openDialogSetup(c.number, state.workFolder),
                  (OpenDialogSetup{saveFolder(), QStringLiteral("mrl"), c.fileName}));
}

TEST_F(SavedCommands, UnreadableFilesGiveTheirCause)
{
    // The folder must exist, so that the first path fails for its missing file and the second
    // because it is a folder. Both give the same message and differ in the cause added to it.
    makeSaveFolder();
    EXPECT_EQ(openSavedLetter(savedPath(QStringLiteral("123-99.mrl")), state.today).failure(),
              Failure(kUnknownFileMessage, readFailureText(ReadFailure::Missing)));
    EXPECT_EQ(openSavedLetter(saveFolder(), state.today).failure(),
              Failure(kUnknownFileMessage, readFailureText(ReadFailure::NotRegular)));
    EXPECT_EQ(unknownFileMessage(), kUnknownFileMessage);
}

TEST_F(SavedCommands, OpenGivesTheLetterOfTheFileAgedToday)
{
    const Result<LetterRead> opened = openSavedLetter(fixture("full_letter.mrl"), {2011, 6, 1});
    Letter expected = fullLetter();
    // The same letter gives 21 on 22 February 2010; two birthdays lie between that day and 1 June
    // 2011.
    expected.age = sj("23歳"); // counted against today's date, not the letter's
    EXPECT_EQ(opened, (LetterRead{expected, std::nullopt}));
}

TEST_F(SavedCommands, HandTypedLetterWithoutBirthDateComesBackWhole)
{
    // The birth date and age are left empty. Reading must then leave the age empty too and report
    // no error, or the comparison below fails.
    Letter typed;
    typed.patientNumber = "55";
    typed.patientName = sj("手書　次郎");
    typed.diseases = untickedEntries({sj("感冒")});
    typed.letterBody = {sj("本文")};
    typed.clinicAddress = {sj("所在地")};
    const QString path = root + QStringLiteral("/55-35.mrl");
    EXPECT_TRUE(writeFile(path, writeSavedLetter(typed)));
    EXPECT_EQ(openSavedLetter(path, state.today), (LetterRead{typed, std::nullopt}));
}

TEST_F(SavedCommands, SaveOpenSaveOnOneDayGivesTheSameFile)
{
    EXPECT_EQ(save(), kSaved);
    const QString path = savedPath(QStringLiteral("123-35.mrl"));
    const QByteArray first = readFile(path);
    setModifiedDay(path, QDate(2010, 3, 5));

    // Continues with the letter as read, which has lost its tick. The second file still has to be
    // the same bytes.
    letter = openSavedLetter(path, state.today)->letter;
    EXPECT_EQ(save(), kSaved);
    EXPECT_EQ(filesOnDisk().keys(), QStringList{"work/mirelo/123-35.mrl"});
    EXPECT_EQ(readFile(path), first);
}

} // namespace

TEST(SavedFileNames, WindowsRulesKeepLetterCaseAndNameRefusedCharacters)
{
    // Where letter case names no file of its own, capitals are written as
    // their codes; elsewhere names stay as they are.
    const fs::NameRules windows{QStringLiteral(":*?\"<>|"), true};
    // Default rules refuse no extra characters and treat letter case as significant.
    const fs::NameRules posix{};
    const struct {
        QByteArray number, onWindows, onPosix;
    } names[] = {
        {"a1", "a1", "a1"},
        {"A1", "{41}1", "A1"},
        {sj("Ａ1"), "{8260}1", sj("Ａ1")}, // full-width, as ファイル名 may hold it from a file
        {sj("ａ1"), sj("ａ1"), sj("ａ1")},
        {sj("Ⅱ"), "{8755}", sj("Ⅱ")},      // NTFS folds ⅱ to Ⅱ too
        {"\xee\xe0", "{EEE0}", "{EEE0}"},  // 髙 in a code the encoder never writes
        {sj("表1"), sj("表1"), sj("表1")}, // kanji have no case
    };
    for (const auto &n : names) {
        SCOPED_TRACE(n.number.toHex().constData());
        EXPECT_EQ(fileNameOfNumber(n.number, windows), n.onWindows);
        EXPECT_EQ(fileNameOfNumber(n.number, posix), n.onPosix);
    }
    // Without the codes, A1 and a1 would share one file on a system that ignores case, and one
    // patient's letter could replace another's.
    EXPECT_NE(fileNameOfNumber(sj("A1"), windows), fileNameOfNumber(sj("a1"), windows));

    // A character Windows refuses is named; on POSIX it is an ordinary one.
    EXPECT_EQ(
        checkSavedName("12:3", windows).message(),
        QStringLiteral("ファイル名に保存ファイルの名前に使えない文字（:）があり保存できません。取り除いてください"));
    // The star occurs twice in the number but is named once.
    EXPECT_EQ(
        checkSavedName("a*b?c*", windows).message(),
        QStringLiteral("ファイル名に保存ファイルの名前に使えない文字（*、?）があり保存できません。取り除いてください"));
    EXPECT_EQ(checkSavedName(sj("１２<３>"), windows).message().contains(QStringLiteral("（<、>）")), true);
    // An empty message means that the name is accepted.
    EXPECT_EQ(checkSavedName("12:3", posix).message(), QString());
    EXPECT_FALSE(isPlainFileName("1:2", windows)); // would name the stream "2" of the file "1"
    EXPECT_TRUE(isPlainFileName("1:2", posix));
}
