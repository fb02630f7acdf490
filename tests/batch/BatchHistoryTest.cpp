// mirelo-batch over a patient's earlier letters: --letters lists them as the
// window's dialog 履歴 does, --reuse does what 今日の紹介状に使う does.

#include "support/BatchRunner.h"
#include "support/TestSupport.h"
#include "letter/TextCodec.h"
#include "saved/SavedLetter.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mirelo;
using namespace mirelo::test;

namespace {

// Gives each test its own temporary copy of the demo clinic and runs mirelo-batch inside it, so
// the "work/..." paths in arguments and output are relative to that copy. The folder goes away
// with the fixture.
class BatchHistory : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp() keeps the test's body from running on a half-made clinic.
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(copyDemoClinic(dir.path()));
        // earlierLetter() writes into this folder before any run has had a save to make it.
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("work/mirelo")));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("work/densi")));
    }
    BatchRun run(const QStringList &args) { return runBatch({.arguments = args, .workingDirectory = dir.path()}); }
    QString saved(const QString &name) const { return QStringLiteral("work/mirelo/") + name; }

    // An earlier letter of 1001 to the hospital, with its text and remarks.
    void earlierLetter(const QString &name, const char *hospital, const char *date)
    {
        Letter l;
        l.patientNumber = "1001";
        // Differs from the name in the patient's export, so a reuse that wrongly took over the
        // name would show.
        l.patientName = sj("前の　氏名");
        l.letterDate = sj(date);
        l.referralHospital = sj(hospital);
        l.department = sj("循環器内科");
        l.referralDoctor = sj("院長先生");
        l.purpose = sj("御加療お願い致します");
        // 髙 is in CP932 but not in JIS X 0208, so the text also tests that such a character
        // survives saving and reading.
        l.letterBody = {sj("いつもお世話になっております。"), sj("髙橋先生に")};
        l.remarks = {sj("前回の備考")};
        ASSERT_TRUE(writeFile(dir.filePath(saved(name)), writeSavedLetter(l)));
    }

    QTemporaryDir dir;
};

// The names carry month and day without leading zeros: 35 is March 5 and 1010 is October 10. The
// list must follow the letters' dates, newest first.
TEST_F(BatchHistory, LettersListThePatientsOwnNewestFirst)
{
    earlierLetter(QStringLiteral("1001-1010.mrl"), "県立さくら医療センター", "2009年10月10日");
    earlierLetter(QStringLiteral("1001-35.mrl"), "市立みどり中央病院", "2010年3月5日");
    // Patient 10012 shares the beginning "1001", so a search by that beginning alone would list
    // this letter too.
    earlierLetter(QStringLiteral("10012-35.mrl"), "他の患者の病院", "2010年3月5日");
    // The content is no letter, so the date in the expected row can only come from the 20091101 in
    // the name.
    ASSERT_TRUE(writeFile(dir.filePath(saved(QStringLiteral("1001-111.20091101.mrl"))), "1001\r\n"));
    // Each row has six fields parted by tabs. The unreadable letter keeps all six: its message
    // stands in the hospital's field, with department and purpose empty.
    const QString expected = QStringLiteral(
        "work/mirelo/1001-35.mrl\t2010年3月5日\t市立みどり中央病院\t循環器内科\t御加療お願い致します\tno\n"
        "work/mirelo/1001-111.20091101.mrl\t2009年11月1日\t読めない紹介状です（紹介状の形になっていません）\t\t\tno\n"
        "work/mirelo/1001-1010.mrl\t2009年10月10日\t県立さくら医療センター\t循環器内科\t御加療お願い致します\tno\n");

    // Of --patient N without a SOURCE (typed full-width as into ファイル名),
    // and of the SOURCE's patient.
    for (const QStringList &args : {QStringList{"--letters", "--patient", QStringLiteral("１００１")},
                                    QStringList{"--today", "2010-03-06", "--number", "1001", "--letters"}}) {
        const BatchRun r = run(args);
        EXPECT_EQ(r.exitCode, 0) << r.err.constData();
        EXPECT_EQ(QString::fromUtf8(r.out), expected) << args.join(u' ').toStdString();
    }

    // A letter made from an earlier one and saved in the same run comes
    // first, with its electronic referral. It is a new letter, and the
    // patient's second to that hospital in March, which the save tells.
    const BatchRun r =
        run({"--today", "2010-03-07", "--number", "1001", "--reuse", saved(QStringLiteral("1001-35.mrl")),
             "--insurance", "06139999:1:2:", "--kana", QStringLiteral("ミホン ハナコ"), "--save", "--letters"});
    // The letter is saved and listed, yet the status is 1, because the note about the second
    // letter of the month goes to the error output.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              errLines({QStringLiteral("見本　太郎さんの市立みどり中央病院あての紹介状は、3月にすでに保存されています"
                                       "（1001-35.mrl、2010年3月5日）。診療情報提供料は同じ紹介先に月1回です。"
                                       "紹介状は保存しました")}));
    // The size is asserted before the fields are read, as first[5] would be out of range in a
    // shorter row.
    const QStringList first = QString::fromUtf8(r.out).split(u'\n').value(0).split(u'\t');
    ASSERT_EQ(first.size(), 6) << r.out.constData();
    EXPECT_EQ(first[0], QStringLiteral("work/mirelo/1001-37.mrl"));
    EXPECT_EQ(first[1], QStringLiteral("2010年3月7日"));
    EXPECT_EQ(first[2], QStringLiteral("市立みどり中央病院"));
    EXPECT_EQ(first[5], QStringLiteral("yes"));

    // A patient without letters gives no output at all, not even a heading.
    EXPECT_EQ(run({"--letters", "--patient", "1002"}).out, QByteArray());
}

// Runs the same import with and without --reuse and compares the two. The fields of the text must
// come from the earlier letter, those of the patient, the clinic and the day from the plain run.
TEST_F(BatchHistory, ReuseTakesTheEarlierLettersTextTodaysPatientStays)
{
    earlierLetter(QStringLiteral("1001-1010.mrl"), "県立さくら医療センター", "2009年10月10日");
    // The second run imports the same export again, so a run with --json must leave it in its
    // place.
    const BatchRun today = run({"--today", "2010-03-05", "--import", "work/1/1001", "--json"});
    ASSERT_EQ(today.exitCode, 0) << today.err.constData();
    const BatchRun r = run({"--today", "2010-03-05", "--import", "work/1/1001", "--reuse",
                            saved(QStringLiteral("1001-1010.mrl")), "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    const QJsonObject before = QJsonDocument::fromJson(today.out).object();
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(o["ReferralHospital"].toString(), QStringLiteral("県立さくら医療センター"));
    EXPECT_EQ(o["Department"].toString(), QStringLiteral("循環器内科"));
    EXPECT_EQ(o["ReferralDoctor"].toString(), QStringLiteral("院長先生"));
    EXPECT_EQ(o["Purpose"].toString(), QStringLiteral("御加療お願い致します"));
    EXPECT_EQ(o["LetterBody"].toArray(),
              QJsonArray({QStringLiteral("いつもお世話になっております。"), QStringLiteral("髙橋先生に")}));
    EXPECT_EQ(o["Remarks"].toArray(), QJsonArray({QStringLiteral("前回の備考")}));
    for (const char *stays : {"PatientNumber", "PatientName", "Age", "BirthDate", "LetterDate", "Diseases",
                              "Prescriptions", "ClinicName", "PhysicianName", "ClinicAddress"})
        EXPECT_EQ(o[QLatin1String(stays)], before[QLatin1String(stays)]) << stays;
    // The comparison above would also hold if the date were absent from both runs, so its value is
    // checked too.
    EXPECT_EQ(o["LetterDate"].toString(), QStringLiteral("2010年3月5日"));
}

// A letter made from an earlier one is a new letter, also when the SOURCE
// was a saved letter: it continues neither.
TEST_F(BatchHistory, AReusedLetterIsANewLetter)
{
    earlierLetter(QStringLiteral("1001-1010.mrl"), "県立さくら医療センター", "2009年10月10日");
    // Reads the letter's id from the JSON file beside the saved letter. A missing key gives an
    // empty string, so the ids are checked for being non-empty as well as different.
    auto letterId = [this](const QString &name) {
        const QJsonObject side = QJsonDocument::fromJson(readFile(dir.filePath(saved(name)))).object();
        return side.value("letter").toObject().value("id").toString();
    };
    // The demo clinic's densipath= asks for data these runs do not give: the
    // letter is saved without its document.
    run({"--today", "2010-03-05", "--number", "1001", "--save"});
    const QString todays = letterId(QStringLiteral("1001-35.json"));
    ASSERT_FALSE(todays.isEmpty());
    // Same patient and same day, so this save goes to 1001-35.mrl again and replaces the letter
    // opened here.
    const BatchRun r = run({"--today", "2010-03-05", "--open", saved(QStringLiteral("1001-35.mrl")), "--reuse",
                            saved(QStringLiteral("1001-1010.mrl")), "--save"});
    // Shows that the second save took place with the reused text. Without it, the id below could
    // still be the first save's.
    ASSERT_TRUE(readFile(dir.filePath(saved(QStringLiteral("1001-35.mrl")))).contains(sj("県立さくら医療センター")))
        << r.err.constData();
    const QString reused = letterId(QStringLiteral("1001-35.json"));
    EXPECT_FALSE(reused.isEmpty());
    EXPECT_NE(reused, todays);
    EXPECT_NE(reused, letterId(QStringLiteral("1001-1010.json")));
}

// The reuse fails after a valid import was asked for, so the test shows that the error stops the
// save and does not merely drop the reuse.
TEST_F(BatchHistory, AnUnreadableReuseSavesNothing)
{
    const BatchRun r = run({"--today", "2010-03-05", "--import", "work/1/1001", "--reuse",
                            saved(QStringLiteral("1001-11.mrl")), "--save"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, errLines({QStringLiteral("ファイル不明です（ファイルがありません）")}));
    // Neither a letter nor a file beside it may be left behind.
    EXPECT_TRUE(QDir(dir.filePath("work/mirelo")).entryList(QDir::Files).isEmpty());
    // The export must still be there, so the import can be done again.
    EXPECT_TRUE(QFile::exists(dir.filePath("work/1/1001")));
}

TEST_F(BatchHistory, LettersNeedAPatient)
{
    // The three cases are --letters with no patient to list, --patient without --letters, and
    // --reuse without its file. All are errors in the arguments and give 2, apart from the 1 of a
    // run that met a problem.
    for (const QStringList &args :
         {QStringList{"--letters"}, QStringList{"--patient", "1001"}, QStringList{"--reuse"}}) {
        const BatchRun r = run(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(u' ').toStdString();
    }
}

} // namespace
