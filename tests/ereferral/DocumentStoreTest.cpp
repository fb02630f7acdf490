// What the save keeps and writes beside the letter: the document's identity
// (so that a letter saved again replaces its document at the service) and
// the document itself in the folder the clinic's connection watches.

#include "support/ReferralTestData.h"
#include "ereferral/DocumentFolder.h"
#include "files/FileSystem.h"
#include "ereferral/DocumentIdentity.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mirelo;
using namespace mirelo::test;

namespace {

TEST(DocumentIdentity, NewIdentityIsRandomAndFitsBothIdentifiers)
{
    const DocumentIdentity a = newDocumentIdentity(QDate(2024, 6, 3));
    const DocumentIdentity b = newDocumentIdentity(QDate(2024, 6, 3));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(a.id).hasMatch()) << qPrintable(a.id);
    EXPECT_NE(a.id, b.id);
    EXPECT_EQ(a.version, 1);
    EXPECT_EQ(a.day, QDate(2024, 6, 3));
}

// Saved again today: the same id, the next version. Saved on another day
// (the letter name recurs a year later): a new document.
TEST(DocumentIdentity, NextVersionOnlyForTodaysDocument)
{
    const QDate today(2024, 6, 3);
    const DocumentIdentity stored{QStringLiteral("0123456789abcdef0123456789abcdef"), 2, today};
    EXPECT_EQ(nextDocumentIdentity(stored, today), (DocumentIdentity{stored.id, 3, today}));

    const DocumentIdentity lastYear{stored.id, 2, today.addYears(-1)};
    const DocumentIdentity fresh = nextDocumentIdentity(lastYear, today);
    EXPECT_NE(fresh.id, stored.id);
    EXPECT_EQ(fresh.version, 1);
    EXPECT_EQ(nextDocumentIdentity(std::nullopt, today).version, 1);
}

TEST(DocumentIdentity, FileBytesRoundTrip)
{
    const DocumentIdentity identity{QStringLiteral("0123456789abcdef0123456789abcdef"), 12, QDate(2024, 6, 3)};
    const QByteArray bytes = identityFileBytes(identity);
    EXPECT_EQ(bytes, QByteArray("mirelo electronic referral identity\n"
                                "id=0123456789abcdef0123456789abcdef\n"
                                "version=12\n"
                                "day=2024-06-03\n"));
    EXPECT_EQ(parseIdentityFile(bytes), identity);

    // Anything else counts as no identity, so the save starts a new document.
    for (const QByteArray &bad : {QByteArray(), bytes.chopped(1), QByteArray(bytes).replace("=12", "=0"),
                                  QByteArray(bytes).replace("=12", "=x"), QByteArray(bytes).replace("-03", "-31"),
                                  QByteArray(bytes).replace("id=0", "id=g"), bytes + "more\n"})
        EXPECT_EQ(parseIdentityFile(bad), std::nullopt) << bad.constData();
}

TEST(DocumentIdentity, FileBesideTheSavedLetter)
{
    EXPECT_EQ(identityFilePath(QStringLiteral("/w/mirelo/123-35.mrl")), u"/w/mirelo/123-35.ereferral");

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = identityFilePath(dir.filePath(QStringLiteral("1001-63.mrl")));
    EXPECT_EQ(loadDocumentIdentity(path), std::nullopt);
    const DocumentIdentity identity = newDocumentIdentity(QDate(2024, 6, 3));
    ASSERT_TRUE(saveDocumentIdentity(path, identity));
    EXPECT_EQ(loadDocumentIdentity(path), identity);
    ASSERT_TRUE(saveDocumentIdentity(path, nextDocumentIdentity(identity, identity.day)));
    EXPECT_EQ(loadDocumentIdentity(path)->version, 2);
    EXPECT_EQ(filesBelow(dir.path()).keys(), QStringList{QStringLiteral("1001-63.ereferral")});
}

class DocumentFolderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString folder() const { return m_dir.path(); }
    QTemporaryDir m_dir;
};

TEST_F(DocumentFolderTest, WritesTheDocumentUnderItsName)
{
    EXPECT_EQ(referralDocumentFileName("1001", referralNow()), u"1001-20240603-140509.json");
    const DocumentFolderWrite write = saveReferralDocument(folder(), referralLetter(), referralClinic(),
                                                           referralInput(), referralIdentity(), referralNow());
    ASSERT_TRUE(write.ok()) << qPrintable(write.error);
    EXPECT_EQ(write.path, folder() + QStringLiteral("/1001-20240603-140509.json"));
    const QMap<QString, QByteArray> files = filesBelow(folder());
    ASSERT_EQ(files.keys(), QStringList{QStringLiteral("1001-20240603-140509.json")}); // no temporary name left
    EXPECT_TRUE(files.first().startsWith("{"));
}

// Another document of the same name (the same patient in the same second)
// is never replaced.
TEST_F(DocumentFolderTest, NeverReplacesAFile)
{
    const QString path = folder() + QStringLiteral("/1001-20240603-140509.json");
    ASSERT_TRUE(writeFile(path, "earlier"));
    const DocumentFolderWrite write = writeReferralDocument(folder(), "1001", referralNow(), "{}");
    EXPECT_FALSE(write.ok());
    EXPECT_EQ(write.error, QStringLiteral("電子紹介状「%1」がすでにあります").arg(path));
    EXPECT_EQ(filesBelow(folder()),
              (QMap<QString, QByteArray>{{QStringLiteral("1001-20240603-140509.json"), "earlier"}}));
}

// A killed write leaves its hidden name behind; the next write of that name
// goes through it and still arrives whole.
TEST_F(DocumentFolderTest, WritesThroughAHiddenTemporaryName)
{
    ASSERT_TRUE(writeFile(folder() + QStringLiteral("/.1001-20240603-140509.json"), "half a docu"));
    const DocumentFolderWrite write = writeReferralDocument(folder(), "1001", referralNow(), "{\"whole\": true}");
    ASSERT_TRUE(write.ok()) << qPrintable(write.error);
    EXPECT_EQ(filesBelow(folder()),
              (QMap<QString, QByteArray>{{QStringLiteral("1001-20240603-140509.json"), "{\"whole\": true}"}}));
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
        {folder(), "../1001", QStringLiteral("ファイル名（患者番号）「../1001」では電子紹介状を保存できません")},
        {folder(), "", QStringLiteral("ファイル名（患者番号）「」では電子紹介状を保存できません")},
    };
    for (const Case &c : cases) {
        const DocumentFolderWrite write = writeReferralDocument(c.folder, c.patientNumber, referralNow(), "{}");
        EXPECT_EQ(write.error, c.error);
        EXPECT_TRUE(write.path.isEmpty());
    }
    EXPECT_TRUE(filesBelow(folder()).isEmpty());
}

TEST_F(DocumentFolderTest, RenameNeverReplaces)
{
    const QString from = folder() + QStringLiteral("/from");
    const QString to = folder() + QStringLiteral("/to");
    ASSERT_TRUE(writeFile(from, "new"));
    ASSERT_TRUE(writeFile(to, "old"));
    EXPECT_EQ(fs::renameNoReplace(from, to), fs::Failure::Exists);
    EXPECT_EQ(filesBelow(folder()),
              (QMap<QString, QByteArray>{{QStringLiteral("from"), "new"}, {QStringLiteral("to"), "old"}}));
    ASSERT_TRUE(QFile::remove(to));
    EXPECT_EQ(fs::renameNoReplace(from, to), fs::Failure::None);
    EXPECT_EQ(filesBelow(folder()), (QMap<QString, QByteArray>{{QStringLiteral("to"), "new"}}));
}

} // namespace
