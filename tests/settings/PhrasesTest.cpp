/*
 * Checks how phrases are cut out of a text file, which folder's files they are loaded from, and
 * how a new one is added. readPhrases is given raw bytes in a table of cases. The loading test
 * passes the result of loadSettingsFile to loadPhrases, since the place where the settings were
 * found decides which teikei.txt counts. Phrases written by addOwnPhrase are read back, so the
 * written form must suit the reader.
 */
#include "settings/Phrases.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mirelo;
using mirelo::test::sj;

namespace {

TEST(Phrases, ParagraphsOfEitherCode)
{
    // Blank lines part the phrases, and a single line end stays inside one as \n, whether it came
    // as CR LF, LF or CR: "a\rb\n\nc" gives "a\nb" and "c". A line holding only spaces, tabs or
    // full-width spaces counts as blank.
    const struct {
        const char *what;
        QByteArray bytes;
        QStringList phrases;
    } cases[] = {
        {"Shift-JIS, CR LF, lines kept within a paragraph",
         sj(u"いつもお世話になっております。\r\n\r\n下記の患者様を御紹介申し上げます。\r\n御高診のほど\r\n"),
         {QStringLiteral("いつもお世話になっております。"),
          QStringLiteral("下記の患者様を御紹介申し上げます。\n御高診のほど")}},
        {"UTF-8 with its mark, several empty and blank lines apart",
         QByteArray("\xEF\xBB\xBF") + QStringLiteral("今後ともよろしく\n\n\n　 \n御机下\n").toUtf8(),
         {QStringLiteral("今後ともよろしく"), QStringLiteral("御机下")}},
        {"UTF-8 without a mark, a character Shift-JIS lacks kept for the check to name",
         QStringLiteral("𠮷野様\n").toUtf8(),
         {QStringLiteral("𠮷野様")}},
        // The record system's codes: 髙 as EE E0, Ⅱ as FA 4B.
        {"Shift-JIS duplicate codes",
         QByteArray("\xEE\xE0\x8B\xB4\x90\xE6\x90\xB6\xFA\x4B\n"),
         {QStringLiteral("髙橋先生Ⅱ")}},
        {"no line end after the last, a lone CR",
         QByteArray("a\rb\n\nc"),
         {QStringLiteral("a\nb"), QStringLiteral("c")}},
        {"empty", QByteArray(), {}},
        {"blank lines only", QByteArray("\n \n\t\n"), {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(readPhrases(c.bytes), c.phrases) << c.what;
}

TEST(Phrases, ClinicsBesideTheSettingsOwnAfter)
{
    QTemporaryDir root;
    for (const char *name : {"clinic", "user", "system"})
        ASSERT_TRUE(QDir(root.path()).mkpath(QLatin1String(name)));
    const SettingsPlaces places{root.filePath("clinic"), root.filePath("user"), root.filePath("system")};
    // No settings file found: no clinic's phrases, wherever a teikei.txt lies.
    ASSERT_TRUE(test::writeFile(root.filePath("clinic/teikei.txt"), sj(u"医院の文\n")));
    EXPECT_EQ(loadPhrases(loadSettingsFile(places), places), Phrases{});

    // Found in the user's folder: its teikei.txt, not the working folder's.
    ASSERT_TRUE(test::writeFile(root.filePath("user/mirelo.ini"), "clinic=x\n"));
    // The working folder's teikei.txt from the first step still lies there, so a lookup that
    // ignored where the settings were found would load the wrong text.
    ASSERT_TRUE(test::writeFile(root.filePath("user/teikei.txt"), sj(u"設定の隣の文\n")));
    const QString own = ownPhrasesPath(places);
    EXPECT_EQ(own, root.filePath("user/jibun-teikei.txt"));
    // U+2029 is the paragraph separator Qt puts in selected text. Two in a row must be stored as
    // one line end, or the blank line would split the phrase in two when read back.
    ASSERT_TRUE(addOwnPhrase(own, QStringLiteral("自分の文\u2029\u2029二行目")).ok());
    ASSERT_TRUE(addOwnPhrase(own, QStringLiteral("  もう一つ  ")).ok());
    EXPECT_EQ(
        loadPhrases(loadSettingsFile(places), places),
        (Phrases{{QStringLiteral("設定の隣の文")}, {QStringLiteral("自分の文\n二行目"), QStringLiteral("もう一つ")}}));
    EXPECT_EQ(test::readFile(own), QStringLiteral("自分の文\n二行目\n\nもう一つ\n").toUtf8());
}

TEST(Phrases, AddingMakesTheFolderAndRefusesNothingSelected)
{
    QTemporaryDir root;
    const QString own = root.filePath("new/folder/jibun-teikei.txt");
    EXPECT_EQ(addOwnPhrase(own, QStringLiteral(" \n ")).message(), QStringLiteral("定型文にする文を選んでください"));
    EXPECT_FALSE(QFile::exists(own));
    ASSERT_TRUE(addOwnPhrase(own, QStringLiteral("御加療お願い致します")).ok());
    EXPECT_EQ(readPhrases(test::readFile(own)), QStringList{QStringLiteral("御加療お願い致します")});
    // A folder under the file's name is not written through.
    const QString folder = root.filePath("taken");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_FALSE(addOwnPhrase(folder, QStringLiteral("文")).ok());
}

} // namespace
