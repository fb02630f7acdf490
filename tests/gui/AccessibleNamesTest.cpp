// The names a screen reader or an automation tool reads through the
// accessibility interfaces: every control of the main window, of its print
// preview and of the dialog 電子紹介状 is named by its caption, and the
// lists' entries by their text.

#include "GuiTestSupport.h"

#include "app/ReferralDialog.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QTest>

namespace mirelo::test {
namespace {

using AccessibleNames = WindowFixture;

QString accessibleName(QObject *object)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(object);
    return a ? a->text(QAccessible::Name) : QString();
}

// Every control of `top` that takes the keyboard or a click, with its
// accessible name; a pick list's edit part and a list's view are counted
// with their control.
QList<QWidget *> controlsOf(QWidget *top)
{
    QList<QWidget *> controls;
    for (QWidget *w : top->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(top) || w->focusPolicy() == Qt::NoFocus)
            continue;
        if (qobject_cast<QComboBox *>(w->parentWidget()))
            continue; // the edit part: named below with its pick list
        controls << w;
    }
    return controls;
}

// What the accessibility bus names a control by. A pick list gives its
// text as its name on Linux, where a reader names it by the label that
// labels it; its edit part, the box that is typed into, has a name of its own.
QString busName(QWidget *w)
{
    if (auto *c = qobject_cast<QComboBox *>(w); c && c->lineEdit())
        return accessibleName(c->lineEdit());
    return accessibleName(w);
}

void expectEveryControlNamed(QWidget *top)
{
    const QList<QWidget *> controls = controlsOf(top);
    EXPECT_FALSE(controls.isEmpty());
    for (QWidget *w : controls) {
        EXPECT_FALSE(busName(w).isEmpty()) << top->windowTitle().toStdString() << ": " << w->metaObject()->className()
                                           << " " << w->objectName().toStdString() << " in "
                                           << w->parentWidget()->metaObject()->className() << " has no accessible name";
    }
}

// The window: each control by its caption, the one its label gives or the
// button's own, a pick list's edit part as its pick list; every control the
// window has is named, whoever added it; each list entry by its text.
TEST_F(AccessibleNames, TheWindowsControlsByTheirCaptions)
{
    withSettings();
    MainWindow &w = open();
    Letter letter;
    letter.diseases = {{sj("高血圧症"), false}, {sj("胃潰瘍(疑い)"), true}};
    letter.prescriptions = {{sj("ｻﾝﾌﾟﾙ錠5mg1錠"), false}};
    w.form().show(letter, {Field::Diseases, Field::Prescriptions});
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    expectEveryControlNamed(&w);

    const struct {
        const char *control;
        const char *name;
    } captions[] = {
        {"Edit1", "ファイル名"},
        {"Edit3", "患者氏名"},
        {"Edit8", "年齢"},
        {"ComboBox1", "紹介先"},
        {"ComboBox2", "医師氏名"},
        {"CheckListBox1", "病名　(印刷しないものはチェックする）"},
        {"Memo2", "紹介文面"},
        {"Memo1", "医院所在地、電話、Fax"},
        {"Edit6", "qmxワークフォルダ"},
        {"Button1", "新規"},
        {"Button4", "txtで保存終了"},
    };
    for (const auto &c : captions) {
        auto *control = w.findChild<QWidget *>(QLatin1String(c.control));
        ASSERT_NE(control, nullptr) << c.control;
        EXPECT_EQ(busName(control).toStdString(), std::string(c.name)) << c.control;
    }

    for (Field f : {Field::Diseases, Field::Prescriptions}) {
        QStringList entries;
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(checkedList(f));
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->childCount(); ++i)
            if (QAccessibleInterface *entry = list->child(i); entry && entry->role() != QAccessible::ColumnHeader)
                entries << entry->text(QAccessible::Name);
        QStringList expected;
        for (const Entry &e : letter.entries(f))
            expected << codec::decode(e.text);
        EXPECT_EQ(entries, expected) << fieldName(f);
    }
}

// The print preview: Qt's own controls, its zoom box and page number too.
TEST_F(AccessibleNames, ThePreviewsControls)
{
    withSettings();
    MainWindow &w = open();
    w.show();
    QTest::mouseClick(button(WindowCommand::PrintAll), Qt::LeftButton);
    QPrintPreviewDialog *preview = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<QPrintPreviewDialog *>(top); p && p->isVisible())
            preview = p;
    ASSERT_NE(preview, nullptr);
    expectEveryControlNamed(preview);
    auto *zoom = preview->findChild<QComboBox *>();
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(busName(zoom), QStringLiteral("拡大率"));
    w.close();
}

// The dialog 電子紹介状: each box by its caption without its mnemonic, the
// buttons by theirs.
TEST_F(AccessibleNames, TheReferralDialogsBoxesAndButtons)
{
    ReferralForm form;
    form.destination = QStringLiteral("市立テスト病院");
    form.patientName = QStringLiteral("見本太郎");
    form.asksName = true;
    form.asksAddress = true;
    ReferralDialog dialog(form);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    expectEveryControlNamed(&dialog);
    EXPECT_EQ(accessibleName(dialog.box(ReferralBox::Kana)), QStringLiteral("カナ氏名"));
    EXPECT_EQ(accessibleName(dialog.box(ReferralBox::DestinationCode)), QStringLiteral("医療機関コード"));
    EXPECT_EQ(accessibleName(dialog.button(ReferralChoice::Kind::LetterOnly)), QStringLiteral("紙の紹介状のみ保存"));
}

} // namespace
} // namespace mirelo::test
