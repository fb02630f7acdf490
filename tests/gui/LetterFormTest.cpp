// The form: a letter shown in the window's controls and given back as the
// physician sees it.

#include "GuiTestSupport.h"
#include "layout/BoxRows.h"
#include "support/FilledLetter.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

namespace mirelo::test {
namespace {

class FormTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        open();
    }
    LetterForm &letterForm() { return window->form(); }

    QStringList rowsOf(Field f)
    {
        QStringList out;
        const Letter letter = shown();
        for (const QByteArray &l : letter.rows(f))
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

// Characters a record system writes in a code the encoder does not choose.
const QByteArray kDuplicateCodes[] = {
    QByteArray("\xee\xe0\x8b\xb4\x20\x88\xea\x98\x59"),             // 髙橋 一郎, 髙 as NEC-selected IBM
    QByteArray("\xfb\xfc\x8b\xb4"),                                 // 髙橋, the encoder's own code
    QByteArray("\x8d\x82\x8c\x8c\x88\xb3\x8f\xc7\xfa\x4b\x93\x78"), // 高血圧症Ⅱ度, Ⅱ as IBM
    QByteArray("\x8c\x8c\x88\xb3\x87\x90\x8d\x82\x92\x6c"),         // 血圧≒高値, ≒ as NEC row 13
    QByteArray("\xfa\x5b\x87\x9a\x81\xe6"),                         // ∵ in all three codes
};

// Bytes that are no whole characters: a piece cut inside a double-byte
// character, a lone trail byte, bytes CP932 does not use.
const QByteArray kBrokenBytes[] = {
    QByteArray("\x82\xa0\x82", 3), QByteArray("abc\x82", 4),          QByteArray("\xa0\xfd\xfe\xff", 4),
    QByteArray("\x81\x5c\\", 3),   QByteArray("\x85\x40\x8b\xb4", 4), // an undefined pair, then a kanji
    QByteArray("\xee\xe0\x82", 3),                                    // a duplicate code, then a cut
};

// A letter whose every text field, entry and row holds `bytes`.
Letter everywhere(const QByteArray &bytes)
{
    Letter l;
    for (Field f : letterFields()) {
        switch (kindOf(f)) {
        case FieldKind::SingleLine:
        case FieldKind::PickList: l.text(f) = bytes; break;
        case FieldKind::CheckedList: l.entries(f) = {Entry{bytes, false}, Entry{"x", true}}; break;
        case FieldKind::MultiLine: l.rows(f) = {"x", bytes}; break;
        }
    }
    return l;
}

TEST_F(FormTest, ShownLetterComesBackAsItWasGiven)
{
    QList<std::pair<std::string, Letter>> cases = {{"empty", Letter{}}, {"full", fullLetter()}};
    Letter ticked = fullLetter();
    ticked.diseases[1].unprinted = true;
    ticked.prescriptions[0].unprinted = true;
    ticked.letterBody = {"", "", sj("前の二行は空")};
    ticked.referralHospital = sj("一覧にない病院");
    cases.append({"ticks, empty rows, a text no item holds", ticked});
    for (const QByteArray &bytes : kDuplicateCodes)
        cases.append({"duplicate codes " + bytes.toHex().toStdString(), everywhere(bytes)});
    for (const QByteArray &bytes : kBrokenBytes)
        cases.append({"broken bytes " + bytes.toHex().toStdString(), everywhere(bytes)});

    letterForm().setPickLists(PickLists::builtIn());
    for (const auto &[name, letter] : cases) {
        SCOPED_TRACE(name);
        letterForm().show(letter);
        const Result<Letter> back = letterForm().letter();
        ASSERT_TRUE(back.ok()) << back.message().toStdString();
        EXPECT_EQ(*back, letter);
    }
}

TEST_F(FormTest, ShowingSomeFieldsLeavesTheOthers)
{
    letterForm().show(fullLetter());
    Letter other;
    other.patientName = sj("別の患者");
    letterForm().show(other, {Field::PatientName, Field::Diseases});
    Letter expected = fullLetter();
    expected.patientName = other.patientName;
    expected.diseases.clear();
    EXPECT_EQ(shown(), expected);
}

TEST_F(FormTest, MultiLineRowsAreRowsWithoutAnEmptyLastRow)
{
    struct Case {
        QString text;
        QStringList rows;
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
        box(Field::LetterBody)->setPlainText(c.text);
        EXPECT_EQ(rowsOf(Field::LetterBody), c.rows) << c.text.toStdString();
        EXPECT_EQ(letterForm().rowCount(Field::LetterBody), c.rows.size());
    }
}

TEST_F(FormTest, ParagraphWiderThanTheBoxIsCutWhereTheBoxWrapsIt)
{
    QPlainTextEdit *memo = box(Field::LetterBody);
    const QString japanese = QString(100, QChar(u'あ'));
    const QString words = paragraph(60);
    memo->setPlainText(japanese + u'\n' + words);

    const QStringList rows = rowsOf(Field::LetterBody);
    ASSERT_GT(rows.size(), 3);

    // The rows of each paragraph put together give the paragraph, and each
    // fits the box's width.
    const qreal width = memo->contentsRect().width() - 2 * memo->document()->documentMargin();
    const QFontMetricsF metrics(memo->document()->defaultFont());
    QString joined;
    QStringList japaneseRows, wordRows;
    for (const QString &l : rows) {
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
    window->show();
    QCoreApplication::processEvents();
    QStringList onScreen;
    auto *layout = memo->document()->documentLayout();
    for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next()) {
        layout->blockBoundingRect(b); // lays the paragraph out
        for (int i = 0; i < b.layout()->lineCount(); ++i) {
            const QTextLine line = b.layout()->lineAt(i);
            onScreen << b.text().mid(line.textStart(), line.textLength());
        }
    }
    EXPECT_EQ(rows, onScreen);

    // mirelo-batch lays the same lines out into the same rows.
    EXPECT_EQ(boxRows({sj(japanese), sj(words)}, boxFormat(Field::LetterBody)), shown().letterBody);
}

TEST_F(FormTest, RowsFollowEditsAndWidth)
{
    QPlainTextEdit *memo = box(Field::Remarks);
    memo->setPlainText(QStringLiteral("one\ntwo\nthree"));
    ASSERT_EQ(letterForm().rowCount(Field::Remarks), 3);

    // An edit in the middle paragraph, as typing would make it.
    QTextCursor cursor(memo->document()->findBlockByNumber(1));
    cursor.insertText(QStringLiteral("second\nand "));
    EXPECT_EQ(rowsOf(Field::Remarks), QStringList({"one", "second", "and two", "three"}));

    // A narrower box breaks the words anew.
    const QString longLine = paragraph(12);
    memo->setPlainText(longLine);
    const int wide = letterForm().rowCount(Field::Remarks);
    memo->resize(memo->width() / 2, memo->height());
    EXPECT_GT(letterForm().rowCount(Field::Remarks), wide);
    EXPECT_EQ(rowsOf(Field::Remarks).join(QString()), longLine);

    // The clinic's address does not wrap: a long line stays one row.
    box(Field::ClinicAddress)->setPlainText(longLine + u'\n' + QStringLiteral("TEL 00"));
    EXPECT_EQ(rowsOf(Field::ClinicAddress), QStringList({longLine, "TEL 00"}));
}

TEST_F(FormTest, PickListsOfferTheirItemsAndKeepTheirText)
{
    QComboBox *combo = pickList(Field::ReferralHospital);
    Letter letter;
    letter.referralHospital = sj("どこにもない病院");
    letterForm().show(letter);

    PickLists lists = PickLists::builtIn();
    lists.referralHospitals = {sj("第一病院"), kDuplicateCodes[0]};
    letterForm().setPickLists(lists);
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentText(), QStringLiteral("どこにもない病院")); // items are offered, not shown
    EXPECT_EQ(pickList(Field::Purpose)->count(), 2);

    // Choosing an item gives the bytes it was offered with.
    combo->setCurrentIndex(1);
    EXPECT_EQ(shown().referralHospital, kDuplicateCodes[0]);
    combo->setCurrentIndex(0);
    EXPECT_EQ(shown().referralHospital, sj("第一病院"));
}

TEST_F(FormTest, TicksAreThePhysiciansMarks)
{
    QListWidget *list = checkedList(Field::Diseases);
    Letter letter;
    letter.diseases = untickedEntries({sj("高血圧症"), sj("糖尿病")});
    letterForm().show(letter);

    // The user's tick is the mark: by the space bar on the selected entry ...
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(shown().diseases, (QList<Entry>{{sj("高血圧症"), false}, {sj("糖尿病"), true}}));
    // ... or by the check box itself.
    list->item(0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(shown().diseases[0].unprinted);
}

TEST_F(FormTest, CharactersCp932CannotHoldAreMarkedWhereTypedAndNamedAllAtOnce)
{
    // Typed through an input method, as Japanese text is.
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("山田𠮷"));
    QApplication::sendEvent(edit(Field::PatientName), &typed);
    EXPECT_EQ(edit(Field::PatientName)->text(), QStringLiteral("山田𠮷"));
    pickList(Field::ReferralDoctor)->setEditText(QStringLiteral("한先生"));
    box(Field::LetterBody)->setPlainText(QStringLiteral("一行目\n한é"));

    // Marked in its field at once: the box's characters themselves, the edit
    // as a whole, each with a note naming the characters.
    EXPECT_EQ(edit(Field::PatientName)->toolTip(),
              QStringLiteral("紹介状に使えない文字があります（Shift-JISにない文字）。\n"
                             "「𠮷」を「吉」に置き換えてください（U+20BB7）"));
    EXPECT_NE(edit(Field::PatientName)->palette().color(QPalette::Base),
              edit(Field::BirthDate)->palette().color(QPalette::Base));
    EXPECT_EQ(pickList(Field::ReferralDoctor)->lineEdit()->toolTip(),
              QStringLiteral("紹介状に使えない文字があります（Shift-JISにない文字）。\n"
                             "「한」を消すか、別の文字に直してください（U+D55C）"));
    EXPECT_EQ(box(Field::LetterBody)->toolTip(),
              QStringLiteral("紹介状に使えない文字があります（Shift-JISにない文字）。\n"
                             "「한」を消すか、別の文字に直してください（U+D55C）\n"
                             "「é」を消すか、別の文字に直してください（U+00E9）"));
    EXPECT_EQ(box(Field::LetterBody)->extraSelections().size(), 2);

    // The letter names every one of them with its field, and the fields that
    // hold none are as they were.
    EXPECT_EQ(letterForm().letter().message(),
              QStringLiteral("紹介状に使えない文字があります（Shift-JISにない文字）。\n"
                             "患者氏名: 「𠮷」を「吉」に置き換えてください（U+20BB7）\n"
                             "医師: 「한」を消すか、別の文字に直してください（U+D55C）\n"
                             "紹介文面 2行目: 「한」を消すか、別の文字に直してください（U+D55C）\n"
                             "紹介文面 2行目: 「é」を消すか、別の文字に直してください（U+00E9）"));
    EXPECT_EQ(letterForm().holdableLetter().letterBody.value(0), sj("一行目"));
    EXPECT_EQ(letterForm().text(Field::PatientName), std::nullopt);
    EXPECT_EQ(letterForm().text(Field::BirthDate), QByteArray());

    // The mark goes with the last such character.
    edit(Field::PatientName)->setText(QStringLiteral("山田"));
    EXPECT_TRUE(edit(Field::PatientName)->toolTip().isEmpty());
    EXPECT_EQ(edit(Field::PatientName)->palette().color(QPalette::Base),
              edit(Field::BirthDate)->palette().color(QPalette::Base));
    box(Field::LetterBody)->setPlainText(QStringLiteral("一行目"));
    EXPECT_TRUE(box(Field::LetterBody)->extraSelections().isEmpty());
    EXPECT_TRUE(box(Field::LetterBody)->toolTip().isEmpty());
    pickList(Field::ReferralDoctor)->setEditText(QString());
    EXPECT_TRUE(letterForm().letter().ok());

    // A wave dash typed by an input method is kept as CP932's tilde.
    edit(Field::Age)->setText(QStringLiteral("1\u301C2"));
    EXPECT_EQ(shown().age, QByteArray("1\x81\x60"
                                      "2"));
}

TEST_F(FormTest, ChangedTextIsEncodedAnewTheRestKeepsItsBytes)
{
    // A paragraph wrapped over several rows gives each row's own bytes.
    QByteArray longName;
    for (int i = 0; i < 40; ++i)
        longName += kDuplicateCodes[0];
    Letter letter;
    letter.patientName = kDuplicateCodes[0];
    letter.remarks = boxRows({longName}, boxFormat(Field::Remarks));
    ASSERT_GT(letter.remarks.size(), 1);
    letterForm().show(letter);
    EXPECT_EQ(shown().remarks, letter.remarks);
    EXPECT_EQ(shown().remarks.join(), longName);

    // What the user changed is written as the encoder writes it, the rest of
    // the letter still as it was given.
    edit(Field::PatientName)->setText(edit(Field::PatientName)->text() + u'様');
    EXPECT_EQ(shown().patientName, sj("髙橋 一郎様"));
    EXPECT_EQ(shown().patientName.left(2), QByteArray("\xfb\xfc"));
    letter.remarks = {kDuplicateCodes[2], kDuplicateCodes[3]};
    letterForm().show(letter, {Field::Remarks});
    QTextCursor end(box(Field::Remarks)->document());
    end.movePosition(QTextCursor::End);
    end.insertText(QStringLiteral("追記"));
    EXPECT_EQ(shown().remarks, (QList<QByteArray>{sj("高血圧症Ⅱ度"), sj("血圧≒高値"), sj("追記")}));
    // Once the user's change is undone, the box shows what was given again.
    end.deletePreviousChar();
    end.deletePreviousChar();
    EXPECT_EQ(shown().remarks, (QList<QByteArray>{kDuplicateCodes[2], kDuplicateCodes[3]}));
}

TEST_F(FormTest, LineBreaksAreWhatTheUserMeans)
{
    // Shift+Enter in a box starts a new line like Enter.
    QPlainTextEdit *remarks = box(Field::Remarks);
    remarks->setFocus();
    QTest::keyClicks(remarks, QStringLiteral("abc"));
    QTest::keyClick(remarks, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(remarks, QStringLiteral("def"));
    EXPECT_EQ(shown().remarks, (QList<QByteArray>{"abc", "def"}));

    // Pasted line ends of every kind are line breaks in a box, and spaces in a
    // one-line field or a pick list.
    const QString pasted[] = {
        QStringLiteral("東京都\r\n千代田区"),   QStringLiteral("東京都\r千代田区"),
        QStringLiteral("東京都\n千代田区"),     QStringLiteral("東京都\u2028千代田区"),
        QStringLiteral("東京都\u2029千代田区"),
    };
    for (const QString &text : pasted) {
        SCOPED_TRACE(codec::encodeHoldable(text).toHex().constData());
        QGuiApplication::clipboard()->setText(text);

        box(Field::LetterBody)->clear();
        box(Field::LetterBody)->setFocus();
        QTest::keyClick(box(Field::LetterBody), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(shown().letterBody, (QList<QByteArray>{sj("東京都"), sj("千代田区")}));
        EXPECT_TRUE(box(Field::LetterBody)->extraSelections().isEmpty()) << "a line break is no unholdable character";
        EXPECT_TRUE(box(Field::LetterBody)->toolTip().isEmpty());

        for (QLineEdit *e : {edit(Field::Address), pickList(Field::ReferralHospital)->lineEdit()}) {
            e->clear();
            e->setFocus();
            QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(e->text(), QStringLiteral("東京都 千代田区"));
        }
        EXPECT_EQ(shown().address, sj("東京都 千代田区"));
        EXPECT_EQ(shown().referralHospital, sj("東京都 千代田区"));
    }

    // A line separator at the end of the text leaves no empty last row.
    box(Field::Remarks)->setPlainText(QStringLiteral("a\u2028b\u2028"));
    EXPECT_EQ(shown().remarks, (QList<QByteArray>{"a", "b"}));
}

// A one-line field shows about a dozen characters: a longer destination or
// address shows whole in its tool tip, after the note on a character it
// cannot hold; so does the clinic's address when a row is wider than its box.
TEST_F(FormTest, ALongTextShowsWholeInItsToolTip)
{
    window->show(); // a pick list lays out its edit part when shown
    const QString hospital = QStringLiteral("地方独立行政法人東京都立病院機構東京都立見本市病院");
    const QString address = QStringLiteral("東京都板橋区常盤台一丁目2番3号みほんマンション101号室");
    for (QLineEdit *e : {pickList(Field::ReferralHospital)->lineEdit(), edit(Field::Address)}) {
        e->setText(QStringLiteral("短い"));
        EXPECT_EQ(e->toolTip(), QString());
    }
    pickList(Field::ReferralHospital)->setEditText(hospital);
    edit(Field::Address)->setText(address);
    EXPECT_EQ(pickList(Field::ReferralHospital)->lineEdit()->toolTip(), hospital);
    EXPECT_EQ(edit(Field::Address)->toolTip(), address);

    edit(Field::Address)->setText(address + QStringLiteral("𠮷"));
    EXPECT_EQ(edit(Field::Address)->toolTip(),
              QStringLiteral("紹介状に使えない文字があります（Shift-JISにない文字）。\n"
                             "「𠮷」を「吉」に置き換えてください（U+20BB7）\n\n")
                  + address + QStringLiteral("𠮷"));
    edit(Field::Address)->setText(QStringLiteral("短い"));
    EXPECT_EQ(edit(Field::Address)->toolTip(), QString());

    // The clinic's address does not wrap: a row wider than its box shows the
    // whole address; a box that wraps never needs it.
    const QString clinic = QStringLiteral("〒100-0001　東京都千代田区見本町一丁目2番3号\nTEL/FAX 03-0000-0000");
    box(Field::ClinicAddress)->setPlainText(clinic);
    EXPECT_EQ(box(Field::ClinicAddress)->toolTip(), clinic);
    box(Field::ClinicAddress)->setPlainText(QStringLiteral("〒100-0001\nTEL 03"));
    EXPECT_EQ(box(Field::ClinicAddress)->toolTip(), QString());
    box(Field::LetterBody)->setPlainText(hospital + hospital);
    EXPECT_EQ(box(Field::LetterBody)->toolTip(), QString());
}

// A paste of several lines into a one-line field or a pick list is one undo
// step: Ctrl+Z gives back what was there, whichever way it was pasted.
TEST_F(FormTest, APasteOfSeveralLinesIsOneUndoStep)
{
    const QString clip = QStringLiteral("千代田区\n見本町1-2");
    const QString joined = QStringLiteral("千代田区 見本町1-2");
    auto undo = [](QLineEdit *e) { QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier); };
    const struct {
        const char *what;
        QLineEdit *edit;
    } fields[] = {{"line edit", edit(Field::Address)}, {"pick list", pickList(Field::ReferralHospital)->lineEdit()}};
    for (const auto &f : fields) {
        SCOPED_TRACE(f.what);
        QLineEdit *e = f.edit;
        e->clear();
        e->setFocus();
        QTest::keyClicks(e, QStringLiteral("abc"));
        QGuiApplication::clipboard()->setText(clip);

        // Ctrl+V, then Ctrl+Z: the text typed before it comes back.
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(e->text(), QStringLiteral("abc") + joined);
        undo(e);
        EXPECT_EQ(e->text(), QStringLiteral("abc"));
        e->redo();
        EXPECT_EQ(e->text(), QStringLiteral("abc") + joined);

        // Typing after the paste is a step of its own.
        QTest::keyClicks(e, QStringLiteral("x"));
        undo(e);
        EXPECT_EQ(e->text(), QStringLiteral("abc") + joined);
        undo(e);
        EXPECT_EQ(e->text(), QStringLiteral("abc"));

        // Pasted over a selection: Ctrl+Z gives the selected text back.
        e->setSelection(1, 1);
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(e->text(), QStringLiteral("a") + joined + QStringLiteral("c"));
        undo(e);
        EXPECT_EQ(e->text(), QStringLiteral("abc"));

        // Pasted into an empty field from its context menu.
        e->clear();
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), e->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(e, &menuEvent);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction *paste = nullptr;
        for (QAction *a : menu->actions())
            if (a->text().startsWith(QStringLiteral("&Paste")))
                paste = a;
        ASSERT_NE(paste, nullptr);
        paste->trigger();
        menu->close();
        EXPECT_EQ(e->text(), joined);
        undo(e);
        EXPECT_EQ(e->text(), QString());

        // Dropped.
        QTest::keyClicks(e, QStringLiteral("abc"));
        QMimeData data;
        data.setText(clip);
        const QPoint end(e->width() - 2, e->height() / 2);
        QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(e, &enter);
        QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(e, &drop);
        EXPECT_EQ(e->text(), QStringLiteral("abc") + joined);
        undo(e);
        EXPECT_EQ(e->text(), QStringLiteral("abc"));
    }
    EXPECT_EQ(shown().address, "abc");
}

// ファイル名 takes full-width digits and Latin letters, as an input method
// left on types them, as ASCII; the other fields keep them.
TEST_F(FormTest, AFullWidthPatientNumberIsTakenAsAscii)
{
    QLineEdit *number = edit(Field::PatientNumber);
    EXPECT_TRUE(number->inputMethodHints() & Qt::ImhLatinOnly);
    number->setFocus();
    auto commit = [](QLineEdit *e, const QString &text) {
        QInputMethodEvent composing(text, {});
        QCoreApplication::sendEvent(e, &composing);
        QInputMethodEvent committed;
        committed.setCommitString(text);
        QCoreApplication::sendEvent(e, &committed);
    };
    commit(number, QStringLiteral("１００２"));
    EXPECT_EQ(number->text(), QStringLiteral("1002"));
    QTest::sendKeyEvent(QTest::Click, number, Qt::Key_unknown, QStringLiteral("Ａ"), Qt::NoModifier);
    QGuiApplication::clipboard()->setText(QStringLiteral("ｋ－７"));
    QTest::keyClick(number, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(number->text(), QStringLiteral("1002Ak－7")); // the full-width hyphen is no letter
    EXPECT_EQ(shown().patientNumber, sj("1002Ak－7"));
    QTest::keyClick(number, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(number->text(), QStringLiteral("1002A"));

    commit(edit(Field::Address), QStringLiteral("見本町１－２"));
    EXPECT_EQ(edit(Field::Address)->text(), QStringLiteral("見本町１－２"));
    // A number a file gave is shown as it was given.
    Letter letter;
    letter.patientNumber = sj("１００２");
    letterForm().show(letter, {Field::PatientNumber});
    EXPECT_EQ(shown().patientNumber, sj("１００２"));
}

} // namespace
} // namespace mirelo::test
