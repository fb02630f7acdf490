// The field operations on the main window's real controls.

#include "GuiTestSupport.h"
#include "letter/LetterError.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

namespace mirelo::test {
namespace {

class FieldsTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        open();
    }
    LetterFields &fields() { return form->fields(); }

    QStringList linesOf(Field f)
    {
        QStringList out;
        for (const QByteArray &l : fields().lines(f))
            out << codec::decode(l);
        return out;
    }
};

QString paragraph(int words)
{
    QStringList w;
    for (int i = 0; i < words; ++i)
        w << QStringLiteral("word%1").arg(i);
    return w.join(u' ');
}

TEST_F(FieldsTest, MultiLineLinesAreRowsWithoutAnEmptyLastRow)
{
    struct Case {
        QString text;
        QStringList lines;
    };
    const Case cases[] = {
        {"", {}},
        {"abc", {"abc"}},
        {"abc\n", {"abc"}},
        {"abc\n\ndef", {"abc", "", "def"}},
        {"abc\n\n", {"abc", ""}},
        {"\n", {""}},
        {"紹介文\n二行目", {"紹介文", "二行目"}},
    };
    for (const Case &c : cases) {
        box("Memo2")->setPlainText(c.text);
        EXPECT_EQ(linesOf(Field::LetterBody), c.lines) << c.text.toStdString();
        EXPECT_EQ(fields().lineCount(Field::LetterBody), c.lines.size());
    }
}

TEST_F(FieldsTest, ParagraphWiderThanTheBoxIsCutWhereTheBoxWrapsIt)
{
    QPlainTextEdit *memo = box("Memo2");
    const QString japanese = QString(100, QChar(u'あ'));
    const QString words = paragraph(60);
    memo->setPlainText(japanese + u'\n' + words);

    const QStringList lines = linesOf(Field::LetterBody);
    ASSERT_GT(lines.size(), 3);

    // The rows of each paragraph put together give the paragraph, and each
    // fits the box's width.
    const qreal width = memo->contentsRect().width() - 2 * memo->document()->documentMargin();
    const QFontMetricsF metrics(memo->document()->defaultFont());
    QString joined;
    QStringList japaneseRows, wordRows;
    for (const QString &l : lines) {
        EXPECT_LE(metrics.horizontalAdvance(l.trimmed()), width) << l.toStdString();
        (joined.size() < japanese.size() ? japaneseRows : wordRows) << l;
        joined += l;
    }
    EXPECT_GE(japaneseRows.size(), 2);
    EXPECT_GE(wordRows.size(), 2);
    EXPECT_EQ(japaneseRows.join(QString()), japanese);
    EXPECT_EQ(wordRows.join(QString()), words);
    // Word wrap: a row of words breaks after a blank, never inside a word.
    for (qsizetype i = 0; i + 1 < wordRows.size(); ++i)
        EXPECT_TRUE(wordRows[i].endsWith(u' ')) << wordRows[i].toStdString();

    // The box itself, once shown, breaks the same rows.
    form->show();
    QCoreApplication::processEvents();
    QStringList shown;
    auto *layout = memo->document()->documentLayout();
    for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next()) {
        layout->blockBoundingRect(b); // lays the paragraph out
        for (int i = 0; i < b.layout()->lineCount(); ++i) {
            const QTextLine line = b.layout()->lineAt(i);
            shown << b.text().mid(line.textStart(), line.textLength());
        }
    }
    EXPECT_EQ(lines, shown);
}

TEST_F(FieldsTest, RowsFollowEditsAndWidth)
{
    QPlainTextEdit *memo = box("Memo3");
    memo->setPlainText(QStringLiteral("one\ntwo\nthree"));
    ASSERT_EQ(fields().lineCount(Field::Remarks), 3);

    // An edit in the middle paragraph, as typing would make it.
    QTextCursor cursor(memo->document()->findBlockByNumber(1));
    cursor.insertText(QStringLiteral("second\nand "));
    EXPECT_EQ(linesOf(Field::Remarks), QStringList({"one", "second", "and two", "three"}));

    // A narrower box breaks the words anew.
    const QString longLine = paragraph(12);
    memo->setPlainText(longLine);
    const int wide = fields().lineCount(Field::Remarks);
    memo->resize(memo->width() / 2, memo->height());
    EXPECT_GT(fields().lineCount(Field::Remarks), wide);
    EXPECT_EQ(linesOf(Field::Remarks).join(QString()), longLine);

    fields().clear(Field::Remarks);
    EXPECT_EQ(fields().lineCount(Field::Remarks), 0);
    EXPECT_THROW(fields().line(Field::Remarks, 0), LetterError);
}

TEST_F(FieldsTest, AppendLineStartsANewRow)
{
    struct Case {
        QString before;
        QString added;
        QString after;
    };
    const Case cases[] = {
        {"", "a", "a\n"},
        {"x\n", "a", "x\na\n"},
        {"x", "a", "x\na"},
        {"", "", "\n"},
    };
    for (const Case &c : cases) {
        box("Memo1")->setPlainText(c.before);
        fields().appendLine(Field::ClinicAddress, sj(c.added));
        EXPECT_EQ(box("Memo1")->toPlainText(), c.after) << c.before.toStdString();
    }

    fields().clear(Field::ClinicAddress);
    for (const char *l : {"〒000-0000", "", "TEL 00"})
        fields().appendLine(Field::ClinicAddress, sj(QString::fromUtf8(l)));
    EXPECT_EQ(linesOf(Field::ClinicAddress), QStringList({"〒000-0000", "", "TEL 00"}));

    box("Memo1")->moveCursor(QTextCursor::End, QTextCursor::KeepAnchor);
    fields().caretToStart(Field::ClinicAddress);
    EXPECT_EQ(box("Memo1")->textCursor().position(), 0);
    EXPECT_FALSE(box("Memo1")->textCursor().hasSelection());
}

TEST_F(FieldsTest, PickListKeepsItsShownText)
{
    QComboBox *combo = pickList("ComboBox1");
    ASSERT_EQ(combo->count(), 0);

    // Items added to an empty list are offered, not shown.
    fields().appendItem(Field::ReferralHospital, sj("第一病院"));
    fields().appendItem(Field::ReferralHospital, sj("第二病院"));
    EXPECT_EQ(fields().text(Field::ReferralHospital), QByteArray());
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(fields().items(Field::ReferralHospital), QList<QByteArray>({sj("第一病院"), sj("第二病院")}));

    fields().showItem0(Field::ReferralHospital);
    EXPECT_EQ(fields().text(Field::ReferralHospital), sj("第一病院"));

    // Setting the text leaves the items and the chosen item; showing item 0
    // again then changes nothing, since it is the chosen one.
    fields().setText(Field::ReferralHospital, sj("どこにもない病院"));
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentIndex(), 0);
    fields().showItem0(Field::ReferralHospital);
    EXPECT_EQ(fields().text(Field::ReferralHospital), sj("どこにもない病院"));

    fields().appendItem(Field::ReferralHospital, sj("第三病院"));
    EXPECT_EQ(fields().text(Field::ReferralHospital), sj("どこにもない病院"));

    fields().clearItems(Field::ReferralHospital);
    EXPECT_EQ(combo->count(), 0);
    EXPECT_EQ(fields().text(Field::ReferralHospital), sj("どこにもない病院"));
    fields().showItem0(Field::ReferralHospital); // no items: nothing happens
    EXPECT_EQ(fields().text(Field::ReferralHospital), sj("どこにもない病院"));

    // Design-time items are there with an empty shown text.
    EXPECT_EQ(fields().items(Field::Purpose), designTimeItems(Field::Purpose));
    EXPECT_EQ(fields().text(Field::Purpose), QByteArray());
}

TEST_F(FieldsTest, CheckedListEntriesStartUnticked)
{
    QListWidget *list = checkedList("CheckListBox1");
    fields().appendEntry(Field::Diseases, sj("高血圧症"));
    fields().appendEntry(Field::Diseases, sj("糖尿病"));
    EXPECT_EQ(fields().entries(Field::Diseases), QList<QByteArray>({sj("高血圧症"), sj("糖尿病")}));
    EXPECT_FALSE(fields().unprinted(Field::Diseases, 0));
    EXPECT_FALSE(fields().unprinted(Field::Diseases, 1));

    // The user's tick is the mark: by the space bar on the selected entry ...
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_TRUE(fields().unprinted(Field::Diseases, 1));
    EXPECT_FALSE(fields().unprinted(Field::Diseases, 0));
    // ... or by the check box itself.
    list->item(0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(fields().unprinted(Field::Diseases, 0));
    fields().setUnprinted(Field::Diseases, 0, false);
    EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);

    // A list index out of range is the system's own error.
    try {
        fields().entry(Field::Diseases, 2);
        ADD_FAILURE() << "no error";
    } catch (const LetterError &e) {
        EXPECT_EQ(e.message(), listIndexError(2).message());
    }
    EXPECT_THROW(fields().unprinted(Field::Diseases, -1), LetterError);

    fields().clear(Field::Diseases);
    EXPECT_EQ(fields().entryCount(Field::Diseases), 0);
    fields().appendEntry(Field::Diseases, sj("高血圧症"));
    EXPECT_FALSE(fields().unprinted(Field::Diseases, 0));
}

TEST_F(FieldsTest, BrokenBytesComeBackByteForByte)
{
    // A piece cut inside a double-byte character, a lone trail byte and bytes
    // CP932 does not use.
    const QByteArray broken[] = {
        QByteArray("\x82\xa0\x82", 3), QByteArray("abc\x82", 4),          QByteArray("\xa0\xfd\xfe\xff", 4),
        QByteArray("\x81\x5c\\", 3),   QByteArray("\x85\x40\x8b\xb4", 4), // an undefined pair, then a kanji
        QByteArray("\xee\xe0\x82", 3),                                    // a duplicate code, then a cut
    };
    for (const QByteArray &bytes : broken) {
        fields().setText(Field::PatientName, bytes);
        EXPECT_EQ(fields().text(Field::PatientName), bytes);
        fields().setText(Field::Department, bytes);
        EXPECT_EQ(fields().text(Field::Department), bytes);
        fields().appendItem(Field::Department, bytes);
        EXPECT_EQ(fields().items(Field::Department).last(), bytes);
        fields().clear(Field::Prescriptions);
        fields().appendEntry(Field::Prescriptions, bytes);
        EXPECT_EQ(fields().entry(Field::Prescriptions, 0), bytes);
        fields().clear(Field::Remarks);
        fields().appendLine(Field::Remarks, bytes);
        ASSERT_EQ(fields().lineCount(Field::Remarks), 1);
        EXPECT_EQ(fields().line(Field::Remarks, 0), bytes);
    }
}

TEST_F(FieldsTest, CharactersCp932CannotHoldAreMarkedWhereTypedAndNamedAllAtOnce)
{
    auto messageOf = [](const std::function<void()> &read) {
        try {
            read();
        } catch (const LetterError &e) {
            return e.message();
        }
        return QString();
    };

    // Typed through an input method, as Japanese text is.
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("山田𠮷"));
    QApplication::sendEvent(edit("Edit3"), &typed);
    EXPECT_EQ(edit("Edit3")->text(), QStringLiteral("山田𠮷"));
    pickList("ComboBox3")->setEditText(QStringLiteral("한先生"));
    box("Memo2")->setPlainText(QStringLiteral("一行目\n한é"));

    // Marked in its field at once: the box's characters themselves, the edit
    // as a whole, each with a note naming the characters.
    EXPECT_EQ(edit("Edit3")->toolTip(), QStringLiteral("Shift-JISで保存できない文字があります: '𠮷' (U+20BB7)"));
    EXPECT_NE(edit("Edit3")->palette().color(QPalette::Base), edit("Edit4")->palette().color(QPalette::Base));
    EXPECT_EQ(pickList("ComboBox3")->lineEdit()->toolTip(),
              QStringLiteral("Shift-JISで保存できない文字があります: '한' (U+D55C)"));
    EXPECT_EQ(box("Memo2")->extraSelections().size(), 2);

    // Reading any field that holds one names every one of them with its field.
    const QString expected =
        QStringLiteral("Shift-JISで保存できない文字があります。次の文字を消すか別の文字に直してください。\n"
                       "患者氏名: '𠮷' (U+20BB7)\n"
                       "医師: '한' (U+D55C)\n"
                       "紹介文面 2行目: '한' (U+D55C), 'é'");
    EXPECT_EQ(messageOf([&] { fields().text(Field::PatientName); }), expected);
    EXPECT_EQ(messageOf([&] { fields().text(Field::ReferralDoctor); }), expected);
    EXPECT_EQ(fields().line(Field::LetterBody, 0), sj("一行目"));
    EXPECT_EQ(messageOf([&] { fields().line(Field::LetterBody, 1); }), expected);

    // The mark goes with the last such character.
    edit("Edit3")->setText(QStringLiteral("山田"));
    EXPECT_TRUE(edit("Edit3")->toolTip().isEmpty());
    EXPECT_EQ(edit("Edit3")->palette().color(QPalette::Base), edit("Edit4")->palette().color(QPalette::Base));
    box("Memo2")->setPlainText(QStringLiteral("一行目"));
    EXPECT_TRUE(box("Memo2")->extraSelections().isEmpty());
    EXPECT_TRUE(box("Memo2")->toolTip().isEmpty());

    // A wave dash typed by an input method is kept as CP932's tilde.
    edit("Edit8")->setText(QStringLiteral("1\u301C2"));
    EXPECT_EQ(fields().text(Field::Age), QByteArray("1\x81\x60"
                                                    "2"));
}

// Characters a record system writes in a code the encoder does not choose.
const QByteArray kDuplicateCodes[] = {
    QByteArray("\xee\xe0\x8b\xb4\x20\x88\xea\x98\x59"),             // 髙橋 一郎, 髙 as NEC-selected IBM
    QByteArray("\xfb\xfc\x8b\xb4"),                                 // 髙橋, the encoder's own code
    QByteArray("\x8d\x82\x8c\x8c\x88\xb3\x8f\xc7\xfa\x4b\x93\x78"), // 高血圧症Ⅱ度, Ⅱ as IBM
    QByteArray("\x8c\x8c\x88\xb3\x87\x90\x8d\x82\x92\x6c"),         // 血圧≒高値, ≒ as NEC row 13
    QByteArray("\xfa\x5b\x87\x9a\x81\xe6"),                         // ∵ in all three codes
};

TEST_F(FieldsTest, UnchangedFieldsGiveBackTheBytesTheyWereGiven)
{
    for (const QByteArray &bytes : kDuplicateCodes) {
        SCOPED_TRACE(bytes.toHex().constData());
        fields().setText(Field::PatientName, bytes);
        EXPECT_EQ(fields().text(Field::PatientName), bytes);
        fields().setText(Field::ReferralDoctor, bytes);
        EXPECT_EQ(fields().text(Field::ReferralDoctor), bytes);
        fields().clearItems(Field::PhysicianName);
        fields().appendItem(Field::PhysicianName, bytes);
        fields().showItem0(Field::PhysicianName);
        EXPECT_EQ(fields().items(Field::PhysicianName), QList<QByteArray>{bytes});
        EXPECT_EQ(fields().text(Field::PhysicianName), bytes);
        fields().clear(Field::Diseases);
        fields().appendEntry(Field::Diseases, bytes);
        EXPECT_EQ(fields().entry(Field::Diseases, 0), bytes);
        fields().clear(Field::Remarks);
        fields().appendLine(Field::Remarks, "x");
        fields().appendLine(Field::Remarks, bytes);
        EXPECT_EQ(fields().lines(Field::Remarks), (QList<QByteArray>{"x", bytes}));
    }

    // A paragraph wrapped over several rows gives each row's own bytes.
    QByteArray longName;
    for (int i = 0; i < 40; ++i)
        longName += kDuplicateCodes[0];
    fields().clear(Field::ClinicAddress);
    fields().appendLine(Field::ClinicAddress, longName);
    const QList<QByteArray> rows = fields().lines(Field::ClinicAddress);
    ASSERT_GT(rows.size(), 1);
    EXPECT_EQ(rows.join(), longName);

    // What the user changed is written as the encoder writes it, the rest of
    // the letter still as it was given.
    fields().setText(Field::PatientName, kDuplicateCodes[0]);
    edit("Edit3")->setText(edit("Edit3")->text() + u'様');
    EXPECT_EQ(fields().text(Field::PatientName), sj("髙橋 一郎様"));
    EXPECT_EQ(fields().text(Field::PatientName).left(2), QByteArray("\xfb\xfc"));
    fields().clear(Field::Remarks);
    fields().appendLine(Field::Remarks, kDuplicateCodes[2]);
    fields().appendLine(Field::Remarks, kDuplicateCodes[3]);
    QTextCursor end(box("Memo3")->document());
    end.movePosition(QTextCursor::End);
    end.insertText(QStringLiteral("追記"));
    EXPECT_EQ(fields().lines(Field::Remarks), (QList<QByteArray>{sj("高血圧症Ⅱ度"), sj("血圧≒高値"), sj("追記")}));
    // Once the user's change is undone, the box shows what was given again.
    end.deletePreviousChar();
    end.deletePreviousChar();
    EXPECT_EQ(fields().lines(Field::Remarks), (QList<QByteArray>{kDuplicateCodes[2], kDuplicateCodes[3]}));
}

TEST_F(FieldsTest, LineBreaksAreWhatTheUserMeans)
{
    // Shift+Enter in a box starts a new line like Enter.
    QPlainTextEdit *remarks = box("Memo3");
    remarks->setFocus();
    QTest::keyClicks(remarks, QStringLiteral("abc"));
    QTest::keyClick(remarks, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(remarks, QStringLiteral("def"));
    EXPECT_EQ(fields().lines(Field::Remarks), (QList<QByteArray>{"abc", "def"}));

    // Pasted line ends of every kind are line breaks in a box, and spaces in a
    // one-line field or a pick list.
    const QString pasted[] = {
        QStringLiteral("東京都\r\n千代田区"),   QStringLiteral("東京都\r千代田区"),
        QStringLiteral("東京都\n千代田区"),     QStringLiteral("東京都\u2028千代田区"),
        QStringLiteral("東京都\u2029千代田区"),
    };
    for (const QString &text : pasted) {
        SCOPED_TRACE(codec::encode(text).bytes.toHex().constData());
        QGuiApplication::clipboard()->setText(text);

        fields().clear(Field::LetterBody);
        box("Memo2")->setFocus();
        QTest::keyClick(box("Memo2"), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(fields().lines(Field::LetterBody), (QList<QByteArray>{sj("東京都"), sj("千代田区")}));
        EXPECT_TRUE(box("Memo2")->extraSelections().isEmpty()) << "a line break is no unholdable character";
        EXPECT_TRUE(box("Memo2")->toolTip().isEmpty());

        for (QLineEdit *e : {edit("Edit5"), pickList("ComboBox1")->lineEdit()}) {
            e->clear();
            e->setFocus();
            QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(e->text(), QStringLiteral("東京都 千代田区"));
        }
        EXPECT_EQ(fields().text(Field::Address), sj("東京都 千代田区"));
        EXPECT_EQ(fields().text(Field::ReferralHospital), sj("東京都 千代田区"));
    }

    // A line separator at the end of the text leaves no empty last line.
    box("Memo1")->setPlainText(QStringLiteral("a\u2028b\u2028"));
    EXPECT_EQ(fields().lines(Field::ClinicAddress), (QList<QByteArray>{"a", "b"}));
}

} // namespace
} // namespace mirelo::test
