// The clinic's phrases in 紹介文面: inserted at the caret by Ctrl+1..9 or
// from the menu, as one undo step, counted by the row counter; the selected
// text added as the physician's own.

#include "GuiTestSupport.h"
#include "app/PhraseMenu.h"

#include <QMenu>
#include <QTest>

namespace mirelo::test {
namespace {

class PhraseWindowTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // The physician's own phrases go to this test's folder only.
        oldConfig = qgetenv(userConfigVariable());
        qputenv(userConfigVariable(), QFile::encodeName(dir.filePath("config")));
        withSettings();
        // Shift-JIS beside mirelo.ini, as a clinic writes it.
        ASSERT_TRUE(writeFile(dir.filePath("teikei.txt"),
                              sj(u"いつもお世話になっております。\r\n\r\n下記の患者様を御紹介申し上げます。\r\n"
                                 u"御高診のほどよろしくお願い申し上げます。\r\n\r\n髙橋先生御机下\r\n")));
        MainWindow &w = open();
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    void TearDown() override
    {
        qputenv(userConfigVariable(), oldConfig);
        WindowFixture::TearDown();
    }
    // The letter text with the caret at `position`.
    QPlainTextEdit *letterText(const QString &text, int position)
    {
        QPlainTextEdit *b = box(Field::LetterBody);
        b->setPlainText(text);
        QTextCursor c = b->textCursor();
        c.setPosition(position);
        b->setTextCursor(c);
        b->setFocus();
        return b;
    }
    QByteArray oldConfig;
};

TEST_F(PhraseWindowTest, CtrlNumberInsertsAtTheCaretAsOneUndoStep)
{
    const struct {
        const char *what;
        Qt::Key key;
        QString text;
        int rows;
    } cases[] = {
        {"one line", Qt::Key_1, QStringLiteral("前文いつもお世話になっております。後文"), 1},
        {"two lines: two paragraphs", Qt::Key_2,
         QStringLiteral("前文下記の患者様を御紹介申し上げます。\n御高診のほどよろしくお願い申し上げます。後文"), 2},
        {"a record system's code kept", Qt::Key_3, QStringLiteral("前文髙橋先生御机下後文"), 1},
        {"no fourth phrase: nothing", Qt::Key_4, QStringLiteral("前文後文"), 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QPlainTextEdit *b = letterText(QStringLiteral("前文後文"), 2);
        QTest::keyClick(b, c.key, Qt::ControlModifier);
        EXPECT_EQ(b->toPlainText(), c.text);
        EXPECT_EQ(label("LetterBodyRows")->text(), QStringLiteral("%1/24行").arg(c.rows));
        // The caret after the phrase, where typing goes on.
        EXPECT_EQ(b->textCursor().position(), c.text.size() - 2);
        b->undo();
        EXPECT_EQ(b->toPlainText(), QStringLiteral("前文後文"));
    }
    // The record system's code comes into the letter as its character, in
    // the code the encoder writes for 髙 (FB FC), as typed text does.
    letterText(QString(), 0);
    window->phrases().insert(2);
    EXPECT_EQ(shown().letterBody, QList<QByteArray>{QByteArray("\xFB\xFC", 2) + sj(u"橋先生御机下")});
}

TEST_F(PhraseWindowTest, TheMenuListsThePhrasesAndAddsTheSelection)
{
    QPlainTextEdit *b = letterText(QStringLiteral("今後ともよろしくお願い申し上げます。\n以上"), 0);
    std::unique_ptr<QMenu> menu(window->phrases().phraseMenu(nullptr));
    QStringList entries;
    for (QAction *a : menu->actions()) {
        if (!a->isSeparator())
            entries << a->text() + u'|' + a->shortcut().toString() + u'|' + (a->isEnabled() ? u'+' : u'-');
    }
    EXPECT_EQ(entries, QStringList({QStringLiteral("&1 いつもお世話になっております。|Ctrl+1|+"),
                                    QStringLiteral("&2 下記の患者様を御紹介申し上げます。…|Ctrl+2|+"),
                                    QStringLiteral("&3 髙橋先生御机下|Ctrl+3|+"),
                                    QStringLiteral("選択した文を自分の定型文に加える(&A)||-")}));
    menu->actions().constFirst()->trigger();
    EXPECT_TRUE(b->toPlainText().startsWith(QStringLiteral("いつもお世話になっております。今後とも")));

    // The first line selected becomes phrase 4, on Ctrl+4, in the user's own file.
    b->setPlainText(QStringLiteral("今後ともよろしくお願い申し上げます。\n以上"));
    QTextCursor c = b->textCursor();
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    b->setTextCursor(c);
    window->phrases().addSelection();
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("自分の定型文に加えました（4番目、Ctrl+4 で入ります）")});
    EXPECT_EQ(readFile(dir.filePath("config/mirelo/jibun-teikei.txt")),
              QStringLiteral("今後ともよろしくお願い申し上げます。\n").toUtf8());
    letterText(QString(), 0);
    QTest::keyClick(b, Qt::Key_4, Qt::ControlModifier);
    EXPECT_EQ(b->toPlainText(), QStringLiteral("今後ともよろしくお願い申し上げます。"));
}

} // namespace
} // namespace mirelo::test
