// The rows the saves make in the letters' side files, the index the ledger
// is read from, and the reply.

#include "ledger/LedgerFilter.h"
#include "ledger/LedgerIndex.h"
#include "ledger/LedgerSave.h"
#include "saved/SaveCommands.h"
#include "saved/LetterSide.h"
#include "support/ReferralTestData.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mirelo;
using namespace mirelo::test;

namespace {

// Each test gets a clinic of its own in a temporary folder. save() writes letters and their side
// files below work/mirelo, and ledger() reads them back through the index. The minute given to
// save() sets the time of the save, so the order of the rows depends on the test and not on the
// clock.
class LedgerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("work")));
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("densi")));
        m_clinic = referralClinic();
        m_clinic.workFolder = QFile::encodeName(path("work/"));
        // The context takes its work folder from the clinic, so this has to follow the line that
        // sets it.
        m_state = {m_today, m_clinic.workFolder, QString()};
    }

    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    QString saveFolder() const { return path(QStringLiteral("work/mirelo")); }
    // Month and day are written without leading zeros: on 3 June the name is 1001-63.mrl. The
    // number is that of referralLetter's patient, so a letter for another patient is not found
    // under this name.
    QString todaysName() const { return QStringLiteral("1001-%1%2.mrl").arg(m_today.month()).arg(m_today.day()); }
    QString todays() const { return saveFolder() + u'/' + todaysName(); }
    // The minute has to be from 0 to 59, or the QTime is invalid.
    QDateTime at(int minute) const { return QDateTime(m_today, QTime(10, minute)); }

    // The defaults are a paper letter that replaces today's and continues no opened one. A test of
    // corrections passes reopened() as the last argument.
    Result<QStringList> save(const Letter &letter, int minute, TodaysLetter todays = TodaysLetter::Replace,
                             bool electronic = false, const OpenedLetter &opened = {})
    {
        return saveWithLedger(letter, m_state, todays, m_clinic, {electronic, referralInput()}, at(minute), opened);
    }
    // Today's letter as 保存から opens it: the save that follows continues it.
    OpenedLetter reopened() const
    {
        OpenedLetter opened;
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method has one to
        // return.
        EXPECT_TRUE(openSavedLetter(todays(), m_state.today, &opened));
        return opened;
    }
    // Has to be called before an electronic save whose document the test looks for in densi.
    void withDocuments() { m_clinic.referralFolder = QFile::encodeName(path("densi")); }
    // Reads from the disk at each call, and may change it: an index that is missing or does not
    // fit is written anew. A second call straight after the first therefore has no notes.
    Ledger ledger() const { return readLedger(saveFolder()); }
    QStringList files(const Ledger &l) const
    {
        QStringList names;
        for (const LedgerRow &row : l.rows)
            names << row.file;
        return names;
    }

    QTemporaryDir m_dir;
    // Taken once for each test, so the file names, the save times and the run context agree even
    // if midnight passes during the test.
    const QDate m_today = QDate::currentDate();
    Clinic m_clinic;
    RunContext m_state;
};

TEST_F(LedgerTest, ANewLetterOnPaperIsARowOfItsOwn)
{
    ASSERT_TRUE(save(referralLetter(), 1).ok());
    const Ledger l = ledger();
    // The size is asserted before rows[0] is used; going on with an empty list would read past its
    // end.
    ASSERT_EQ(l.rows.size(), 1);
    const LedgerRow &row = l.rows[0];
    EXPECT_EQ(row.file, todaysName());
    EXPECT_FALSE(row.fromLetter);
    // The values follow the order of LedgerEntry's members. The last two are a single save at
    // 10:01 without a document, and no reply.
    const LedgerEntry expected{QStringLiteral("1001"),
                               QStringLiteral("見本　太郎"),
                               QStringLiteral("2024年6月3日"),
                               QStringLiteral("市立みどり中央病院"),
                               QStringLiteral("循環器内科"),
                               QStringLiteral("主治医先生"),
                               QStringLiteral("御高診お願い致します"),
                               QStringLiteral("1319876543"),
                               {LedgerSave{at(1), std::nullopt}},
                               std::nullopt};
    EXPECT_EQ(row.entry, expected);
    // The row is the side file's: nothing of it lives only in the index.
    const Result<QJsonObject> side = readLetterSide(todays());
    ASSERT_TRUE(side);
    EXPECT_EQ(ledgerEntryOfJson(side->value(QStringLiteral("ledger")).toObject()), expected);
}

// Three saves of one letter: electronic at 10:01, electronic with another department at 10:02, on
// paper at 10:03, with a reply recorded after the first. They must end as one row with the newest
// department, three saves in order and the reply untouched.
TEST_F(LedgerTest, ACorrectionKeepsItsRowItsHistoryAndItsReply)
{
    withDocuments();
    ASSERT_TRUE(save(referralLetter(), 1, TodaysLetter::Replace, true).ok());
    ASSERT_TRUE(recordReply(todays(), {m_today, QStringLiteral("入院されました")}));
    Letter corrected = referralLetter();
    corrected.department = sj(u"腎臓内科");
    ASSERT_TRUE(save(corrected, 2, TodaysLetter::Replace, true, reopened()).ok());
    ASSERT_TRUE(save(corrected, 3, TodaysLetter::Replace, false, reopened()).ok()); // 紙の紹介状のみ保存

    const Ledger l = ledger();
    ASSERT_EQ(l.rows.size(), 1);
    const LedgerEntry &e = l.rows[0].entry;
    EXPECT_EQ(e.department, QStringLiteral("腎臓内科"));
    ASSERT_EQ(e.saves.size(), 3);
    EXPECT_EQ(e.saves[0].at, at(1));
    EXPECT_EQ(e.saves[2].at, at(3));
    // Each save's document as it was sent: the same document, its next version.
    ASSERT_TRUE(e.saves[0].document && e.saves[1].document);
    EXPECT_EQ(e.saves[0].document->version, 1);
    EXPECT_EQ(e.saves[1].document->version, 2);
    EXPECT_EQ(e.saves[1].document->id, e.saves[0].document->id);
    // The second version has a file name of its own, so it does not overwrite the document already
    // sent; the loop below finds both on the disk.
    EXPECT_NE(e.saves[0].document->fileName, e.saves[1].document->fileName);
    // Just the first two saves have a document. Taking the third into the loop would dereference
    // an empty optional.
    for (const LedgerSave &s : e.saves.first(2))
        EXPECT_TRUE(QFile::exists(path("densi/") + s.document->fileName)) << s.document->fileName.toStdString();
    EXPECT_FALSE(e.saves[2].document);
    EXPECT_EQ(e.reply, (LedgerReply{m_today, QStringLiteral("入院されました")}));
}

TEST_F(LedgerTest, AKeptLetterIsARowOfItsOwnAndTheEarlierOneKeepsItsRow)
{
    ASSERT_TRUE(save(referralLetter(), 1).ok());
    // Recorded before the second save, so the reply has to move with the earlier letter when that
    // letter gives up today's name.
    ASSERT_TRUE(recordReply(todays(), {m_today, QStringLiteral("返書あり")}));
    Letter other = referralLetter();
    other.referralHospital = sj(u"県立さくら医療センター");
    ASSERT_TRUE(save(other, 2, TodaysLetter::Keep).ok());

    const Ledger l = ledger();
    ASSERT_EQ(l.rows.size(), 2);
    // Newest first: today's name holds the new letter, the dated name the earlier one.
    EXPECT_EQ(l.rows[0].file, todaysName());
    EXPECT_EQ(l.rows[0].entry.hospital, QStringLiteral("県立さくら医療センター"));
    EXPECT_FALSE(l.rows[0].entry.reply);
    EXPECT_NE(l.rows[1].file, todaysName());
    EXPECT_EQ(l.rows[1].entry.hospital, QStringLiteral("市立みどり中央病院"));
    EXPECT_EQ(l.rows[1].entry.reply->note, QStringLiteral("返書あり"));
}

// The steps build on each other: three letters are read without an index, then read again with
// one, then a reply and a fourth letter are added, and last the index or the files beside it are
// spoilt in four ways. After each spoiling the first read has one note and the second has none.
TEST_F(LedgerTest, TheIndexIsMadeAnewWhenMissingUnreadableOrStaleAndSaysSo)
{
    ASSERT_TRUE(save(referralLetter(), 1).ok());
    Letter second = referralLetter();
    second.patientNumber = "1002";
    ASSERT_TRUE(save(second, 2).ok());
    // A letter from before the ledger: no side file, its row from its lines.
    ASSERT_TRUE(writeFile(saveFolder() + QStringLiteral("/1003-11.mrl"),
                          sj(u"1003\r\n古い　患者\r\n男\r\n\r\n\r\n県立さくら医療センター\r\n外科\r\n\r\n"
                             u"2020年1月1日\r\n御加療お願い致します\r\n")));

    const Ledger first = ledger();
    // Two saves have been made by now, and the index still counts as missing: it is this read that
    // makes it.
    ASSERT_EQ(first.notes.size(), 1);
    EXPECT_TRUE(first.notes[0].contains(QStringLiteral("索引がない"))) << first.notes[0].toStdString();
    ASSERT_EQ(first.rows.size(), 3);
    // The row is looked up by its file name, so this part does not depend on where a letter
    // without a save time is sorted.
    const auto old = std::find_if(first.rows.begin(), first.rows.end(),
                                  [](const LedgerRow &r) { return r.file == QStringLiteral("1003-11.mrl"); });
    ASSERT_NE(old, first.rows.end());
    // fromLetter marks a row read from the letter's lines. The hospital is the sixth line of the
    // file written above and the date the ninth.
    EXPECT_TRUE(old->fromLetter);
    EXPECT_EQ(old->entry.hospital, QStringLiteral("県立さくら医療センター"));
    EXPECT_EQ(old->entry.letterDate, QStringLiteral("2020年1月1日"));

    // Read again: the index as it was written, nothing to say.
    const Ledger again = ledger();
    EXPECT_EQ(again.notes, QStringList());
    EXPECT_EQ(again.rows, first.rows);

    // A save adds its row to the index: still nothing to say.
    ASSERT_TRUE(recordReply(todays(), {m_today, QStringLiteral("受領")}));
    Letter third = referralLetter();
    third.patientNumber = "1004";
    ASSERT_TRUE(save(third, 3).ok());
    const Ledger afterSaves = ledger();
    EXPECT_EQ(afterSaves.notes, QStringList());
    // Three rows and the new letter make four; the reply changed a row and added none.
    EXPECT_EQ(afterSaves.rows.size(), 4);

    // The cases run in this order on the same folder, and what one does stays for the next. The
    // second removes a letter for good, so the count falls from four to three and remains there.
    struct Case {
        const char *name;
        std::function<void()> change;
        QString note;
        int rows;
    } cases[] = {
        {"an index that is not one", [&] { ASSERT_TRUE(writeFile(ledgerIndexPath(saveFolder()), "garbage\n")); },
         QStringLiteral("索引が読めない"), 4},
        {"a letter removed by hand", [&] { ASSERT_TRUE(QFile::remove(saveFolder() + QStringLiteral("/1003-11.mrl"))); },
         QStringLiteral("合わなかった"), 3},
        {"a side file changed behind the index",
         [&] {
             // Changes the doctor in today's letter of patient 1001 without touching the index,
             // which then holds an older row than the side file.
             const Result<void> put = updateLetterSide(todays(), [](QJsonObject &side) {
                 QJsonObject ledger = side.value(QStringLiteral("ledger")).toObject();
                 ledger.insert(QStringLiteral("doctor"), QStringLiteral("佐藤先生"));
                 side.insert(QStringLiteral("ledger"), ledger);
             });
             ASSERT_TRUE(put);
         },
         QStringLiteral("合わなかった"), 3},
        {"an index cut by a killed write",
         [&] {
             // Taking 40 bytes off the end leaves an index that still begins properly. It is
             // reported as not matching the letters, unlike the garbage of the first case, which
             // is reported as unreadable.
             QByteArray bytes = readFile(ledgerIndexPath(saveFolder()));
             ASSERT_TRUE(writeFile(ledgerIndexPath(saveFolder()), bytes.chopped(40)));
         },
         QStringLiteral("合わなかった"), 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // An ASSERT that fails inside change() leaves the lambda and not this loop; the checks
        // below still run.
        c.change();
        const Ledger l = ledger();
        ASSERT_EQ(l.notes.size(), 1);
        EXPECT_TRUE(l.notes[0].contains(c.note)) << l.notes[0].toStdString();
        EXPECT_EQ(l.rows.size(), c.rows);
        // The reply lives in the side file and survives every index.
        const auto row =
            std::find_if(l.rows.begin(), l.rows.end(), [&](const LedgerRow &r) { return r.file == todaysName(); });
        ASSERT_NE(row, l.rows.end());
        EXPECT_EQ(row->entry.reply->note, QStringLiteral("受領"));
        // The read above made the index anew. Nothing to say now shows that it was also written to
        // the disk.
        EXPECT_EQ(ledger().notes, QStringList());
    }
    // The letter of patient 1004 was saved last, at 10:03, so it comes first. Its doctor shows
    // that the change made to the side file of 1001 stayed in that row.
    EXPECT_EQ(ledger().rows[0].entry.doctor, QStringLiteral("主治医先生")); // 1004, the newest
}

TEST_F(LedgerTest, AReplyIsRecordedOnlyForASavedLetter)
{
    ASSERT_TRUE(save(referralLetter(), 1).ok());
    // The reply's date may lie after today; three days ahead is taken as given.
    const Result<LedgerRow> row = recordReply(todays(), {m_today.addDays(3), QStringLiteral("手術予定")});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->entry.reply, (LedgerReply{m_today.addDays(3), QStringLiteral("手術予定")}));
    // Recording a reply adds no save, so the letter still has one.
    EXPECT_EQ(row->entry.saves.size(), 1);

    // A letter from before the ledger gets its row with the reply.
    const QString old = saveFolder() + QStringLiteral("/1009-11.mrl");
    ASSERT_TRUE(writeFile(old, "1009\r\nname\r\n"));
    // An empty note is still a reply: the entry's reply is set, with the date alone in it.
    const Result<LedgerRow> oldRow = recordReply(old, {m_today, QString()});
    ASSERT_TRUE(oldRow);
    EXPECT_EQ(oldRow->entry.patientNumber, QStringLiteral("1009"));
    EXPECT_TRUE(oldRow->entry.reply);

    ASSERT_TRUE(writeFile(saveFolder() + QStringLiteral("/notes.txt"), "1001\r\n"));
    // A letter name with no file, a folder, and a file that exists but is no .mrl: each is refused
    // with the same message.
    for (const QString &notALetter :
         {saveFolder() + QStringLiteral("/1001-99.mrl"), saveFolder(), saveFolder() + QStringLiteral("/notes.txt")}) {
        const Result<LedgerRow> refused = recordReply(notALetter, {m_today, QString()});
        ASSERT_FALSE(refused);
        EXPECT_TRUE(refused.message().contains(QStringLiteral("保存した紹介状ではありません")))
            << refused.message().toStdString();
    }
}

// Both rows are the same letter, saved on 3 June 2024, and differ in the reply alone, so a
// differing result comes from the reply.
TEST_F(LedgerTest, FiltersAndLateReplies)
{
    LedgerRow row{QStringLiteral("1001-63.mrl"), {}, false};
    row.entry.patientNumber = QStringLiteral("1001");
    row.entry.letterDate = QStringLiteral("2024年6月3日");
    row.entry.saves = {LedgerSave{QDateTime(QDate(2024, 6, 3), QTime(10, 0)), std::nullopt}};
    LedgerRow replied = row;
    replied.entry.reply = LedgerReply{QDate(2024, 6, 20), QString()};

    // The filter's values are a month, a patient number and whether to keep just the letters
    // without a reply. A date of 17 June finds a letter of 3 June, as the month decides and not
    // the day. The number has to match whole: "100" does not find 1001. An empty filter lets both
    // rows through.
    struct Case {
        LedgerFilter filter;
        bool row, replied;
    } cases[] = {
        {{}, true, true},
        {{QDate(2024, 6, 17), {}, false}, true, true},
        {{QDate(2024, 7, 1), {}, false}, false, false},
        {{{}, QStringLiteral("1001"), false}, true, true},
        {{{}, QStringLiteral("100"), false}, false, false},
        {{{}, {}, true}, true, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(matches(row, c.filter), c.row);
        EXPECT_EQ(matches(replied, c.filter), c.replied);
    }
    // Thirty days after 3 June is 3 July. On that day the reply is not yet late; on 4 July, the
    // 31st day, it is. A row with a reply is not late even in the next year.
    EXPECT_FALSE(replyOverdue(row, 30, QDate(2024, 7, 3)));
    EXPECT_TRUE(replyOverdue(row, 30, QDate(2024, 7, 4)));
    EXPECT_FALSE(replyOverdue(replied, 30, QDate(2025, 1, 1)));
    // A month is given as its first day. The form is strict: "2024-6" lacks the zero, "2024-13" is
    // no month, and an empty text gives no value rather than a default.
    EXPECT_EQ(parseMonth(QStringLiteral("2024-06")), QDate(2024, 6, 1));
    for (const char *bad : {"2024-6", "2024-13", "24-06", "2024/06", ""})
        EXPECT_EQ(parseMonth(QString::fromLatin1(bad)), std::nullopt) << bad;
}

} // namespace
