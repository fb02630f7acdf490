// Qt's own dialogs speak the physician's language: this program runs under a
// Japanese locale (LANG=ja_JP.UTF-8, set by the test command).

#include "app/Program.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDialogButtonBox>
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

// A locale Qt has no catalogue for keeps Qt's English and installs nothing.
TEST(TranslationTest, NoCatalogueNoTranslator)
{
    ensureApplication<QApplication>();
    EXPECT_FALSE(installQtTranslations(*QCoreApplication::instance(), QLocale(QLocale::Zulu, QLocale::SouthAfrica)));
}

} // namespace
} // namespace mirelo::test
