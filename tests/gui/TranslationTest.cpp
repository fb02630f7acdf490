// Qt's own dialogs speak the physician's language: this program runs under a
// Japanese locale (LANG=ja_JP.UTF-8, set by the test command).

#include "app/Program.h"
#include "layout/Fonts.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace mirelo::test {
namespace {

TEST(TranslationTest, StandardButtonsAreJapaneseUnderAJapaneseLocale)
{
    ensureApplication<QApplication>();
    ASSERT_EQ(QLocale::system().language(), QLocale::Japanese) << "the test runs under LANG=ja_JP.UTF-8";

    QMessageBox before;
    before.setStandardButtons(QMessageBox::Cancel);
    EXPECT_EQ(before.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancel"));

    ASSERT_TRUE(installQtTranslations(*QCoreApplication::instance(), QLocale::system()));

    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("キャンセル"));
    QDialogButtonBox buttons(QDialogButtonBox::Open);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Open)->text(), QStringLiteral("開く"));
    // The print preview's tool tips come from the same catalogue.
    EXPECT_NE(QCoreApplication::translate("QPrintPreviewDialog", "Page setup"), QStringLiteral("Page setup"));
}

// Under a Japanese locale the font database lists the installed faces by
// their Japanese names ("IPA Pゴシック"); the window's and the page's faces
// are asked for by the name it lists, and no face that is not installed is
// asked for first (which would make every text ask fontconfig for fallbacks).
TEST(TranslationTest, FacesAreFoundByTheirLocalisedNames)
{
    ensureApplication<QApplication>();
    const QList<QFont> faces = {windowFont(12), pageFont(10.5)};
    // Listed after the faces are asked for: the first ask adds the fonts that
    // lie beside the program (the IPA fonts of the Windows build).
    const QStringList installed = QFontDatabase::families();
    for (const QFont &font : faces) {
        ASSERT_FALSE(font.families().isEmpty());
        EXPECT_TRUE(installed.contains(font.families().first()))
            << font.families().join(u',').toStdString() << " is not among the installed families";
    }
    if (installed.contains(QStringLiteral("IPA Pゴシック"))) {
        EXPECT_EQ(windowFont(12).families(), QStringList{QStringLiteral("IPA Pゴシック")});
    }
    EXPECT_EQ(QFontInfo(windowFont(12)).family(), windowFont(12).families().first());
}

// A locale Qt has no catalogue for keeps Qt's English and installs nothing.
TEST(TranslationTest, NoCatalogueNoTranslator)
{
    ensureApplication<QApplication>();
    EXPECT_FALSE(installQtTranslations(*QCoreApplication::instance(), QLocale(QLocale::Zulu, QLocale::SouthAfrica)));
}

} // namespace
} // namespace mirelo::test
