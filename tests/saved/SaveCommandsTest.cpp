#include "saved/SaveCommands.h"

#include "letter/RecordingHost.h"
#include "saved/SavedLetter.h"
#include "SavedTestSupport.h"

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

const QString kFolderMessage = QStringLiteral("保存フォルダが作成できません");
const QString kWriteMessage = QStringLiteral("保存ファイルに書き込めません");
const QString kTempMessage = QStringLiteral("一時ファイル削除できません");
const QString kUnknownFileMessage = QStringLiteral("ファイル不明です");
const QString kRefusedNumber = QStringLiteral(
    "ファイル名に保存ファイルの名前に使えない文字（/、\\、制御文字）があり保存できません。取り除いてください");

class SavedCommands : public ::testing::Test, protected TestLetter {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path();
        QDir(root).mkdir(QStringLiteral("work"));
        work = root + QStringLiteral("/work/");
        state.today = {2010, 3, 5};
        state.workFolder = sj(work.toUtf8().constData());
        fillFullLetter(fields);
        fields.setUnprinted(Field::Diseases, 0, true);
        fields.setText(Field::WorkFolderDisplay, state.workFolder);
    }

    QString saveFolder() const { return work + QStringLiteral("mirelo"); }
    QString savedPath(const QString &name) const { return saveFolder() + u'/' + name; }
    void makeSaveFolder() { ASSERT_TRUE(QDir().mkdir(saveFolder())); }

    void setCommandLineFile()
    {
        state.commandLineFile = root + QStringLiteral("/export.tmp");
        EXPECT_TRUE(writeFile(state.commandLineFile, "export"));
    }

    QMap<QString, QByteArray> filesOnDisk() const { return filesBelow(root); }

    static void setModifiedDay(const QString &path, QDate date)
    {
        ASSERT_TRUE(setModified(path, QDateTime(date, QTime(12, 0))));
    }

    QTemporaryDir tmp;
    QString root, work;
};

// ---- save and exit ---------------------------------------------------------

TEST_F(SavedCommands, SaveCreatesTheFolderWritesDeletesAndCloses)
{
    setCommandLineFile();
    saveAndExit(ctx);
    EXPECT_TRUE(host.shown.isEmpty()) << host.shown.join(u'\n').toStdString();
    EXPECT_EQ(readFile(savedPath(QStringLiteral("123-35.mrl"))), readFile(fixture("full_letter.mrl")));
    EXPECT_FALSE(QFile::exists(state.commandLineFile));
    EXPECT_TRUE(host.closed);
}

TEST_F(SavedCommands, SaveWithoutCommandLineFileDeletesNothing)
{
    makeSaveFolder();
    EXPECT_TRUE(writeFile(root + QStringLiteral("/other"), "x"));
    saveAndExit(ctx);
    EXPECT_TRUE(host.shown.isEmpty());
    EXPECT_TRUE(host.closed);
    EXPECT_EQ(filesOnDisk().keys(), (QStringList{"other", "work/mirelo/123-35.mrl"}));
}

TEST_F(SavedCommands, MissingCommandLineFileIsReportedAndTheProgramStillEnds)
{
    state.commandLineFile = root + QStringLiteral("/gone.tmp");
    saveAndExit(ctx);
    EXPECT_EQ(host.messages, QStringList{kTempMessage});
    EXPECT_TRUE(QFile::exists(savedPath(QStringLiteral("123-35.mrl"))));
    EXPECT_TRUE(host.closed);
}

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
        host = RecordingHost(TestToday);
        QDir(saveFolder()).removeRecursively();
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
        fields.setText(Field::PatientNumber, c.number);
        const QByteArray before = snapshot(fields);
        const QMap<QString, QByteArray> filesBefore = filesOnDisk();

        saveAndExit(ctx);

        EXPECT_EQ(host.messages, QStringList{c.message});
        EXPECT_FALSE(host.closed);
        EXPECT_EQ(snapshot(fields), before);
        EXPECT_EQ(filesOnDisk(), filesBefore); // nothing written, command-line file kept
        EXPECT_EQ(QFileInfo(saveFolder()).isDir(), c.saveFolderAfter);
    }
}

TEST_F(SavedCommands, WholeCharacterNumbersAreOrdinaryNames)
{
    // 表 and ソ end in the byte of "\"; the full-width ＼ and ／ are no separators.
    for (const char *number : {"表", "ソ1", "＼", "／"}) {
        host = RecordingHost(TestToday);
        fields.setText(Field::PatientNumber, sj(number));
        saveAndExit(ctx);
        EXPECT_TRUE(host.shown.isEmpty()) << number;
        EXPECT_TRUE(QFile::exists(savedPath(QString::fromUtf8(number) + QStringLiteral("-35.mrl")))) << number;
    }
}

TEST_F(SavedCommands, SecondSaveOfTheSameDayReplacesTheFirst)
{
    saveAndExit(ctx);
    setModifiedDay(savedPath(QStringLiteral("123-35.mrl")), QDate(2010, 3, 5));
    fields.appendEntry(Field::Diseases, "second");
    const QByteArray second = writeSavedLetter(fields);
    saveAndExit(ctx);
    EXPECT_TRUE(host.shown.isEmpty());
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
    EXPECT_TRUE(writeFile(savedPath(QStringLiteral("123-111.20101101.mrl")), "already aside"));

    saveAndExit(ctx);

    EXPECT_TRUE(host.shown.isEmpty()) << host.shown.join(u'\n').toStdString();
    EXPECT_TRUE(host.closed);
    const QMap<QString, QByteArray> expected{
        {"work/mirelo/123-111.mrl", writeSavedLetter(fields)},
        {"work/mirelo/123-111.20101101.mrl", "already aside"},
        {"work/mirelo/123-111.20101101-2.mrl", "letter of 1 November"},
    };
    EXPECT_EQ(filesOnDisk(), expected);
}

#ifdef Q_OS_UNIX
TEST_F(SavedCommands, WriteThatFailsMidwayKeepsTheOldLetter)
{
    // A file-size limit makes the write stop short for any user, root
    // included. A small letter fails when the buffer is flushed, a large one
    // in the write itself.
    makeSaveFolder();
    const QString target = savedPath(QStringLiteral("123-35.mrl"));
    for (const qsizetype bodySize : {0, 100000}) {
        SCOPED_TRACE(bodySize);
        host = RecordingHost(TestToday);
        // Rows of 100 bytes: a row of 510 bytes or more is refused before any write.
        fields.setMultiLineText(Field::LetterBody, (QByteArray(100, 'x') + '\n').repeated(bodySize / 101));
        EXPECT_TRUE(writeFile(target, "old"));
        setModifiedDay(target, QDate(2010, 3, 5));
        setCommandLineFile();
        const QMap<QString, QByteArray> filesBefore = filesOnDisk();

        rlimit old{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        small.rlim_cur = 64;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        saveAndExit(ctx);
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);

        EXPECT_EQ(host.messages, QStringList{kWriteMessage});
        EXPECT_FALSE(host.closed);
        EXPECT_EQ(filesOnDisk(), filesBefore);
    }
}
#endif

// ---- open a saved letter ---------------------------------------------------

TEST_F(SavedCommands, OpenDialogStartsInTheSaveFolderWithTheNumber)
{
    const struct {
        QByteArray number;
        QString fileName;
    } cases[] = {
        {"123", QStringLiteral("123*.mrl")},
        {"", QStringLiteral("*.mrl")},
        {sj("表"), QStringLiteral("表*.mrl")},
        // Ⅰ in the encoder's own code (NEC 87 54) and in a code it never writes (IBM FA 4A).
        {"\x87\x54", QStringLiteral("Ⅰ*.mrl")},
        {"\xfa\x4a", QStringLiteral("{FA4A}*.mrl")},
    };
    for (const auto &c : cases) {
        fields.setText(Field::PatientNumber, c.number);
        host.dialogAnswer.reset();
        openSavedLetter(ctx);
        ASSERT_TRUE(host.lastDialog);
        EXPECT_EQ(host.lastDialog->folder, saveFolder());
        EXPECT_EQ(host.lastDialog->defaultSuffix, QStringLiteral("mrl"));
        EXPECT_EQ(host.lastDialog->fileName, c.fileName);
    }
}

TEST_F(SavedCommands, CancelOrUnreadableFileLeavesTheLetter)
{
    makeSaveFolder();
    const struct {
        const char *name;
        std::optional<QString> answer;
        QStringList messages;
    } cases[] = {
        {"cancelled", std::nullopt, {}},
        {"missing file", savedPath(QStringLiteral("123-99.mrl")), {kUnknownFileMessage}},
        {"a folder", saveFolder(), {kUnknownFileMessage}},
    };
    const QByteArray before = snapshot(fields);
    for (const auto &c : cases) {
        host = RecordingHost(TestToday);
        host.dialogAnswer = c.answer;
        EXPECT_FALSE(openSavedLetter(ctx).has_value()) << c.name;
        EXPECT_EQ(host.messages, c.messages) << c.name;
        EXPECT_EQ(snapshot(fields), before) << c.name;
    }
}

TEST_F(SavedCommands, OpenReplacesTheLetterAndKeepsWhatIsNotInTheFile)
{
    // A letter with ticks, an Age and texts in every field; the file holds another.
    fields.setText(Field::PatientNumber, "999");
    fields.appendItem(Field::ReferralHospital, "item kept");
    fields.setUnprinted(Field::Prescriptions, 1, true);
    fields.setMultiLineText(Field::Remarks, "old remark\n");
    state.today = {2011, 6, 1};
    host.dialogAnswer = fixture("full_letter.mrl");

    EXPECT_EQ(openSavedLetter(ctx), fixture("full_letter.mrl")); // the file the letter came from

    MemoryLetter expected;
    fillFullLetter(expected);
    expected.setText(Field::Age, sj("23歳")); // counted against today's date, not the letter's
    expected.appendItem(Field::ReferralHospital, "item kept");
    expected.setText(Field::WorkFolderDisplay, state.workFolder);
    expected.setMultiLineText(Field::Remarks, expected.multiLineText(Field::Remarks) + '\n');
    expected.setMultiLineText(Field::ClinicAddress, expected.multiLineText(Field::ClinicAddress) + '\n');
    EXPECT_EQ(snapshot(fields), snapshot(expected));
    EXPECT_TRUE(host.shown.isEmpty());
    EXPECT_EQ(fields.caretPosition(Field::ClinicAddress), 0);
}

TEST_F(SavedCommands, HandTypedLetterWithoutBirthDateComesBackWhole)
{
    MemoryLetter typed;
    typed.setText(Field::PatientNumber, "55");
    typed.setText(Field::PatientName, sj("手書　次郎"));
    typed.appendEntry(Field::Diseases, sj("感冒"));
    typed.setMultiLineText(Field::LetterBody, sj("本文\n"));
    typed.setMultiLineText(Field::ClinicAddress, sj("所在地\n"));
    const QString path = root + QStringLiteral("/55-35.mrl");
    EXPECT_TRUE(writeFile(path, writeSavedLetter(typed)));
    host.dialogAnswer = path;

    openSavedLetter(ctx);

    EXPECT_TRUE(host.shown.isEmpty());
    EXPECT_EQ(fields.text(Field::Age), "");
    EXPECT_EQ(writeSavedLetter(fields), writeSavedLetter(typed));
}

TEST_F(SavedCommands, SaveOpenSaveOnOneDayGivesTheSameFile)
{
    saveAndExit(ctx);
    const QString path = savedPath(QStringLiteral("123-35.mrl"));
    const QByteArray first = readFile(path);
    setModifiedDay(path, QDate(2010, 3, 5));

    MemoryLetter reopened;
    LetterContext again{reopened, host, state};
    host.dialogAnswer = path;
    openSavedLetter(again);
    saveAndExit(again);

    EXPECT_TRUE(host.shown.isEmpty()) << host.shown.join(u'\n').toStdString();
    EXPECT_EQ(filesOnDisk().keys(), QStringList{"work/mirelo/123-35.mrl"});
    EXPECT_EQ(readFile(path), first);
}

} // namespace
