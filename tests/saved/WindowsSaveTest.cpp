// The save on Windows: a work folder written as a clinic writes it, names
// that Windows folds or refuses, a junction, a read-only letter, a letter
// another program holds open, the folder's lock, and names beyond CP932 and
// the ANSI code page. Built for Windows only; run under Wine.

#include "saved/SaveCommands.h"

#include "SavedTestSupport.h"
#include "files/AtomicFile.h"
#include "files/FolderLock.h"
#include "files/FileSystem.h"
#include "files/WindowsFiles.h"
#include "saved/LetterSide.h"
#include "saved/SaveFolder.h"
#include "support/TestPlatform.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

using namespace mirelo;
using namespace mirelo::test;

namespace {

class WindowsSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path();
        ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("work/mirelo")));
        // qmxpath=C:\...\work\ as the clinic writes it: "\" separators and a
        // closing "\".
        work = QDir::toNativeSeparators(root + QStringLiteral("/work/"));
        state.today = {2010, 3, 5};
        state.workFolder = sj(work.toUtf8().constData());
    }

    Result<QStringList> save() { return saveLetter(letter, state, TodaysLetter::Replace); }
    QString saved(const QString &name) const { return root + QStringLiteral("/work/mirelo/") + name; }
    QStringList files() const { return filesBelow(root).keys(); }
    // The saved letters, without their side files.
    QStringList letters() const { return files().filter(QStringLiteral(".mrl")); }

    QTemporaryDir tmp;
    QString root, work;
    RunContext state;
    Letter letter = fullLetter();
};

const Result<QStringList> kSaved{QStringList{}};

} // namespace

TEST_F(WindowsSave, FolderWithBackslashesAndNamesWindowsFoldsOrRefuses)
{
    EXPECT_TRUE(work.endsWith(u'\\'));
    EXPECT_EQ(save(), kSaved);
    EXPECT_EQ(readFile(saved(QStringLiteral("123-35.mrl"))), readFile(fixture("full_letter.mrl")));

    // "a1" and "A1" are two patients, and keep two letters.
    for (const char *number : {"a1", "A1"}) {
        letter.patientNumber = number;
        EXPECT_EQ(save(), kSaved) << number;
    }
    EXPECT_EQ(letters(), (QStringList{"work/mirelo/123-35.mrl", "work/mirelo/a1-35.mrl", "work/mirelo/{41}1-35.mrl"}));

    // A colon would name the stream "2-35.mrl" of a file "1".
    letter.patientNumber = "1:2";
    EXPECT_EQ(save(),
              Result<QStringList>(Failure(QStringLiteral("ファイル名に保存ファイルの名前に使えない文字（:）があり"
                                                         "保存できません。取り除いてください"))));
    EXPECT_EQ(letters().size(), 3);
}

TEST_F(WindowsSave, LetterThatCannotBeReplacedIsKeptWhole)
{
    struct Case {
        const char *name;
        bool readOnly; // else held open by another program, which shares nothing
    };
    for (const Case c : {Case{"read-only letter", true}, Case{"letter held open", false}}) {
        SCOPED_TRACE(c.name);
        if (c.readOnly && underWine())
            continue; // Wine replaces a read-only file; Windows refuses to
        // Today's letter, saved earlier today: the save replaces it.
        const QString today = saved(QStringLiteral("123-35.mrl"));
        ASSERT_TRUE(writeFile(today, "earlier letter\r\n"));
        ASSERT_TRUE(setModified(today, QDateTime(QDate(2010, 3, 5), QTime(9, 0))));
        const std::wstring name = QDir::toNativeSeparators(today).toStdWString();
        HANDLE held = INVALID_HANDLE_VALUE;
        if (c.readOnly)
            ASSERT_TRUE(SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_READONLY));
        else
            held = CreateFileW(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);

        const Result<QStringList> outcome = save();
        EXPECT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.messages().size(), 1);
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);
        SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(readFile(today), "earlier letter\r\n");
        EXPECT_EQ(files(), QStringList{"work/mirelo/123-35.mrl"}) << "no temporary file left";
        ASSERT_TRUE(QFile::remove(today));
    }
}

// Another desk reading today's letter (opening it, listing the patient's
// letters) holds it open, sharing everything, as the program's readers do:
// Windows replaces no open file, so the save waits for the reader to let go
// and replaces the letter then.
TEST_F(WindowsSave, LetterReadByAnotherDeskIsReplacedOnceTheReaderLetsGo)
{
    const QString today = saved(QStringLiteral("123-35.mrl"));
    ASSERT_TRUE(writeFile(today, "earlier letter\r\n"));
    ASSERT_TRUE(setModified(today, QDateTime(QDate(2010, 3, 5), QTime(9, 0))));
    const HANDLE reader =
        CreateFileW(QDir::toNativeSeparators(today).toStdWString().c_str(), GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    // The reader lets go once the new letter is whole beside the old one,
    // when the save is about to replace it.
    const QString temporary = savingTemporaryPath(today);
    std::thread desk([&] {
        for (int i = 0; i < 2000 && !QFile::exists(temporary); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        CloseHandle(reader);
    });
    const Result<QStringList> outcome = save();
    desk.join();
    EXPECT_EQ(outcome, kSaved);
    EXPECT_EQ(readFile(today), readFile(fixture("full_letter.mrl")));
    EXPECT_EQ(letters(), QStringList{"work/mirelo/123-35.mrl"});
}

TEST_F(WindowsSave, JunctionInTheSaveFolderIsNeverWrittenThrough)
{
    ASSERT_TRUE(QDir(root).mkdir(QStringLiteral("elsewhere")));
    const QString junction = QDir::toNativeSeparators(saved(QStringLiteral("123-35.mrl")));
    QProcess mklink;
    mklink.start(QStringLiteral("cmd"), {QStringLiteral("/c"), QStringLiteral("mklink"), QStringLiteral("/J"), junction,
                                         QDir::toNativeSeparators(root + QStringLiteral("/elsewhere"))});
    mklink.waitForFinished(30000);
    const DWORD a = GetFileAttributesW(junction.toStdWString().c_str());
    if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_REPARSE_POINT))
        GTEST_SKIP() << "this system makes no junctions (Wine 8 does not)";

    EXPECT_FALSE(save().ok());
    EXPECT_TRUE(QDir(root + QStringLiteral("/elsewhere")).isEmpty()) << "nothing written through the junction";
}

TEST_F(WindowsSave, FolderLockIsWaitedForWhileHeldAndTakenOverAfterACrash)
{
    const QString lock = folderLockPath(saved(QStringLiteral("123-35.mrl")));
    // A lock file that a killed save left: Windows dropped its lock with
    // the process, so the file is taken over at once.
    ASSERT_TRUE(writeFile(lock, "DESK-2 4242\n"));
    {
        const FolderLock taken(lock, std::chrono::milliseconds(0));
        EXPECT_EQ(taken.state(), FolderLock::State::Held);
        // Another holder of the file waits, then gives up.
        const FolderLock other(lock, std::chrono::milliseconds(200));
        EXPECT_EQ(other.state(), FolderLock::State::Busy);
    }
    EXPECT_FALSE(QFile::exists(lock)) << "removed when let go";
    EXPECT_EQ(save(), kSaved);
}

TEST_F(WindowsSave, NamesBeyondCp932AndTheAnsiCodePageAndLongPaths)
{
    // The export the program was started with lies in a folder whose name
    // neither CP932 nor the ANSI code page holds; it is deleted by its
    // UTF-16 name.
    const QString beyond = root + QStringLiteral("/患者 é 한");
    ASSERT_TRUE(QDir().mkpath(beyond));
    state.commandLineFile = beyond + QStringLiteral("/1001.tmp");
    ASSERT_TRUE(writeFile(state.commandLineFile, "export"));
    EXPECT_EQ(save(), kSaved);
    EXPECT_FALSE(QFile::exists(state.commandLineFile));

    // A work folder deeper than MAX_PATH (260).
    QString deep = root;
    while (deep.size() < 300)
        deep += QStringLiteral("/folder-of-a-long-path");
    ASSERT_TRUE(QDir().mkpath(deep));
    state.workFolder = sj((QDir::toNativeSeparators(deep) + u'\\').toUtf8().constData());
    state.commandLineFile.clear();
    EXPECT_EQ(save(), kSaved);
    EXPECT_TRUE(QFileInfo::exists(deep + QStringLiteral("/mirelo/123-35.mrl")));
}

TEST_F(WindowsSave, PrivateFileIsForItsUserAlone)
{
    // What holds insurance numbers is written with an ACL of its own that
    // grants this user alone, whatever the folder grants.
    const QString path = saved(QStringLiteral(".private"));
    ASSERT_TRUE(writePrivateFileAtomically(path, "insurance numbers"));
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_EQ(GetNamedSecurityInfoW(QDir::toNativeSeparators(path).toStdWString().c_str(), SE_FILE_OBJECT,
                                    DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr, &descriptor),
              DWORD(ERROR_SUCCESS));
    ASSERT_NE(dacl, nullptr);
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    char user[256];
    DWORD size = sizeof user;
    ASSERT_TRUE(GetTokenInformation(token, TokenUser, user, size, &size));
    CloseHandle(token);
    const PSID self = reinterpret_cast<TOKEN_USER *>(user)->User.Sid;
    // The user may; nobody else but the system itself (which Wine lists on
    // every file) has an entry: not Everyone, not the machine's users.
    bool userMay = false;
    for (WORD i = 0; i < dacl->AceCount; ++i) {
        void *ace = nullptr;
        ASSERT_TRUE(GetAce(dacl, i, &ace));
        const auto *allowed = static_cast<ACCESS_ALLOWED_ACE *>(ace);
        ASSERT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
        PSID sid = const_cast<DWORD *>(&allowed->SidStart);
        LPWSTR text = nullptr;
        ConvertSidToStringSidW(sid, &text);
        const QString name = text ? QString::fromWCharArray(text) : QString();
        LocalFree(text);
        userMay = userMay || EqualSid(sid, self);
        EXPECT_TRUE(EqualSid(sid, self) || name == QLatin1String("S-1-5-18")) << "an entry for " << name.toStdString();
    }
    EXPECT_TRUE(userMay);
    LocalFree(descriptor);
    EXPECT_EQ(readFile(path), "insurance numbers");
}

namespace {

// The entries of `dacl`, as "A <sid> <mask>" (allowed) and "D ..." (denied),
// in their order.
QStringList entriesOf(const ACL *dacl)
{
    QStringList entries;
    for (WORD i = 0; dacl && i < dacl->AceCount; ++i) {
        void *ace = nullptr;
        GetAce(const_cast<PACL>(dacl), i, &ace);
        const auto *entry = static_cast<ACCESS_ALLOWED_ACE *>(ace);
        LPWSTR text = nullptr;
        ConvertSidToStringSidW(const_cast<DWORD *>(&entry->SidStart), &text);
        entries << QStringLiteral("%1 %2 0x%3")
                       .arg(QLatin1Char(entry->Header.AceType == ACCESS_DENIED_ACE_TYPE ? 'D' : 'A'))
                       .arg(text ? QString::fromWCharArray(text) : QString())
                       .arg(entry->Mask, 0, 16);
        LocalFree(text);
    }
    return entries;
}

// The entries of the DACL of the file `path`; whether it is protected from
// its folder's in `isProtected`.
QStringList aclEntries(const QString &path, bool *isProtected)
{
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(QDir::toNativeSeparators(path).toStdWString().c_str(), SE_FILE_OBJECT,
                              DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr, &descriptor)
        != ERROR_SUCCESS)
        return {QStringLiteral("unreadable")};
    const QStringList entries = entriesOf(dacl);
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    *isProtected = GetSecurityDescriptorControl(descriptor, &control, &revision) && (control & SE_DACL_PROTECTED);
    LocalFree(descriptor);
    return entries;
}

// This process's user as a SID string.
QString userSid()
{
    std::vector<char> buffer;
    const PSID user = win::currentUser(buffer);
    LPWSTR text = nullptr;
    if (!user || !ConvertSidToStringSidW(user, &text))
        return {};
    const QString sid = QString::fromWCharArray(text);
    LocalFree(text);
    return sid;
}

// A security descriptor written as SDDL, freed with it.
struct Sddl {
    explicit Sddl(const QString &text)
    {
        ConvertStringSecurityDescriptorToSecurityDescriptorW(text.toStdWString().c_str(), SDDL_REVISION_1, &descriptor,
                                                             nullptr);
        BOOL present = FALSE, defaulted = FALSE;
        if (descriptor)
            GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted);
    }
    ~Sddl() { LocalFree(descriptor); }
    Sddl(const Sddl &) = delete;
    Sddl &operator=(const Sddl &) = delete;

    PSECURITY_DESCRIPTOR descriptor = nullptr;
    PACL dacl = nullptr;
};

} // namespace

TEST(WindowsAccess, FileForTheDesksHasTheFoldersEntriesButNeverTheWorlds)
{
    // A side file or a document is for the folder's desks: it gets what the
    // folder hands its files, as the clinic's IT person set it, but nothing
    // for Everyone, anonymous logons or guests. A folder that grants only the
    // world, and a file for its user alone, leave the file to the user.
    std::vector<char> buffer;
    const PSID user = win::currentUser(buffer);
    ASSERT_NE(user, nullptr);
    const QString me = userSid();
    const QString all = QStringLiteral("0x1f01ff"), modify = QStringLiteral("0x1301bf");
    const QString mine = QStringLiteral("A %1 %2").arg(me, all);
    struct Case {
        const char *name;
        QString folderAcl; // empty: a file for its user alone
        QStringList fileAcl;
    };
    const Case cases[] = {
        {"a clinic's folder",
         // Guests denied; the system, the machine's users (who may modify),
         // Everyone, anonymous logons, guests, the authenticated users for
         // subfolders only, the creator, the user.
         QStringLiteral("D:P(D;OICI;FA;;;BG)(A;OICI;FA;;;SY)(A;OICI;%1;;;BU)(A;OICI;FA;;;WD)(A;OICI;FR;;;AN)"
                        "(A;OICI;FR;;;BG)(A;CI;FA;;;AU)(A;OICIIO;GA;;;CO)(A;OICI;FA;;;%2)")
             .arg(modify, me),
         {QStringLiteral("D S-1-5-32-546 ") + all, QStringLiteral("A S-1-5-18 ") + all,
          QStringLiteral("A S-1-5-32-545 ") + modify, mine, mine, mine}},
        {"a folder for the world", QStringLiteral("D:P(A;OICI;FA;;;WD)(A;OICI;FR;;;AN)"), {mine}},
        {"a file for its user alone", QString(), {mine}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Sddl folder(c.folderAcl);
        ASSERT_TRUE(c.folderAcl.isEmpty() || folder.dacl);
        const std::vector<char> acl = win::newFileAcl(user, folder.dacl);
        ASSERT_FALSE(acl.empty());
        EXPECT_EQ(entriesOf(reinterpret_cast<const ACL *>(acl.data())).join(u'\n'), c.fileAcl.join(u'\n'));
    }
}

TEST_F(WindowsSave, SideFileIsNeverOpenToTheWorld)
{
    // The save folder grants Everyone everything; the letter takes that, its
    // side file never.
    const QString folder = root + QStringLiteral("/work/mirelo");
    const Sddl world(QStringLiteral("D:P(A;OICI;FA;;;WD)(A;OICI;FA;;;SY)"));
    std::wstring name = QDir::toNativeSeparators(folder).toStdWString();
    ASSERT_EQ(SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT,
                                    DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                    world.dacl, nullptr),
              DWORD(ERROR_SUCCESS));
    EXPECT_EQ(save(), kSaved);
    bool isProtected = false;
    const QString everyone = QStringLiteral("A S-1-1-0 ");
    EXPECT_FALSE(aclEntries(saved(QStringLiteral("123-35.mrl")), &isProtected).filter(everyone).isEmpty());
    const QStringList side = aclEntries(letterSidePath(saved(QStringLiteral("123-35.mrl"))), &isProtected);
    EXPECT_EQ(side.filter(everyone), QStringList()) << side.join(u'\n').toStdString();
    EXPECT_EQ(side.filter(QRegularExpression(QStringLiteral("^A S-1-5-(7|32-546) "))), QStringList());
    EXPECT_FALSE(side.filter(QStringLiteral("A %1 ").arg(userSid())).isEmpty()) << "the user's entry";
    // Wine keeps no DACL, only the file mode it maps one to.
    if (!underWine()) {
        EXPECT_TRUE(isProtected) << "the folder's entries never come back to it";
    }
}

TEST_F(WindowsSave, NamesAreHeldToTheLongestTheVolumeTakes)
{
    // The save folder's volume says how long a name may be; the save leaves
    // room for the 36 characters it adds to a number.
    const QString folder = QDir::toNativeSeparators(root + QStringLiteral("/work/mirelo"));
    wchar_t volume[MAX_PATH + 1];
    DWORD longest = 0;
    ASSERT_TRUE(GetVolumePathNameW(folder.toStdWString().c_str(), volume, MAX_PATH + 1));
    ASSERT_TRUE(GetVolumeInformationW(volume, nullptr, 0, nullptr, &longest, nullptr, nullptr, 0));
    EXPECT_EQ(fs::nameRules(folder).longest, qsizetype(longest));
    const qsizetype number = qsizetype(longest) - 36;
    letter.patientNumber = QByteArray(number, 'a');
    EXPECT_EQ(save(), kSaved);
    letter.patientNumber += 'a';
    EXPECT_EQ(save(),
              Result<QStringList>(Failure(
                  QStringLiteral("ファイル名が長すぎて保存できません。半角%1文字（全角%1文字）以内にしてください")
                      .arg(number))));

    // A volume that cannot be asked (no such drive) and no folder at all
    // leave the longest name NTFS takes.
    const DWORD drives = GetLogicalDrives();
    char free = 'Z';
    while (free > 'D' && (drives & (1u << (free - 'A'))))
        --free;
    ASSERT_GT(free, 'D');
    EXPECT_EQ(fs::nameRules(QStringLiteral("%1:\\mirelo").arg(QLatin1Char(free))).longest, fs::kMaxNameLength);
    EXPECT_EQ(fs::nameRules().longest, fs::kMaxNameLength);
}
