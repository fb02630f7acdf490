// The save with densipath= set: the letter saved as always, then its
// document in densipath=, the identity beside the letter and what was given
// remembered; a document that cannot be made or written never holds back
// the letter.

#include "support/ReferralTestData.h"
#include "ereferral/DocumentIdentity.h"
#include "ereferral/ReferralSave.h"
#include "letter/TextCodec.h"
#include "saved/LetterSide.h"
#include "saved/SavedLetter.h"
#include "ereferral/RememberedInput.h"
#include "support/ReferralDocuments.h"
#include "support/ReferralJson.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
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
        m_state = {m_today, m_clinic.workFolder, path("export")};
    }

    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    Result<QStringList> save(const DocumentRequest &request, TodaysLetter todays = TodaysLetter::Replace,
                             int second = 9)
    {
        return saveLetterAndDocument(referralLetter(), m_state, todays, m_clinic, request, moment(second));
    }
    // The letter to `hospital`, read from `from` when given, saved.
    Result<QStringList> saveTo(const QByteArray &hospital, bool send, TodaysLetter todays, int second,
                               const QString &from = {})
    {
        Letter letter = referralLetter();
        OpenedLetter opened;
        if (!from.isEmpty())
            letter = openSavedLetter(path(from), m_state.today, &opened)->letter;
        letter.referralHospital = hospital;
        return saveLetterAndDocument(letter, m_state, todays, m_clinic, {send, referralInput()}, moment(second),
                                     opened);
    }
    QString asideName(int n) const
    {
        const QString stem = letterName(QStringLiteral("mrl")).chopped(4) + u'.' + m_today.toString(u"yyyyMMdd");
        return (n == 1 ? stem : stem + u'-' + QString::number(n)) + QStringLiteral(".mrl");
    }
    // The organizations a document names: the clinic and its destination.
    QStringList organizationsOf(const QString &name) const
    {
        QStringList names;
        const QJsonObject bundle = QJsonDocument::fromJson(readFile(path(name))).object();
        for (const QJsonValue &entry : bundle[QStringLiteral("entry")].toArray()) {
            const QJsonObject resource = entry[QStringLiteral("resource")].toObject();
            if (resource[QStringLiteral("resourceType")] == QStringLiteral("Organization"))
                names << resource[QStringLiteral("name")].toString();
        }
        return names;
    }
    // The identity a letter's side file records.
    std::optional<DocumentIdentity> documentOf(const QString &letter) const
    {
        return documentOfSide(readLetterSide(path(letter)).valueOr({}));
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
    const Result<QStringList> outcome = save({true, referralInput()});
    EXPECT_EQ(outcome, Result<QStringList>(QStringList{}));
    const std::optional<DocumentIdentity> recorded = documentOf(letterName(QStringLiteral("mrl")));
    ASSERT_TRUE(recorded);
    EXPECT_EQ(files(), sorted({documentName(9), letterName(QStringLiteral("json")), letterName(QStringLiteral("mrl")),
                               QStringLiteral("work/mirelo/.mirelo-documents/") + recorded->id,
                               QStringLiteral("work/mirelo/.mirelo.ereferral-input")}))
        << "the export is deleted, nothing else is left";
    const QJsonObject document = readLetterSide(path(letterName(QStringLiteral("mrl"))))->value("document").toObject();
    EXPECT_EQ(document["file"].toString(), QFileInfo(documentName(9)).fileName());
    EXPECT_FALSE(document.contains("pending"));
#ifdef Q_OS_UNIX
    // Insurance numbers are for the connection's group, never for the world.
    EXPECT_EQ(QFileInfo(path(documentName(9))).permissions() & 0x0777, QFileDevice::Permissions(0x0640));
#endif
    const auto [identifier, version] = identityOf(documentName(9));
    EXPECT_TRUE(identifier.endsWith(recorded->id));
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

// A document belongs to one letter: a letter reopened from any of its files
// sends its own identifier with the next version, under whichever name it
// is saved; a new letter, or one to another hospital written the same day,
// sends a new identifier; a letter moved aside keeps its identity; no
// identifier and version is ever sent twice, and no letter sends another's.
TEST_F(ReferralSaveTest, ADocumentBelongsToOneLetter)
{
    m_state.commandLineFile.clear();
    const QString todays = letterName(QStringLiteral("mrl"));
    const QByteArray hospitalA = sj(u"市立みどり中央病院"), hospitalB = sj(u"県立さくら医療センター");
    struct Step {
        const char *what;
        QByteArray hospital;
        bool send;
        TodaysLetter todays;
        QString from;     // the file reopened, or none
        QString document; // the document's letter: "A", "B", or none
        int version;
    } steps[] = {
        {"A with its document", hospitalA, true, TodaysLetter::Replace, {}, "A", 1},
        {"B the same day, both kept, paper only", hospitalB, false, TodaysLetter::Keep, {}, {}, 0},
        {"B reopened from today's name, with its document", hospitalB, true, TodaysLetter::Replace, todays, "B", 1},
        {"A reopened from its dated name, both kept", hospitalA, true, TodaysLetter::Keep, asideName(1), "A", 2},
        {"A's older copy reopened again", hospitalA, true, TodaysLetter::Replace, asideName(1), "A", 3},
        {"B reopened from where it was moved", hospitalB, true, TodaysLetter::Keep, asideName(2), "B", 2},
        {"a new letter to A's hospital", hospitalA, true, TodaysLetter::Keep, {}, "C", 1},
    };
    QMap<QString, QString> idOf; // letter -> its document's id
    QSet<QPair<QString, QString>> sent;
    int second = 10;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        const QStringList before = QDir(path(QStringLiteral("densi"))).entryList(QDir::Files);
        const Result<QStringList> outcome = saveTo(step.hospital, step.send, step.todays, second, step.from);
        ASSERT_EQ(outcome, Result<QStringList>(QStringList{}))
            << outcome.valueOr(outcome.messages()).join(u'\n').toStdString();
        const QStringList after = QDir(path(QStringLiteral("densi"))).entryList(QDir::Files);
        if (step.document.isEmpty()) {
            EXPECT_EQ(after, before);
        } else {
            ASSERT_EQ(after.size(), before.size() + 1);
            const QString name = documentName(second);
            const auto [identifier, version] = identityOf(name);
            EXPECT_EQ(version, QString::number(step.version));
            EXPECT_TRUE(organizationsOf(name).contains(codec::decode(step.hospital)))
                << "the document holds its own letter";
            const QString id = identifier.section(u'^', 2);
            if (!idOf.contains(step.document)) {
                EXPECT_FALSE(idOf.values().contains(id)) << "a new letter, a new identifier";
                idOf[step.document] = id;
            }
            EXPECT_EQ(id, idOf[step.document]);
            EXPECT_FALSE(sent.contains({id, version})) << "sent twice";
            sent.insert({id, version});
            EXPECT_EQ(documentOf(todays)->id, id) << "recorded beside the letter";
        }
        ++second;
    }
    // Every letter keeps its identity beside it.
    EXPECT_EQ(documentOf(todays)->id, idOf["C"]);
    for (const auto &[n, letter] : {std::pair{1, "A"}, {2, "B"}, {3, "A"}, {4, "B"}})
        EXPECT_EQ(documentOf(asideName(n))->id, idOf[letter]) << n;
    EXPECT_TRUE(
        keepReferralDocument(QStringLiteral("ereferral"), path(documentName(13)), QStringLiteral("saved-again")));
}

// Another part of the program writes its own key of the side object in the
// save's hold of the lock, once the document has its identity; the key is
// kept by every later save of the letter.
TEST_F(ReferralSaveTest, AStepOfTheSaveWritesItsOwnKey)
{
    m_state.commandLineFile.clear();
    const QString letter = letterName(QStringLiteral("mrl"));
    QString seenDocument;
    const SaveStep ledger = [&](SavingLetter &saving) {
        seenDocument = saving.side.value("document").toObject().value("id").toString();
        saving.side["ledger"] = QJsonObject{{"row", 1}};
        return QStringList();
    };
    ASSERT_EQ(saveLetterAndDocument(referralLetter(), m_state, TodaysLetter::Replace, m_clinic, {true, referralInput()},
                                    moment(9), {}, {ledger}),
              Result<QStringList>(QStringList{}));
    const QJsonObject side = *readLetterSide(path(letter));
    EXPECT_EQ(seenDocument, documentOf(letter)->id);
    EXPECT_EQ(side["ledger"]["row"].toInt(), 1);
    ASSERT_EQ(saveTo(referralLetter().referralHospital, true, TodaysLetter::Replace, 10, letter),
              Result<QStringList>(QStringList{}));
    EXPECT_EQ((*readLetterSide(path(letter)))["ledger"]["row"].toInt(), 1);
}

// A letter saved before side files keeps its document: its "<name>.ereferral"
// gives the identifier and the version it reached.
TEST_F(ReferralSaveTest, ALetterSavedBeforeSideFilesKeepsItsDocument)
{
    m_state.commandLineFile.clear();
    const QString letter = letterName(QStringLiteral("mrl"));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("work/mirelo"))));
    ASSERT_TRUE(writeFile(path(letter), writeSavedLetter(referralLetter())));
    ASSERT_TRUE(writeFile(path(letterName(QStringLiteral("ereferral"))),
                          "mirelo electronic referral identity\nid=0123456789abcdef0123456789abcdef\n"
                          "version=3\nday=2024-06-03\n"));
    ASSERT_EQ(saveTo(referralLetter().referralHospital, true, TodaysLetter::Replace, 9, letter),
              Result<QStringList>(QStringList{}));
    const auto [identifier, version] = identityOf(documentName(9));
    EXPECT_TRUE(identifier.endsWith(QStringLiteral("^0123456789abcdef0123456789abcdef")));
    EXPECT_EQ(version, QStringLiteral("4"));
    EXPECT_FALSE(QFile::exists(path(letterName(QStringLiteral("ereferral"))))) << "its side file holds it now";
    EXPECT_EQ(documentOf(letter)->version, 4);
}

// What a killed or failed write of a letter's document left in densipath=
// (the names its side file records) is removed by the letter's next save,
// and nothing else.
TEST_F(ReferralSaveTest, TheNextSaveRemovesWhatAKilledWriteLeft)
{
    m_state.commandLineFile.clear();
    const QString letter = letterName(QStringLiteral("mrl"));
    ASSERT_EQ(save({true, referralInput()}), Result<QStringList>(QStringList{}));
    ASSERT_TRUE(writeFile(path(QStringLiteral("densi/.1001-killed.json")), "half a docu"));
    ASSERT_TRUE(writeFile(path(QStringLiteral("densi/.someone-else.json")), "not this letter's"));
    ASSERT_TRUE(updateLetterSide(path(letter), [](QJsonObject &side) {
        QJsonObject document = side["document"].toObject();
        document["pending"] = QJsonArray{".1001-killed.json"};
        side["document"] = document;
    }));
    ASSERT_EQ(saveTo(referralLetter().referralHospital, true, TodaysLetter::Replace, 10, letter),
              Result<QStringList>(QStringList{}));
    EXPECT_EQ(QDir(path(QStringLiteral("densi"))).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral(".someone-else.json"), QFileInfo(documentName(9)).fileName(),
                           QFileInfo(documentName(10)).fileName()}));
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
        EXPECT_EQ(save(c.request), Result<QStringList>(c.messages));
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
    EXPECT_EQ(save({true, referralInput()}), Result<QStringList>(QStringList{}));
    EXPECT_EQ(files(), sorted({letterName(QStringLiteral("json")), letterName(QStringLiteral("mrl"))}));

    // A letter that is not saved sends nothing.
    m_clinic.referralFolder = QFile::encodeName(path("densi"));
    Letter noNumber = referralLetter();
    noNumber.patientNumber.clear();
    ASSERT_TRUE(writeFile(path("export"), "the export handed over"));
    const Result<QStringList> outcome =
        saveLetterAndDocument(noNumber, m_state, TodaysLetter::Replace, m_clinic, {true, referralInput()}, moment(9));
    EXPECT_FALSE(outcome.ok());
    EXPECT_EQ(files(), sorted({QStringLiteral("export"), letterName(QStringLiteral("json")),
                               letterName(QStringLiteral("mrl"))}));
}

// A remembered-input file that cannot be read is not replaced; the document
// goes all the same.
TEST_F(ReferralSaveTest, RememberedInputThatCannotBeRead)
{
    const QString remembered = rememberedInputPath(m_clinic.workFolder);
    ASSERT_TRUE(QDir().mkpath(remembered));
    const Result<QStringList> outcome = save({true, referralInput()});
    EXPECT_EQ(outcome,
              Result<QStringList>(QStringList{
                  QStringLiteral("入力の控え「%1」が読めないため、今回の入力は控えていません").arg(remembered)}));
    EXPECT_TRUE(files().contains(documentName(9)));
}

} // namespace
