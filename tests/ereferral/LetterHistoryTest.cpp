#include "ereferral/LetterHistory.h"

#include "ereferral/DocumentIdentity.h"
#include "saved/LetterSide.h"
#include "saved/SavedLetter.h"
#include "support/FilledLetter.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace mirelo;
using namespace mirelo::test;

namespace {

class LetterHistory : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("mirelo")));
        workFolder = sj(tmp.path() + u'/');
    }
    QString path(const QString &name) const { return tmp.path() + QStringLiteral("/mirelo/") + name; }

    // A letter of `number` to `hospital` dated `date`, written at noon of `written`.
    void letter(const QString &name, const char *number, const char *hospital, const char *date,
                const QDate &written = QDate(2010, 2, 22))
    {
        Letter l = fullLetter();
        l.patientNumber = sj(number);
        l.referralHospital = sj(hospital);
        l.letterDate = sj(date);
        ASSERT_TRUE(writeFile(path(name), writeSavedLetter(l)));
        ASSERT_TRUE(setModified(path(name), QDateTime(written, QTime(12, 0))));
    }

    QStringList listed(const QByteArray &number) const
    {
        QStringList out;
        for (const EarlierLetter &l : letterHistory(number, workFolder)) {
            const EarlierLetterTexts t = earlierLetterTexts(l);
            out << QStringList{l.fileName, t.date, t.hospital,
                               l.electronicReferral ? QStringLiteral("電子") : QString()}
                       .join(u'|');
        }
        return out;
    }

    QTemporaryDir tmp;
    QByteArray workFolder;
};

TEST_F(LetterHistory, OwnLettersOnlyNewestFirstUnreadableListed)
{
    letter(QStringLiteral("1001-35.mrl"), "1001", "市立中央病院", "2010年3月5日", QDate(2010, 3, 5));
    letter(QStringLiteral("1001-222.mrl"), "1001", "県立医療センター", "2010年2月22日");
    // Moved aside: written on 1 November 2009, its name keeps the day.
    letter(QStringLiteral("1001-111.20091101.mrl"), "1001", "髙橋クリニック", "2009年11月1日", QDate(2009, 11, 1));
    // Two letters of one day: the one written later first.
    letter(QStringLiteral("1001-111.20091101-2.mrl"), "1001", "第二病院", "2009年11月1日", QDate(2009, 11, 1));
    ASSERT_TRUE(
        setModified(path(QStringLiteral("1001-111.20091101-2.mrl")), QDateTime(QDate(2009, 11, 1), QTime(9, 0))));
    // A letter date typed by hand: ordered by the day it was saved.
    letter(QStringLiteral("1001-1015.mrl"), "1001", "手書き日付病院", "十月十五日", QDate(2009, 10, 15));
    // Cut short before its header's end, and a folder under a letter's name.
    ASSERT_TRUE(writeFile(path(QStringLiteral("1001-1010.mrl")), "1001\r\n"));
    ASSERT_TRUE(setModified(path(QStringLiteral("1001-1010.mrl")), QDateTime(QDate(2009, 10, 10), QTime(12, 0))));
    ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("mirelo/1001-11.mrl")));
    // Other patients' letters, and files that are no letters.
    letter(QStringLiteral("10012-35.mrl"), "10012", "他の患者の病院", "2010年3月5日");
    letter(QStringLiteral("1001-100-35.mrl"), "1001-100", "他の患者の病院", "2010年3月5日");
    ASSERT_TRUE(writeFile(path(QStringLiteral("1001-35.mrl.bak")), "x"));
    ASSERT_TRUE(writeFile(path(QStringLiteral(".1001-35.mrl.mirelo-tmp")), "x"));

    // A document went with these: the side file of a letter kept under its
    // dated name records it, and a letter of before side files has its
    // identity beside it.
    QJsonObject sideObject = newLetterSide("1001");
    sideObject[side::document()] =
        QJsonObject{{QStringLiteral("id"), QString(32, u'a')}, {QStringLiteral("version"), 1}};
    ASSERT_TRUE(writeFile(letterSidePath(path(QStringLiteral("1001-111.20091101.mrl"))), letterSideBytes(sideObject)));
    ASSERT_TRUE(writeFile(path(QStringLiteral("1001-222.ereferral")),
                          "mirelo electronic referral identity\nid=0123456789abcdef0123456789abcdef\n"
                          "version=1\nday=2010-02-22\n"));
    EXPECT_EQ(listed("1001"),
              QStringList({
                  QStringLiteral("1001-35.mrl|2010年3月5日|市立中央病院|"),
                  QStringLiteral("1001-222.mrl|2010年2月22日|県立医療センター|電子"),
                  QStringLiteral("1001-111.20091101.mrl|2009年11月1日|髙橋クリニック|電子"),
                  QStringLiteral("1001-111.20091101-2.mrl|2009年11月1日|第二病院|"),
                  QStringLiteral("1001-1015.mrl|十月十五日|手書き日付病院|"),
                  QStringLiteral("1001-1010.mrl|2009年10月10日|読めない紹介状です（紹介状の形になっていません）|"),
              }));
    EXPECT_EQ(listed("1001-100"), QStringList({QStringLiteral("1001-100-35.mrl|2010年3月5日|他の患者の病院|")}));
    EXPECT_TRUE(listed("").isEmpty());
    EXPECT_TRUE(listed("1002").isEmpty());
    // A number that names no file lists nothing, and never a folder above.
    EXPECT_TRUE(listed("../mirelo/1001").isEmpty());
}

TEST_F(LetterHistory, AFolderMissingListsNothing)
{
    ASSERT_TRUE(QDir(path({})).removeRecursively());
    EXPECT_TRUE(listed("1001").isEmpty());
}

#ifdef Q_OS_UNIX
TEST_F(LetterHistory, AFileThatCannotBeOpenedIsListedWithItsCause)
{
    // A FIFO under a letter's name would block a reader: it is listed, never opened.
    const QByteArray fifo = QFile::encodeName(path(QStringLiteral("1001-35.mrl")));
    ASSERT_EQ(mkfifo(fifo.constData(), 0600), 0);
    ASSERT_TRUE(setModified(path(QStringLiteral("1001-35.mrl")), QDateTime(QDate(2010, 3, 5), QTime(12, 0))));
    EXPECT_EQ(
        listed("1001"),
        QStringList({QStringLiteral("1001-35.mrl|2010年3月5日|読めない紹介状です（通常のファイルではありません）|")}));
}
#endif

} // namespace
