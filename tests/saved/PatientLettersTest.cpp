/*
 * Checks two helpers behind reusing an old letter: reading a saved file's name back into its
 * parts, and laying an earlier letter over today's. parseSavedLetterName gets a file name and a
 * patient number and gives a SavedLetterName or nothing. reuseLetter gets today's letter and the
 * earlier one and returns the mix. Both are called on values in memory, so no file is touched.
 */
#include "saved/PatientLetters.h"

#include "SavedTestSupport.h"
#include "saved/ReuseLetter.h"
#include "saved/SavedLetter.h"

#include <gtest/gtest.h>

using namespace mirelo;
using namespace mirelo::test;

namespace {

// The name must be the given number, "-", the month and day run together and ".mrl", with an
// optional date between for a letter moved aside. A counter such as "-2" after that date is
// accepted but not kept, so both 111.20261101 names give the same value. "-1" is refused, as is
// 1331, which splits into no month and day.
TEST(SavedLetterNames, AreParsedWholeForTheirNumber)
{
    const struct {
        const char *file;
        const char *number;
        std::optional<SavedLetterName> name;
    } cases[] = {
        {"1001-35.mrl", "1001", SavedLetterName{35, {}}},
        {"1001-1231.mrl", "1001", SavedLetterName{1231, {}}},
        {"1001-229.mrl", "1001", SavedLetterName{229, {}}},
        {"1001-111.20261101.mrl", "1001", SavedLetterName{111, QDate(2026, 11, 1)}},
        {"1001-111.20261101-2.mrl", "1001", SavedLetterName{111, QDate(2026, 11, 1)}},
        // Another patient whose number begins with this one.
        {"10012-35.mrl", "1001", std::nullopt},
        {"1001-35.mrl", "10012", std::nullopt},
        // A number holding "-" itself: A-100's letters are not A's.
        {"A-100-35.mrl", "A", std::nullopt},
        {"A-100-35.mrl", "A-100", SavedLetterName{35, {}}},
        {"A-35.mrl", "A-100", std::nullopt},
        // Names the save never gives.
        {"1001-35.txt", "1001", std::nullopt},
        {"1001-35.mrl.bak", "1001", std::nullopt},
        {"1001-1331.mrl", "1001", std::nullopt},
        {"1001-05.mrl", "1001", std::nullopt},
        {"1001-3.mrl", "1001", std::nullopt},
        {"1001-35.2026113.mrl", "1001", std::nullopt},
        {"1001-35.20261301.mrl", "1001", std::nullopt},
        {"1001-35.20261101-1.mrl", "1001", std::nullopt},
        {"1001-.mrl", "1001", std::nullopt},
        {"1001-35.mrl", "", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseSavedLetterName(QString::fromUtf8(c.file), QString::fromUtf8(c.number)), c.name) << c.file;
}

TEST(ReuseLetter, DestinationAndTextComeThePatientAndTheDateStay)
{
    Letter today = fullLetter();
    today.letterDate = sj("2010年3月5日");
    today.diseases = {entry(sj("今日の病名"))};
    // Differs from today's letter in the patient, the date and the clinic too, so a field copied
    // by mistake shows up.
    Letter earlier;
    earlier.patientNumber = "9999";
    earlier.patientName = sj("別の　名前");
    earlier.age = sj("99歳");
    earlier.birthDate = sj("明治1年1月1日");
    earlier.letterDate = sj("2009年1月1日");
    earlier.referralHospital = sj("前の病院");
    earlier.department = sj("皮膚科");
    earlier.referralDoctor = sj("院長先生");
    earlier.purpose = sj("御加療お願い致します");
    earlier.diseases = {entry(sj("前の病名"))};
    earlier.prescriptions = {entry(sj("前の処方"))};
    earlier.letterBody = {sj("前の文面"), {}, sj("二段落目")};
    earlier.remarks = {sj("前の備考")};
    earlier.clinicAddress = {sj("前の所在地")};
    earlier.clinicName = sj("前の医院");
    earlier.physicianName = sj("前の医師");

    // Starts from today's letter, so the fields not overwritten below, among them the diseases,
    // prescriptions and clinic, are expected to stay today's.
    Letter expected = today;
    expected.referralHospital = earlier.referralHospital;
    expected.department = earlier.department;
    expected.referralDoctor = earlier.referralDoctor;
    expected.purpose = earlier.purpose;
    expected.letterBody = earlier.letterBody;
    expected.remarks = earlier.remarks;
    EXPECT_EQ(reuseLetter(today, earlier), expected);
    // An earlier letter with empty fields empties them: it is used as it was.
    EXPECT_EQ(reuseLetter(today, Letter{}).letterBody, QList<QByteArray>{});
}

} // namespace
