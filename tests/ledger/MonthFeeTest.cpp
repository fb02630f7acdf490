// 診療情報提供料 once a month for a patient and a destination: which rows
// count, and what the save says of a second letter.

#include "ledger/LedgerSave.h"
#include "saved/SaveCommands.h"
#include "ledger/MonthFee.h"
#include "support/ReferralTestData.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mirelo;
using namespace mirelo::test;

namespace {

// A row with one paper save, at 9:00 on the given day of June 2024. The letter date is separate
// from it, so a case can set the month of the letter against the month of the save.
LedgerRow row(const char *file, const QString &patient, const QString &hospital, const QString &letterDate, int day,
              const QString &code = {})
{
    LedgerRow r{QString::fromLatin1(file), {}, false};
    r.entry.patientNumber = patient;
    r.entry.hospital = hospital;
    r.entry.letterDate = letterDate;
    r.entry.hospitalCode = code;
    r.entry.saves = {LedgerSave{QDateTime(QDate(2024, 6, day), QTime(9, 0)), std::nullopt}};
    return r;
}

TEST(MonthFee, TheFirstLetterOfAPatientDestinationAndMonthCounts)
{
    const QString midori = QStringLiteral("市立みどり中央病院");
    const QString sakura = QStringLiteral("県立さくら医療センター");
    // Ties hospital names to codes, so a row that has just a name can be found to be the same
    // destination as a row that has a code.
    const QList<QByteArray> codes = referralClinic().hospitalCodes;
    // The flags stand in the order of the rows, not of the saves. In the first case b is listed
    // first but was saved on the 20th, a on the 3rd, so the result is false, true. In the second,
    // b was saved on 30 June but is dated 1 July, so it counts for July. "6月3日" has no year and is
    // no date; its save puts it in June, and the letter of 28 June is then the second.
    struct Case {
        const char *name;
        QList<LedgerRow> rows;
        QList<bool> counts;
    } cases[] = {
        {"same patient, destination and month: the first saved counts",
         {row("b", "1001", midori, "2024年6月20日", 20), row("a", "1001", midori, "2024年6月3日", 3)},
         {false, true}},
        {"another month of the letter date",
         {row("a", "1001", midori, "2024年6月3日", 3), row("b", "1001", midori, "2024年7月1日", 30)},
         {true, true}},
        {"another destination",
         {row("a", "1001", midori, "2024年6月3日", 3), row("b", "1001", sakura, "2024年6月4日", 4)},
         {true, true}},
        {"another patient",
         {row("a", "1001", midori, "2024年6月3日", 3), row("b", "1002", midori, "2024年6月3日", 3)},
         {true, true}},
        {"the hospital's name with blanks at its ends is the same hospital",
         {row("a", "1001", midori, "2024年6月3日", 3), row("b", "1001", u'　' + midori + u' ', "2024年6月5日", 5)},
         {true, false}},
        {"the code the row holds stands over the name",
         {row("a", "1001", midori, "2024年6月3日", 3),
          row("b", "1001", QStringLiteral("みどり病院"), "2024年6月5日", 5, QStringLiteral("1319876543"))},
         {true, false}},
        {"a letter date that is no date: the month of the first save",
         {row("a", "1001", midori, "6月3日", 3), row("b", "1001", midori, "2024年6月28日", 28)},
         {true, false}},
        {"letters that name no destination count each",
         {row("a", "1001", QString(), "2024年6月3日", 3), row("b", "1001", QString(), "2024年6月3日", 4)},
         {true, true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(countsForFee(c.rows, codes), c.counts);
    }
}

// The save's message, with real saves: departments of one hospital are one
// destination, a correction is no second letter.
TEST(MonthFee, TheSaveSaysSoOfASecondLetterAndSavesIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid() && QDir(dir.path()).mkpath(QStringLiteral("work")));
    Clinic clinic = referralClinic();
    clinic.workFolder = QFile::encodeName(dir.filePath(QStringLiteral("work/")));
    const QDate today = QDate::currentDate();
    // The day serves both as the run's today and, at 9:00, as the time of the save, so letters of
    // several days can be saved in one run. The letters are saved on paper.
    auto save = [&](const Letter &letter, const QDate &day, TodaysLetter todays = TodaysLetter::Replace,
                    const OpenedLetter &opened = {}) {
        const RunContext state{day, clinic.workFolder, QString()};
        return saveWithLedger(letter, state, todays, clinic, {false, {}}, QDateTime(day, QTime(9, 0)), opened);
    };
    // The letter comes in by value, so the caller's stays as it was. The date has no leading
    // zeros, such as 2024年6月1日.
    auto dated = [](Letter letter, const QDate &day) {
        letter.letterDate = sj(QStringLiteral("%1年%2月%3日").arg(day.year()).arg(day.month()).arg(day.day()));
        return letter;
    };
    // Starting from the first of the month keeps the next day in the same month, whatever day the
    // test is run on.
    const QDate first(today.year(), today.month(), 1);
    const Letter letter = dated(referralLetter(), first);

    ASSERT_EQ(save(letter, first), Result<QStringList>(QStringList{}));
    // A correction of the same letter, reopened from the name it was saved as.
    const QString saved =
        clinic.workFolder + QStringLiteral("mirelo/1001-%1%2.mrl").arg(first.month()).arg(first.day());
    OpenedLetter opened;
    // What is opened here goes into the next save, which is thereby a correction of that letter
    // and not a second one.
    ASSERT_TRUE(openSavedLetter(saved, first, &opened));
    ASSERT_EQ(save(letter, first, TodaysLetter::Replace, opened), Result<QStringList>(QStringList{}));
    // Another department of the same hospital, later in the month.
    Letter again = letter;
    again.department = sj(u"腎臓内科");
    const QDate later = first.addDays(1);
    const Result<QStringList> second = save(dated(again, later), later);
    // The save succeeds although it has something to say: the message informs and does not stop
    // the letter.
    ASSERT_TRUE(second.ok());
    ASSERT_EQ(second->size(), 1);
    EXPECT_TRUE((*second)[0].contains(
        QStringLiteral("市立みどり中央病院あての紹介状は、%1月にすでに保存されています").arg(first.month())))
        << (*second)[0].toStdString();
    // Another destination, and another patient, the same month.
    Letter other = dated(referralLetter(), later);
    other.referralHospital = sj(u"県立さくら医療センター");
    // Keep, because patient 1001 already has a letter saved on this day, the one to the other
    // department, and Replace is meant for that letter's place.
    EXPECT_EQ(save(other, later, TodaysLetter::Keep), Result<QStringList>(QStringList{}));
    Letter otherPatient = dated(referralLetter(), later);
    otherPatient.patientNumber = "1002";
    EXPECT_EQ(save(otherPatient, later), Result<QStringList>(QStringList{}));
    // The next month.
    const QDate next = first.addMonths(1);
    EXPECT_EQ(save(dated(referralLetter(), next), next), Result<QStringList>(QStringList{}));
}

} // namespace
