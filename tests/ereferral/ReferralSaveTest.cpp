// The save with densipath= set: the letter saved as always, then its
// document in densipath=, the identity beside the letter and what was given
// remembered; a document that cannot be made or written never holds back
// the letter.

#include "support/ReferralTestData.h"
#include "ereferral/ReferralSave.h"
#include "ereferral/RememberedInput.h"
#include "support/ReferralDocuments.h"
#include "support/ReferralJson.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mirelo;
using namespace mirelo::test;

namespace {

class ReferralSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("work")));
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("densi")));
        ASSERT_TRUE(writeFile(path("export"), "the export handed over"));
        m_clinic = referralClinic();
        m_clinic.workFolder = QFile::encodeName(path("work/"));
        m_clinic.referralFolder = QFile::encodeName(path("densi"));
        m_state = {Date{m_today.year(), m_today.month(), m_today.day()}, m_clinic.workFolder, path("export")};
    }

    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    SaveOutcome save(const DocumentRequest &request, TodaysLetter todays = TodaysLetter::Replace, int second = 9)
    {
        return saveLetterAndDocument(referralLetter(), m_state, todays, m_clinic, request, moment(second));
    }
    QDateTime moment(int second) const { return QDateTime(m_today, QTime(14, 5, second), QTimeZone(9 * 3600)); }
    QString letterName(const QString &extension) const
    {
        return QStringLiteral("work/mirelo/1001-%1%2.%3").arg(m_today.month()).arg(m_today.day()).arg(extension);
    }
    QString documentName(int second) const
    {
        return QStringLiteral("densi/1001-%1-1405%2.json")
            .arg(m_today.toString(u"yyyyMMdd"))
            .arg(second, 2, 10, QChar(u'0'));
    }
    // The Composition's identifier and version of a document written.
    std::pair<QString, QString> identityOf(const QString &name) const
    {
        const QJsonObject bundle = QJsonDocument::fromJson(readFile(path(name))).object();
        const QJsonObject composition = referralResource(bundle, QStringLiteral("Composition"));
        return {composition[QStringLiteral("identifier")][QStringLiteral("value")].toString(),
                composition[QStringLiteral("extension")][0][QStringLiteral("valueString")].toString()};
    }
    QStringList files() const { return filesBelow(m_dir.path()).keys(); }
    static QStringList sorted(QStringList names)
    {
        names.sort();
        return names;
    }

    QTemporaryDir m_dir;
    const QDate m_today = QDate::currentDate();
    Clinic m_clinic;
    RunContext m_state;
};

TEST_F(ReferralSaveTest, TheLetterThenItsDocument)
{
    const SaveOutcome outcome = save({true, referralInput()});
    EXPECT_EQ(outcome, (SaveOutcome{true, {}}));
    EXPECT_EQ(files(),
              sorted({documentName(9), letterName(QStringLiteral("ereferral")), letterName(QStringLiteral("json")),
                      letterName(QStringLiteral("mrl")), QStringLiteral("work/mirelo/.mirelo.ereferral-input")}))
        << "the export is deleted, nothing else is left";
    const auto [identifier, version] = identityOf(documentName(9));
    EXPECT_TRUE(identifier.startsWith(QStringLiteral("1312345678^2024^")))
        << qPrintable(identifier); // the letter's year
    EXPECT_EQ(version, QStringLiteral("1"));
    EXPECT_TRUE(keepReferralDocument(QStringLiteral("ereferral"), path(documentName(9)), QStringLiteral("saved")));

    // What was given is offered again.
    const RememberedInput remembered = *loadRememberedInput(rememberedInputPath(m_clinic.workFolder));
    ASSERT_NE(remembered.patient("1001"), nullptr);
    EXPECT_EQ(remembered.patient("1001")->insurance, referralInput().insurance);
    EXPECT_EQ(remembered.patient("1001")->kana, referralInput().kana);
}

// Saved again under today's name: the same document, its next version, so
// the service replaces the one it has. Kept beside the earlier letter of
// today: a document of its own.
TEST_F(ReferralSaveTest, SavedAgainTodaySendsTheNextVersion)
{
    m_state.commandLineFile.clear();
    for (const auto &[todays, second] : {std::pair{TodaysLetter::Replace, 9}, std::pair{TodaysLetter::Replace, 10},
                                         std::pair{TodaysLetter::Keep, 11}}) {
        const SaveOutcome outcome = save({true, referralInput()}, todays, second);
        ASSERT_TRUE(outcome.saved);
        ASSERT_EQ(outcome.messages, QStringList()) << second;
    }
    const auto first = identityOf(documentName(9));
    const auto again = identityOf(documentName(10));
    const auto kept = identityOf(documentName(11));
    EXPECT_EQ(again.first, first.first);
    EXPECT_EQ(again.second, QStringLiteral("2"));
    EXPECT_NE(kept.first, first.first);
    EXPECT_EQ(kept.second, QStringLiteral("1"));
    EXPECT_TRUE(
        keepReferralDocument(QStringLiteral("ereferral"), path(documentName(10)), QStringLiteral("saved-again")));
}

// The document cannot be made, cannot be written, or is not wanted: the
// letter is saved and the export deleted as by a plain save; the messages
// say why no document was written.
TEST_F(ReferralSaveTest, TheLetterIsNeverHeldBackByItsDocument)
{
    ReferralInput noInsurance = referralInput();
    noInsurance.insurance.clear();
    struct Case {
        const char *name;
        DocumentRequest request;
        QByteArray folder; // densipath=, relative to the test's folder
        QStringList messages;
    } cases[] = {
        {"refused",
         {true, noInsurance},
         "densi",
         {refusalMessage({referralProblem(ReferralProblemKind::InsuranceMissing)})}},
        {"folder gone",
         {true, referralInput()},
         "gone",
         {QStringLiteral("電子紹介状のフォルダ「%1」がありません").arg(path(QStringLiteral("gone")))}},
        {"the letter alone", {false, referralInput()}, "densi", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(path(QStringLiteral("work/mirelo"))).removeRecursively();
        ASSERT_TRUE(writeFile(path("export"), "the export handed over"));
        m_clinic.referralFolder = QFile::encodeName(path(QString::fromLatin1(c.folder)));
        EXPECT_EQ(save(c.request), (SaveOutcome{true, c.messages}));
        EXPECT_EQ(files(), sorted({letterName(QStringLiteral("json")), letterName(QStringLiteral("mrl")),
                                   QStringLiteral("work/mirelo/.mirelo.ereferral-input")}));
        EXPECT_EQ(loadRememberedInput(rememberedInputPath(m_clinic.workFolder))->patient("1001")->kana,
                  referralInput().kana)
            << "what was given is kept all the same";
    }
}

TEST_F(ReferralSaveTest, WithoutDensipathOrALetterSavedNothingElse)
{
    m_clinic.referralFolder.clear();
    EXPECT_EQ(save({true, referralInput()}), (SaveOutcome{true, {}}));
    EXPECT_EQ(files(), sorted({letterName(QStringLiteral("json")), letterName(QStringLiteral("mrl"))}));

    // A letter that is not saved sends nothing.
    m_clinic.referralFolder = QFile::encodeName(path("densi"));
    Letter noNumber = referralLetter();
    noNumber.patientNumber.clear();
    ASSERT_TRUE(writeFile(path("export"), "the export handed over"));
    const SaveOutcome outcome =
        saveLetterAndDocument(noNumber, m_state, TodaysLetter::Replace, m_clinic, {true, referralInput()}, moment(9));
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(files(), sorted({QStringLiteral("export"), letterName(QStringLiteral("json")),
                               letterName(QStringLiteral("mrl"))}));
}

// A remembered-input file that cannot be read is not replaced; the document
// goes all the same.
TEST_F(ReferralSaveTest, RememberedInputThatCannotBeRead)
{
    const QString remembered = rememberedInputPath(m_clinic.workFolder);
    ASSERT_TRUE(QDir().mkpath(remembered));
    const SaveOutcome outcome = save({true, referralInput()});
    EXPECT_EQ(
        outcome,
        (SaveOutcome{true,
                     {QStringLiteral("入力の控え「%1」が読めないため、今回の入力は控えていません").arg(remembered)}}));
    EXPECT_TRUE(files().contains(documentName(9)));
}

} // namespace
