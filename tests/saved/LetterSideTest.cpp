// A saved letter's side file: every save writes one beside its letter, a
// letter moved aside takes it along, a writer keeps the keys it does not
// know, and one that is a link, corrupt or of a letter saved before side
// files is read as it is or named in a failure, never taken silently.

#include "files/FileSystem.h"
#include "saved/LetterSide.h"
#include "saved/SaveCommands.h"
#include "saved/SavedLetter.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace mirelo;
using namespace mirelo::test;

namespace {

class LetterSideTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("work/mirelo")));
        const QDate today = QDate::currentDate();
        m_state.today = {today.year(), today.month(), today.day()};
        m_todays = QStringLiteral("1001-%1%2").arg(today.month()).arg(today.day());
        m_state.workFolder = QFile::encodeName(m_dir.filePath(QStringLiteral("work/")));
        m_letter.patientNumber = "1001";
    }
    QString saved(const QString &name) const { return m_dir.filePath(QStringLiteral("work/mirelo/") + name); }
    Result<QStringList> save(TodaysLetter todays = TodaysLetter::Replace, const OpenedLetter &opened = {})
    {
        return saveLetter(m_letter, m_state, todays, opened);
    }
    QString idOf(const QString &letter) const { return letterIdOf(readLetterSide(letter).valueOr({})); }

    QTemporaryDir m_dir;
    QString m_todays; // today's name without ".mrl"
    RunContext m_state;
    Letter m_letter;
};

TEST_F(LetterSideTest, EveryLetterHasItsOwnIdentityThatTravelsWithIt)
{
    const QString todays = saved(m_todays + QStringLiteral(".mrl"));
    ASSERT_TRUE(save().ok());
    const QString first = idOf(todays);
    EXPECT_EQ(first.size(), 32);
    EXPECT_EQ(readLetterSide(todays)->value(side::letter()).toObject().value(QStringLiteral("sha256")).toString(),
              letterDigest(readFile(todays)));

    // Saved again from its own file: the same letter.
    const OpenedLetter opened = openedLetter(todays);
    EXPECT_EQ(letterIdOf(opened.side), first);
    ASSERT_TRUE(save(TodaysLetter::Replace, opened).ok());
    EXPECT_EQ(idOf(todays), first);

    // A second letter of the day, both kept: the first moves aside with its
    // identity, the second is a letter of its own.
    m_letter.purpose = "another hospital";
    const Result<QStringList> kept = save(TodaysLetter::Keep);
    ASSERT_TRUE(kept.ok()) << kept.message().toStdString();
    const QString aside = saved(m_todays + QStringLiteral(".%1.mrl").arg(QDate::currentDate().toString(u"yyyyMMdd")));
    EXPECT_EQ(idOf(aside), first);
    EXPECT_NE(idOf(todays), first);

    // The first reopened from its dated name and saved under today's name
    // (the second kept aside again) is still the first letter.
    const QString second = idOf(todays);
    m_letter = openSavedLetter(aside, m_state.today)->letter;
    ASSERT_TRUE(save(TodaysLetter::Keep, openedLetter(aside)).ok());
    EXPECT_EQ(idOf(todays), first);
    EXPECT_EQ(idOf(saved(m_todays + QStringLiteral(".%1-2.mrl").arg(QDate::currentDate().toString(u"yyyyMMdd")))),
              second);

    // A letter of another patient opened and saved under this number is new.
    m_letter.patientNumber = "1002";
    ASSERT_TRUE(save(TodaysLetter::Replace, openedLetter(todays)).ok());
    EXPECT_NE(idOf(saved(QStringLiteral("1002") + m_todays.mid(4) + QStringLiteral(".mrl"))), first);
}

TEST_F(LetterSideTest, WritersKeepKeysTheyDoNotKnow)
{
    const QString todays = saved(m_todays + QStringLiteral(".mrl"));
    ASSERT_TRUE(save().ok());
    const QString id = idOf(todays);
    ASSERT_TRUE(updateLetterSide(todays, [](QJsonObject &o) {
        o[QStringLiteral("ledger")] = QJsonObject{{QStringLiteral("reply"), QStringLiteral("受診されました")}};
    }));
    ASSERT_TRUE(save(TodaysLetter::Replace, openedLetter(todays)).ok());
    const QJsonObject side = *readLetterSide(todays);
    EXPECT_EQ(letterIdOf(side), id);
    EXPECT_EQ(side[QStringLiteral("ledger")][QStringLiteral("reply")].toString(), QStringLiteral("受診されました"));
}

#ifdef Q_OS_UNIX
// Side files hold what identifies a patient's documents: readable by every
// desk of a shared save folder (its group) where the umask lets a group
// write, by their user alone otherwise, never by everyone.
TEST_F(LetterSideTest, SideFilesAreForTheFoldersGroupAtMost)
{
    const QString sidePath = saved(m_todays + QStringLiteral(".json"));
    for (const auto &[mask, mode] : {std::pair{mode_t(002), 0660u}, std::pair{mode_t(022), 0600u}}) {
        SCOPED_TRACE(mask);
        const mode_t before = ::umask(mask);
        const bool saved = save().ok();
        ::umask(before);
        ASSERT_TRUE(saved);
        const fs::Status status = fs::statusOf(sidePath);
        EXPECT_EQ(status.permissions, mode);
        EXPECT_EQ(status.group, fs::statusOf(m_dir.filePath(QStringLiteral("work/mirelo"))).group);
    }
    // A folder of another group (root may give any): the side file takes it.
    if (::geteuid() == 0) {
        ASSERT_EQ(
            ::chown(QFile::encodeName(m_dir.filePath(QStringLiteral("work/mirelo"))).constData(), uid_t(-1), 4321), 0);
        ASSERT_TRUE(save().ok());
        EXPECT_EQ(fs::statusOf(sidePath).group, 4321u);
    }
}
#endif

// What cannot be trusted is named, and the save that needs it stops.
TEST_F(LetterSideTest, SideFilesThatCannotBeTrusted)
{
    const QString todays = saved(m_todays + QStringLiteral(".mrl"));
    const QString sidePath = saved(m_todays + QStringLiteral(".json"));
    ASSERT_TRUE(writeFile(saved(QStringLiteral("other.json")), "{}"));
    const struct {
        const char *name;
        std::function<void()> make;
        QString message;
    } cases[] = {
        {"corrupt", [&] { ASSERT_TRUE(writeFile(sidePath, "{\"format\": \"mirelo letter 1\"")); },
         sideCorruptMessage(sidePath)},
#ifdef Q_OS_UNIX
        {"a link", [&] { ASSERT_TRUE(QFile::link(saved(QStringLiteral("other.json")), sidePath)); },
         sideUntrustedMessage(sidePath)},
#endif
        {"a folder", [&] { ASSERT_TRUE(QDir().mkdir(sidePath)); }, sideUntrustedMessage(sidePath)},
#ifdef Q_OS_UNIX
        {"another user's of another group",
         [&] {
             ASSERT_TRUE(writeFile(sidePath, readFile(saved(QStringLiteral("other.json")))));
             if (::geteuid() == 0) {
                 ASSERT_EQ(::chown(QFile::encodeName(sidePath).constData(), 4321, 4321), 0);
             }
         },
         ::geteuid() == 0 ? sideUntrustedMessage(sidePath) : sideCorruptMessage(sidePath)},
#endif
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(save().ok());
        const OpenedLetter opened = openedLetter(todays);
        QFile::remove(sidePath);
        QDir().rmdir(sidePath);
        c.make();
        EXPECT_EQ(readLetterSide(todays).messages(), QStringList{c.message});
        EXPECT_EQ(save(TodaysLetter::Replace, opened), Result<QStringList>(Failure(c.message)));
        QFile::remove(sidePath);
        QDir().rmdir(sidePath);
    }
}

// A letter saved before side files: its "<name>.ereferral" is its document.
TEST_F(LetterSideTest, LettersSavedBeforeSideFiles)
{
    const QString letter = saved(QStringLiteral("1001-34.mrl"));
    ASSERT_TRUE(writeFile(letter, writeSavedLetter(m_letter)));
    ASSERT_TRUE(writeFile(saved(QStringLiteral("1001-34.ereferral")),
                          "mirelo electronic referral identity\nid=0123456789abcdef0123456789abcdef\n"
                          "version=3\nday=2010-03-04\n"));
    const QJsonObject document = readLetterSide(letter)->value(side::document()).toObject();
    EXPECT_EQ(document[QStringLiteral("id")].toString(), QStringLiteral("0123456789abcdef0123456789abcdef"));
    EXPECT_EQ(document[QStringLiteral("version")].toInt(), 3);

    // Moved aside by a second letter of its day, it takes its identity along.
    const QString todays = saved(m_todays + QStringLiteral(".mrl"));
    ASSERT_TRUE(QFile::copy(letter, todays));
    ASSERT_TRUE(
        QFile::copy(saved(QStringLiteral("1001-34.ereferral")), saved(m_todays + QStringLiteral(".ereferral"))));
    m_letter.purpose = "another hospital";
    const Result<QStringList> kept = save(TodaysLetter::Keep);
    ASSERT_TRUE(kept.ok()) << kept.message().toStdString();
    const QString aside = saved(m_todays + QStringLiteral(".%1.mrl").arg(QDate::currentDate().toString(u"yyyyMMdd")));
    EXPECT_EQ(readLetterSide(aside)->value(side::document()), QJsonValue(document));
    EXPECT_EQ(readLetterSide(aside)->value(side::letter()).toObject().value(QStringLiteral("sha256")).toString(),
              letterDigest(readFile(aside)));
    EXPECT_FALSE(readLetterSide(todays)->contains(side::document())) << "the new letter has none";
    EXPECT_FALSE(QFile::exists(saved(m_todays + QStringLiteral(".ereferral"))));

    ASSERT_TRUE(writeFile(saved(QStringLiteral("1001-34.ereferral")), "not an identity"));
    EXPECT_EQ(readLetterSide(letter).messages(),
              QStringList{sideCorruptMessage(saved(QStringLiteral("1001-34.ereferral")))});
}

} // namespace
