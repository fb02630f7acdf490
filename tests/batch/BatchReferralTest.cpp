// mirelo-batch and the electronic referral: --fhir refused with a line per
// problem and no file, or written whole; --insurance, --kana and
// --destination-code over what the export's lines, the remembered input and
// byouincode= give; --save with densipath= saving the letter, then its
// document. On the demo clinic, whose settings name its codes, densipath=
// and the export lines that hold kana and insurance.

#include "ereferral/ReferralProblem.h"
#include "saved/SavedLetter.h"
#include "support/BatchRunner.h"
#include "support/ReferralDocuments.h"
#include "support/ReferralJson.h"
#include "support/ReferralTestData.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mirelo;
using namespace mirelo::test;
using K = ReferralProblemKind;

namespace {

const QString Insurance = QStringLiteral("--insurance");
const QString Kana = QStringLiteral("--kana");
const QString Code = QStringLiteral("--destination-code");

class BatchReferral : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(copyDemoClinic(dir.path()));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("work/densi")));
    }
    // The letter saved as `name`, changed by `change`.
    QString savedLetter(const std::function<void(Letter &)> &change = {}, const QString &name = "letter.mrl")
    {
        // A letter to the demo clinic's first hospital, saved, as 保存から opens it
        // (an import empties 紹介先, which the batch has no option for).
        Letter letter = referralLetter();
        if (change)
            change(letter);
        EXPECT_TRUE(writeFile(dir.filePath(name), writeSavedLetter(letter)));
        return dir.filePath(name);
    }
    BatchRun run(const QStringList &args)
    {
        return runBatch({.arguments = QStringList{"--today", "2024-06-03"} + args, .workingDirectory = dir.path()});
    }
    QStringList densi() const { return QDir(dir.filePath("work/densi")).entryList(QDir::Files | QDir::Hidden); }
    QStringList hiddenFilesIn(const QString &folder) const
    {
        return QDir(dir.filePath(folder)).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
    }

    QTemporaryDir dir;
};

QStringList refusal(const QList<ReferralProblem> &problems)
{
    return refusalMessage(problems).split(u'\n');
}

const QStringList validData = {Insurance, QStringLiteral("06130012:１２３:４５６７:01"), Kana,
                               QStringLiteral("ミホン タロウ")};

// Each refusal: the heading and a line per problem, exit 1, no file, not
// even a temporary one.
TEST_F(BatchReferral, FhirRefusals)
{
    struct Case {
        const char *name;
        std::function<void(Letter &)> change;
        QStringList data;
        QList<ReferralProblem> problems;
    } cases[] = {
        {"no insurance", {}, {}, {referralProblem(K::InsuranceMissing)}},
        {"insurance malformed",
         {},
         {Insurance, QStringLiteral("0613:1:2:3")},
         {referralProblem(K::InsuranceMalformed, QStringLiteral("0613:1:2:3"))}},
        {"kana malformed",
         {},
         validData + QStringList{Kana, QStringLiteral("ミホンタロウ")},
         {referralProblem(K::KanaMalformed, QStringLiteral("ミホンタロウ"))}},
        {"destination code malformed",
         {},
         validData + QStringList{Code, QStringLiteral("123")},
         {referralProblem(K::DestinationCodeMalformed, QStringLiteral("123"))}},
        {"hospital without a code",
         [](Letter &l) { l.referralHospital = sj(u"北部病院"); },
         validData,
         {referralProblem(K::DestinationCodeMissing, QStringLiteral("北部病院"))}},
        {"name without a blank",
         [](Letter &l) { l.patientName = sj(u"見本太郎"); },
         validData,
         {referralProblem(K::PatientNameNotSplit, QStringLiteral("見本太郎"))}},
        {"address the rule cannot split",
         [](Letter &l) { l.address = sj(u"見本市中央区二番町4-5"); },
         validData,
         {referralProblem(K::AddressWithoutPrefecture, QStringLiteral("見本市中央区二番町4-5"))}},
        {"birth date without era",
         [](Letter &l) { l.birthDate = sj(u"38年7月15日"); },
         validData,
         {referralProblem(K::BirthDateWithoutEra, QStringLiteral("38年7月15日"))}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const BatchRun r = run(QStringList{"--open", savedLetter(c.change), "--fhir", "out.json"} + c.data);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, errLines(refusal(c.problems))) << r.err.constData();
        EXPECT_FALSE(QFile::exists(dir.filePath("out.json")));
        EXPECT_EQ(hiddenFilesIn("."), QStringList());
    }

    // An import empties 紹介先; the export's lines give the rest.
    const BatchRun imported = run({"--import", "work/1/1001", "--fhir", "out.json"});
    EXPECT_EQ(imported.exitCode, 1);
    EXPECT_EQ(imported.err, errLines(refusal({referralProblem(K::DestinationMissing)}))) << imported.err.constData();
}

TEST_F(BatchReferral, FhirDocuments)
{
    struct Case {
        const char *name;
        std::function<void(Letter &)> change;
        QStringList data;
        QString output;
    } cases[] = {
        {"options", {}, validData, QStringLiteral("out.json")},
        {"no kana, six-digit insurer", {}, {Insurance, QStringLiteral("138057::105:")}, QStringLiteral("out.json")},
        {"destination code given", [](Letter &l) { l.referralHospital = sj(u"北部病院"); },
         validData + QStringList{Code, QStringLiteral("1311111119")}, QStringLiteral("out.json")},
        {"standard output", {}, validData, QStringLiteral("-")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(dir.filePath("out.json"));
        const BatchRun r = run(QStringList{"--open", savedLetter(c.change), "--fhir", c.output} + c.data);
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        const QByteArray json = c.output == u"-" ? r.out : readFile(dir.filePath(c.output));
        EXPECT_EQ(QJsonDocument::fromJson(json).object()[QStringLiteral("resourceType")].toString(),
                  QStringLiteral("Bundle"));
#ifdef Q_OS_UNIX
        // It holds an insurance number: for its user alone.
        if (c.output != u"-") {
            EXPECT_EQ(QFileInfo(dir.filePath(c.output)).permissions() & QFileDevice::Permissions(0x0777),
                      QFileDevice::Permissions(0x0600));
        }
#endif
        ASSERT_TRUE(writeFile(referralDocumentsFolder(QStringLiteral("batch")) + u'/' + QString::fromLatin1(c.name)
                                  + QStringLiteral(".json"),
                              json));
        EXPECT_EQ(hiddenFilesIn("."), QStringList());
    }
    EXPECT_EQ(run({"--fhir"}).exitCode, 2);
    EXPECT_EQ(run({"--insurance"}).exitCode, 2);
}

// --fhir puts the page inside the document as 全て印刷 prints it, unless
// densipdf=0 leaves it out; a page without room for every row says so in
// section 220, while the sections hold every row.
TEST_F(BatchReferral, FhirFollowsDensipdf)
{
    auto sectionCodes = [](const QJsonObject &bundle) {
        QStringList codes;
        for (const QJsonObject &section : referralSections(bundle))
            codes += section[QStringLiteral("code")][QStringLiteral("coding")][0][QStringLiteral("code")].toString();
        return codes;
    };
    BatchRun r = run(QStringList{"--open", savedLetter(), "--fhir", "-"} + validData);
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    QJsonObject bundle = QJsonDocument::fromJson(r.out).object();
    EXPECT_TRUE(sectionCodes(bundle).contains(QStringLiteral("230")));
    const QJsonObject page = referralResource(bundle, QStringLiteral("DocumentReference"));
    const QJsonObject attachment = page[u"content"][0][u"attachment"].toObject();
    EXPECT_EQ(attachment[u"contentType"].toString(), QStringLiteral("application/pdf"));
    EXPECT_TRUE(QByteArray::fromBase64(attachment[u"data"].toString().toLatin1()).startsWith("%PDF-"));
    EXPECT_FALSE(divLines(referralSection(bundle, QStringLiteral("220"))[u"text"][u"div"].toString())
                     .join(u'\n')
                     .contains(QStringLiteral("入りきっていません")));
    ASSERT_TRUE(writeFile(referralDocumentsFolder(QStringLiteral("batch")) + QStringLiteral("/page.json"), r.out));

    r = run(QStringList{"--open", savedLetter([](Letter &l) {
                            for (int i = 0; i < 30; ++i)
                                l.letterBody += sj(u"経過の記載") + QByteArray::number(i);
                        }),
                        "--fhir", "-"}
            + validData);
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    bundle = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(divLines(referralSection(bundle, QStringLiteral("360"))[u"text"][u"div"].toString()).size(), 33);
    EXPECT_TRUE(divLines(referralSection(bundle, QStringLiteral("220"))[u"text"][u"div"].toString())
                    .contains(QStringLiteral("紹介文面：9行")))
        << r.out.constData();
    ASSERT_TRUE(
        writeFile(referralDocumentsFolder(QStringLiteral("batch")) + QStringLiteral("/page-too-long.json"), r.out));

    QFile settings(dir.filePath("mirelo.ini"));
    ASSERT_TRUE(settings.open(QIODevice::Append));
    settings.write("densipdf=0\n");
    settings.close();
    r = run(QStringList{"--open", savedLetter(), "--fhir", "-"} + validData);
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    bundle = QJsonDocument::fromJson(r.out).object();
    EXPECT_FALSE(sectionCodes(bundle).contains(QStringLiteral("230")));
    EXPECT_TRUE(referralResource(bundle, QStringLiteral("DocumentReference")).isEmpty());
}

// --save with densipath=: the letter, then its document; what the options
// gave is remembered and offered to a later run that does not give it.
TEST_F(BatchReferral, SaveWritesTheDocumentAndRemembers)
{
    const QString letter = savedLetter();
    BatchRun r = run(QStringList{"--open", letter, "--save"} + validData);
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_TRUE(QFile::exists(dir.filePath("work/mirelo/1001-63.mrl")));
    ASSERT_EQ(densi().size(), 1);
    EXPECT_TRUE(densi().first().startsWith(QStringLiteral("1001-20240603-")));
    EXPECT_TRUE(keepReferralDocument(QStringLiteral("batch"), dir.filePath("work/densi/" + densi().first()),
                                     QStringLiteral("saved")));

    // The insurance identifier and kana were remembered for the patient.
    r = run({"--open", letter, "--fhir", "-"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_TRUE(QString::fromUtf8(r.out).contains(QStringLiteral("06130012:１２３:４５６７:01")));
    EXPECT_TRUE(QString::fromUtf8(r.out).contains(QStringLiteral("ミホン")));
}

// The document is refused or cannot be written: the letter is saved, the
// messages say why, the exit status is 1.
TEST_F(BatchReferral, SaveKeepsTheLetterWhenTheDocumentFails)
{
    ASSERT_TRUE(QFile::copy(dir.filePath("work/1/1001"), dir.filePath("handover")));
    BatchRun r = run({"--import", "handover", "--save"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, errLines(refusal({referralProblem(K::DestinationMissing)}))) << r.err.constData();
    EXPECT_TRUE(QFile::exists(dir.filePath("work/mirelo/1001-63.mrl")));
    EXPECT_FALSE(QFile::exists(dir.filePath("handover")));
    EXPECT_EQ(densi(), QStringList());

    ASSERT_TRUE(QDir(dir.filePath("work/densi")).removeRecursively());
    r = run(QStringList{"--open", savedLetter(), "--save"} + validData);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, errLines({QStringLiteral("電子紹介状のフォルダ「work/densi/」がありません")}));
    EXPECT_FALSE(QDir(dir.filePath("work/densi")).exists()) << "the save never makes densipath=";
}

} // namespace
