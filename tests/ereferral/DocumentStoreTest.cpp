// What the save keeps and writes beside the letter: the document's identity
// (so that a letter saved again replaces its document at the service) and
// the document itself in the folder the clinic's connection watches.

#include "support/ReferralTestData.h"
#include "ereferral/DocumentFolder.h"
#include "files/FileSystem.h"
#include "ereferral/DocumentIdentity.h"
#include "support/ReferralJson.h"
#include "support/TestSupport.h"
#include "saved/SaveFolder.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace mirelo;
using namespace mirelo::test;

namespace {

// Both identities are made for the same day, so differing ids show that the id does not follow
// from the date alone. The pattern asks for exactly 32 lowercase hex digits, without the hyphens a
// UUID is usually written with.
TEST(DocumentIdentity, NewIdentityIsRandomAndFitsBothIdentifiers)
{
    const DocumentIdentity a = newDocumentIdentity(QDate(2024, 6, 3));
    const DocumentIdentity b = newDocumentIdentity(QDate(2024, 6, 3));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(a.id).hasMatch()) << qPrintable(a.id);
    EXPECT_NE(a.id, b.id);
    EXPECT_EQ(a.version, 1);
    EXPECT_EQ(a.day, QDate(2024, 6, 3));
}

// A document's versions are given out once, whatever file of its letter
// is saved: a version recorded is never given again.
TEST(DocumentIdentity, VersionsAreGivenOutOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString id = referralIdentity().id;
    EXPECT_EQ(reserveDocumentVersion(dir.path(), id, 1), 1);
    EXPECT_EQ(reserveDocumentVersion(dir.path(), id, 1), 2);
    EXPECT_EQ(peekDocumentVersion(dir.path(), id, 1), 3);
    EXPECT_EQ(reserveDocumentVersion(dir.path(), id, 5), 5) << "a letter of before knew version 4";
    EXPECT_EQ(reserveDocumentVersion(dir.path(), id, 2), 6);
    EXPECT_EQ(reserveDocumentVersion(dir.path(), newDocumentIdentity({}).id, 1), 1);

    // A count that cannot be trusted stops the document, and stays.
    const QString count = dir.filePath(QStringLiteral(".mirelo-documents/") + id);
#ifdef Q_OS_UNIX
    const bool links[] = {false, true};
#else
    const bool links[] = {false};
#endif
    for (const bool link : links) {
        ASSERT_TRUE(QFile::remove(count));
        ASSERT_TRUE(link ? QFile::link(dir.filePath(QStringLiteral("elsewhere")), count) : writeFile(count, "{"));
        const QString message =
            QStringLiteral("電子紹介状の版数のファイル「%1」が読めないため、電子紹介状は保存していません").arg(count);
        EXPECT_EQ(reserveDocumentVersion(dir.path(), id, 1).messages(), QStringList{message});
    }
}

// The side file names the hidden documents of a write that has begun; the
// next save removes exactly those, so nothing but such a name counts.
TEST(DocumentIdentity, OnlyHiddenDocumentNamesArePending)
{
    QJsonObject side;
    recordPendingDocument(side, referralIdentity(),
                          {QStringLiteral(".1001-20240603-140509.json"), QStringLiteral("1001-20240603-140509.json"),
                           QStringLiteral("../.x.json"), QStringLiteral(".json"), QStringLiteral("/tmp/.x.json"),
                           QStringLiteral(".x.json\\..")});
    EXPECT_EQ(pendingDocumentNames(side), QStringList{QStringLiteral(".1001-20240603-140509.json")});
    EXPECT_EQ(documentOfSide(side), (DocumentIdentity{referralIdentity().id, 1, {}}));
    recordWrittenDocument(side, QStringLiteral("1001-20240603-140509.json"));
    EXPECT_EQ(pendingDocumentNames(side), QStringList());
    EXPECT_EQ(side[QStringLiteral("document")][QStringLiteral("file")].toString(),
              QStringLiteral("1001-20240603-140509.json"));
}

// GoogleTest makes a new fixture object for each test, so each starts with an empty folder of its
// own, which QTemporaryDir removes afterwards.
class DocumentFolderTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString folder() const { return m_dir.path(); }
    QTemporaryDir m_dir;
};

TEST_F(DocumentFolderTest, WritesTheDocumentUnderItsName)
{
    EXPECT_EQ(referralDocumentFileName("1001", referralNow()), u"1001-20240603-140509.json");
    const Result<QString> written = saveReferralDocument(folder(), referralLetter(), referralClinic(), referralInput(),
                                                         referralIdentity(), referralNow());
    ASSERT_TRUE(written.ok()) << qPrintable(written.message());
    EXPECT_EQ(*written, folder() + QStringLiteral("/1001-20240603-140509.json"));
    const QMap<QString, QByteArray> files = filesBelow(folder());
    ASSERT_EQ(files.keys(), QStringList{QStringLiteral("1001-20240603-140509.json")}); // no temporary name left
    EXPECT_TRUE(files.first().startsWith("{"));
}

// Another document of the same name (the same patient in the same second),
// or a file planted at its hidden name, is never replaced nor adopted: the
// document takes the next name, made new, 0640 with the folder's group.
TEST_F(DocumentFolderTest, NeverReplacesNorAdoptsAFile)
{
    ASSERT_TRUE(writeFile(folder() + QStringLiteral("/1001-20240603-140509.json"), "earlier"));
    ASSERT_TRUE(writeFile(folder() + QStringLiteral("/.1001-20240603-140509-2.json"), "planted"));
    ASSERT_TRUE(QFile::setPermissions(folder() + QStringLiteral("/.1001-20240603-140509-2.json"),
                                      QFileDevice::Permissions(0x7777)));
    const Result<QString> write = writeReferralDocument(folder(), "1001", referralNow(), "{\"whole\": true}");
    ASSERT_TRUE(write.ok()) << qPrintable(write.message());
    const QString written = folder() + QStringLiteral("/1001-20240603-140509-3.json");
    EXPECT_EQ(*write, written);
    EXPECT_EQ(filesBelow(folder()), (QMap<QString, QByteArray>{
                                        {QStringLiteral("1001-20240603-140509.json"), "earlier"},
                                        {QStringLiteral(".1001-20240603-140509-2.json"), "planted"},
                                        {QStringLiteral("1001-20240603-140509-3.json"), "{\"whole\": true}"},
                                    }));
#ifdef Q_OS_UNIX
    const fs::Status status = fs::statusOf(written);
    EXPECT_EQ(status.permissions, 0640u);
    EXPECT_EQ(status.group, fs::statusOf(folder()).group);
#endif
}

// Numbers whose bytes differ but read alike (the NEC and the IBM code of Ⅰ)
// give documents of their own, named as their letters are; so do numbers
// that differ in letter case alone (Ⅰ and ⅰ) where names do not tell case
// apart, as on Windows, where the capital is written as its code. The
// document itself holds the number as it is, on every platform.
TEST_F(DocumentFolderTest, TwinNumbersGetNamesOfTheirOwn)
{
    const QString capitalOne = fs::nameRules().ignoresCase ? QStringLiteral("{8754}") : QStringLiteral("Ⅰ");
    EXPECT_EQ(referralDocumentFileName("\x87\x54", referralNow()),
              capitalOne + QStringLiteral("-20240603-140509.json"));
    EXPECT_EQ(referralDocumentFileName("\xfa\x4a", referralNow()), QStringLiteral("{FA4A}-20240603-140509.json"));
    EXPECT_EQ(referralDocumentFileName("\xfa\x40", referralNow()), QStringLiteral("ⅰ-20240603-140509.json"));
    for (const QByteArray &number : {QByteArray("\x87\x54"), QByteArray("\xfa\x4a"), QByteArray("\xfa\x40")})
        ASSERT_TRUE(writeReferralDocument(folder(), number, referralNow(), number.toHex()).ok());
    EXPECT_EQ(filesBelow(folder()), (QMap<QString, QByteArray>{
                                        {capitalOne + QStringLiteral("-20240603-140509.json"), "8754"},
                                        {QStringLiteral("{FA4A}-20240603-140509.json"), "fa4a"},
                                        {QStringLiteral("ⅰ-20240603-140509.json"), "fa40"},
                                    }));
    QStringList identifiers;
    for (const QByteArray &number : {QByteArray("\x87\x54"), QByteArray("\xfa\x4a")}) {
        Letter letter = referralLetter();
        letter.patientNumber = number;
        const Result<QByteArray> document =
            buildReferralDocument(letter, referralClinic(), referralInput(), referralIdentity(), referralNow());
        ASSERT_TRUE(document.ok());
        const QJsonObject patient = referralResource(QJsonDocument::fromJson(*document).object(), "Patient");
        identifiers << patient["identifier"][0]["value"].toString();
    }
    EXPECT_EQ(identifiers, (QStringList{QStringLiteral("Ⅰ"), QStringLiteral("{FA4A}")}));

    // The longest number a letter takes has a name for its document too.
    const QByteArray longest(219, '1');
    EXPECT_EQ(checkSavedName(longest).message(), QString());
    EXPECT_EQ(checkSavedName(longest + 'A').ok(), false);
    EXPECT_TRUE(writeReferralDocument(folder(), longest, referralNow(), "{}").ok());
}

TEST_F(DocumentFolderTest, RefusesWhatItCannotWrite)
{
    struct Case {
        QString folder;
        QByteArray patientNumber;
        QString error;
    } cases[] = {
        {folder() + QStringLiteral("/missing"), "1001",
         QStringLiteral("電子紹介状のフォルダ「%1/missing」がありません").arg(folder())},
        {folder() + QStringLiteral("/a file"), "1001",
         QStringLiteral("電子紹介状のフォルダ「%1/a file」はフォルダではありません").arg(folder())},
        {folder(), "../1001", QStringLiteral("ファイル名（患者番号）「../1001」では電子紹介状を保存できません")},
        {folder(), "", QStringLiteral("ファイル名（患者番号）「」では電子紹介状を保存できません")},
    };
    ASSERT_TRUE(writeFile(folder() + QStringLiteral("/a file"), ""));
    for (const Case &c : cases) {
        const Result<QString> written = writeReferralDocument(c.folder, c.patientNumber, referralNow(), "{}");
        EXPECT_EQ(written.message(), c.error);
        EXPECT_FALSE(written.ok());
    }
    EXPECT_EQ(filesBelow(folder()).keys(), QStringList{QStringLiteral("a file")});

#ifdef Q_OS_UNIX
    // A folder it may not write into says so.
    if (::geteuid() != 0) {
        const QString readOnly = folder() + QStringLiteral("/read-only");
        ASSERT_TRUE(QDir().mkdir(readOnly));
        ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        EXPECT_EQ(writeReferralDocument(readOnly, "1001", referralNow(), "{}").message(),
                  QStringLiteral("電子紹介状のフォルダ「%1」に書き込む権限がないため、電子紹介状を書き込めません")
                      .arg(readOnly));
    }
#endif
}

#ifdef Q_OS_UNIX
// densipath= written as a link to the folder, without its trailing "/".
TEST_F(DocumentFolderTest, AFolderReachedThroughALink)
{
    ASSERT_TRUE(QDir().mkdir(folder() + QStringLiteral("/real")));
    ASSERT_TRUE(QFile::link(folder() + QStringLiteral("/real"), folder() + QStringLiteral("/link")));
    const Result<QString> written =
        writeReferralDocument(folder() + QStringLiteral("/link"), "1001", referralNow(), "{}");
    ASSERT_TRUE(written.ok()) << qPrintable(written.message());
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("/real/1001-20240603-140509.json")));
}
#endif

// A plain POSIX rename silently replaces its target. This one must report Exists and leave both
// files as they were.
TEST_F(DocumentFolderTest, RenameNeverReplaces)
{
    const QString from = folder() + QStringLiteral("/from");
    const QString to = folder() + QStringLiteral("/to");
    ASSERT_TRUE(writeFile(from, "new"));
    ASSERT_TRUE(writeFile(to, "old"));
    EXPECT_EQ(fs::renameNoReplace(from, to), fs::Failure::Exists);
    EXPECT_EQ(filesBelow(folder()),
              (QMap<QString, QByteArray>{{QStringLiteral("from"), "new"}, {QStringLiteral("to"), "old"}}));
    // With the target gone the same call succeeds, so the failure above came from the existing
    // file.
    ASSERT_TRUE(QFile::remove(to));
    EXPECT_EQ(fs::renameNoReplace(from, to), fs::Failure::None);
    EXPECT_EQ(filesBelow(folder()), (QMap<QString, QByteArray>{{QStringLiteral("to"), "new"}}));
}

} // namespace
