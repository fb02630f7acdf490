// The dialog 電子紹介状: its boxes checked as they are typed, what it shows
// and asks, its buttons and keys, and the way through it by keyboard alone.

#include "app/ReferralDialog.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace mirelo::test {
namespace {

using Box = ReferralBox;
using Kind = ReferralChoice::Kind;

// Every box asked, all filled as the document takes them, for 見本太郎.
ReferralForm filledForm()
{
    ReferralForm form;
    form.destination = QStringLiteral("市立テスト病院");
    form.patientName = QStringLiteral("見本太郎");
    form.address = QStringLiteral("見本市中央区二番町4-5");
    form.asksName = true;
    form.asksAddress = true;
    ReferralFormValues &v = form.values;
    v[Box::DestinationCode] = QStringLiteral("1319876543");
    v[Box::Family] = QStringLiteral("見本");
    v[Box::Given] = QStringLiteral("太郎");
    v[Box::Kana] = QStringLiteral("ミホン タロウ");
    v[Box::Insurer] = QStringLiteral("06130012");
    v[Box::Number] = QStringLiteral("4567");
    v[Box::State] = QStringLiteral("神奈川県");
    v[Box::City] = QStringLiteral("見本市");
    form.notes[Box::DestinationCode] = QStringLiteral("設定（byouincode=）から");
    return form;
}

class ReferralDialogTest : public ::testing::Test {
protected:
    void SetUp() override { ensureApplication<QApplication>(); }
    // Shown and active, as the save shows it.
    void show(ReferralDialog &dialog)
    {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    void type(ReferralDialog &dialog, Box box, const QString &text)
    {
        QLineEdit *edit = dialog.box(box);
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        // Key by key, each with its text, as an input method gives it.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
};

// Typed into a box, a text is checked at once: what is wrong stands beside
// it, and 電子紹介状も保存 stays disabled while anything is.
TEST_F(ReferralDialogTest, BoxesSayWhatIsWrongAsTheyAreTyped)
{
    struct Case {
        Box box;
        QString text;
        QString message; // beside the box
    } cases[] = {
        {Box::DestinationCode, QStringLiteral("1319876543"), QStringLiteral("設定（byouincode=）から")},
        {Box::DestinationCode, QStringLiteral("131987654"), QStringLiteral("10桁で入力してください（いま9桁）")},
        {Box::Kana, QStringLiteral("ミホン　タロウ"), QString()},
        {Box::Kana, QStringLiteral("ミホンタロウ"), QStringLiteral("姓と名の間に空白を入れてください")},
        {Box::Insurer, QString(),
         QStringLiteral("保険者番号を入力してください（保険者番号のない方の電子紹介状は作れません）")},
        {Box::Number, QStringLiteral("45　67"), QStringLiteral("全角の空白は入れられません")},
        {Box::Given, QStringLiteral("次郎"),
         QStringLiteral("姓と名を続けると患者氏名「見本太郎」になるように分けてください")},
        {Box::City, QStringLiteral("見本"), QStringLiteral("市、区、町、村のどれかで終わる名前を入力してください")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.text));
        ReferralDialog dialog(filledForm());
        EXPECT_TRUE(dialog.button(Kind::WithDocument)->isEnabled());
        type(dialog, c.box, c.text);
        EXPECT_EQ(dialog.message(c.box)->text(), c.message);
        const bool valid = c.message.isEmpty() || c.message == filledForm().notes.value(c.box);
        EXPECT_EQ(dialog.button(Kind::WithDocument)->isEnabled(), valid);
        EXPECT_TRUE(dialog.button(Kind::LetterOnly)->isEnabled());
        EXPECT_EQ(dialog.values()[c.box], c.text);
    }
}

// The name's boxes and the address's only when needed; what the dialog
// cannot mend in words, with 電子紹介状も保存 disabled.
TEST_F(ReferralDialogTest, WhatItAsksAndWhatItCannotMend)
{
    ReferralForm form = filledForm();
    form.asksName = false;
    form.asksAddress = false;
    ReferralDialog plain(form);
    for (const Box b : {Box::Family, Box::Given, Box::State, Box::City})
        EXPECT_EQ(plain.box(b), nullptr);
    EXPECT_NE(plain.box(Box::Kana), nullptr);
    EXPECT_EQ(plain.findChild<QLabel *>(QStringLiteral("Blockers")), nullptr);
    EXPECT_TRUE(plain.button(Kind::WithDocument)->isEnabled());

    form.blockers = {QStringLiteral("設定に医療機関コード（kikancode=）がありません"),
                     QStringLiteral("生年月日「38年7月15日」に元号がありません")};
    ReferralDialog blocked(form);
    const QLabel *blockers = blocked.findChild<QLabel *>(QStringLiteral("Blockers"));
    ASSERT_NE(blockers, nullptr);
    for (const QString &b : form.blockers)
        EXPECT_TRUE(blockers->text().contains(b));
    EXPECT_FALSE(blocked.button(Kind::WithDocument)->isEnabled());
    EXPECT_TRUE(blocked.button(Kind::LetterOnly)->isEnabled());
    EXPECT_EQ(blocked.windowTitle(), QStringLiteral("電子紹介状"));
}

// A user-defined character of the letter gets a box of its own: the text
// the document writes in its place, which 電子紹介状も保存 waits for.
TEST_F(ReferralDialogTest, AsksTheFormOfAUserDefinedCharacter)
{
    ReferralForm form = filledForm();
    form.characters = {
        AskedCharacter{QStringLiteral("F040"), QStringLiteral("患者氏名、備考"), QStringLiteral("\uE000")}};
    ReferralDialog dialog(form);
    QLineEdit *edit = dialog.characterBox(QStringLiteral("F040"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->accessibleName(), QStringLiteral("外字 F040（患者氏名、備考）"));
    EXPECT_EQ(dialog.characterMessage(QStringLiteral("F040"))->text(),
              QStringLiteral("電子紹介状での書き方を入力してください"));
    EXPECT_FALSE(dialog.button(Kind::WithDocument)->isEnabled());
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QStringLiteral("髙"), Qt::NoModifier);
    EXPECT_EQ(dialog.characterMessage(QStringLiteral("F040"))->text(), QString());
    EXPECT_TRUE(dialog.button(Kind::WithDocument)->isEnabled());
    EXPECT_EQ(dialog.values().characters.value(QStringLiteral("F040")), QStringLiteral("髙"));
    EXPECT_EQ(dialog.characterBox(QStringLiteral("F041")), nullptr);
}

TEST_F(ReferralDialogTest, EachButtonGivesItsChoice)
{
    const struct {
        Kind kind;
        QString caption;
    } buttons[] = {{Kind::WithDocument, QStringLiteral("電子紹介状も保存")},
                   {Kind::LetterOnly, QStringLiteral("紙の紹介状のみ保存")},
                   {Kind::Cancel, QStringLiteral("キャンセル")}};
    for (const auto &b : buttons) {
        ReferralDialog dialog(filledForm());
        show(dialog);
        type(dialog, Box::Symbol, QStringLiteral("１２３"));
        EXPECT_EQ(dialog.button(b.kind)->text(), b.caption);
        QTest::mouseClick(dialog.button(b.kind), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.choice().kind, b.kind);
        EXPECT_EQ(dialog.choice().values[Box::Symbol], QStringLiteral("１２３"));
    }
}

// Enter takes 電子紹介状も保存 when everything is valid and nothing
// otherwise; Escape cancels.
TEST_F(ReferralDialogTest, EnterAndEscape)
{
    ReferralDialog valid(filledForm());
    show(valid);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(valid.isVisible());
    EXPECT_EQ(valid.choice().kind, Kind::WithDocument);

    ReferralForm form = filledForm();
    form.values[Box::Insurer].clear();
    ReferralDialog invalid(form);
    show(invalid);
    EXPECT_EQ(QApplication::focusWidget(), invalid.box(Box::Insurer)) << "the caret starts where something is missing";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(invalid.isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(invalid.isVisible());
    EXPECT_EQ(invalid.choice().kind, Kind::Cancel);
}

// Tab runs through the boxes in the order shown, then the buttons; each
// box's label takes it with Alt and its letter.
TEST_F(ReferralDialogTest, KeyboardAlone)
{
    ReferralDialog dialog(filledForm());
    show(dialog);
    dialog.box(Box::DestinationCode)->setFocus();
    QStringList order;
    for (int i = 0; i < 13; ++i) {
        QWidget *focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        auto *button = qobject_cast<QPushButton *>(focused);
        order << (button ? button->text() : focused->objectName());
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    EXPECT_EQ(order, (QStringList{"DestinationCode", "Family", "Given", "Kana", "Insurer", "Symbol", "Number", "Branch",
                                  "State", "City", QStringLiteral("電子紹介状も保存"),
                                  QStringLiteral("紙の紹介状のみ保存"), QStringLiteral("キャンセル")}));

    for (const Box b : kReferralBoxes) {
        const QList<QLabel *> labels = dialog.findChildren<QLabel *>();
        const auto buddy =
            std::find_if(labels.cbegin(), labels.cend(), [&](const QLabel *l) { return l->buddy() == dialog.box(b); });
        ASSERT_NE(buddy, labels.cend()) << dialog.box(b)->objectName().toStdString();
        EXPECT_TRUE((*buddy)->text().contains(u"(&")) << dialog.box(b)->objectName().toStdString();
    }
    QTest::keyClick(&dialog, Qt::Key_I, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), dialog.box(Box::Insurer));
}

} // namespace
} // namespace mirelo::test
