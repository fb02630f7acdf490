/*
 * Lets the physician complete a ReferralForm and choose how to save. build() lays out the boxes
 * the form asks for and files each edit and its message label in maps, under the box or the
 * character code. Any change of text runs recheck(), which reads all boxes through values(),
 * rewrites the messages and enables or disables the button that saves the electronic referral too.
 * The buttons go through choose(), which records the choice and closes the dialog; choice() then
 * gives it back with the texts.
 */
#include "app/ReferralDialog.h"

#include "layout/Fonts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mirelo {

namespace {

using Box = ReferralBox;

// Names and addresses pass through here, and QLabel's automatic detection could take a text with
// tags in it for rich text.
QLabel *plainLabel(const QString &text, QWidget *parent = nullptr)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The box names, for the tests and for tracing a box in the window.
QString boxName(ReferralBox box)
{
    switch (box) {
    case Box::DestinationCode: return QStringLiteral("DestinationCode");
    case Box::Kana: return QStringLiteral("Kana");
    case Box::Family: return QStringLiteral("Family");
    case Box::Given: return QStringLiteral("Given");
    case Box::Insurer: return QStringLiteral("Insurer");
    case Box::Symbol: return QStringLiteral("Symbol");
    case Box::Number: return QStringLiteral("Number");
    case Box::Branch: return QStringLiteral("Branch");
    case Box::State: return QStringLiteral("State");
    case Box::City: return QStringLiteral("City");
    }
    return {};
}

} // namespace

// The order matters: recheck() uses the message labels and m_withDocument, which build() creates.
// It also fills in the first messages, as the labels start empty.
ReferralDialog::ReferralDialog(const ReferralForm &form, QWidget *parent) : QDialog(parent), m_form(form)
{
    setWindowTitle(QStringLiteral("電子紹介状"));
    setFont(windowFont(13));
    build();
    recheck();
}

void ReferralDialog::addBox(QGridLayout *grid, ReferralBox box, const QString &caption, int width)
{
    // rowCount() is one past the last row, so each call adds its box at the foot of the grid.
    const int row = grid->rowCount();
    auto *label = new QLabel(caption);
    auto *edit = new QLineEdit(m_form.values[box]);
    edit->setObjectName(boxName(box));
    edit->setFixedWidth(width);
    // With the buddy set, the mnemonic in the caption moves the focus to the box: Alt+C for
    // "(&C)".
    label->setBuddy(edit);
    // Named by its caption without the key of its mnemonic ("(&C)").
    const qsizetype mnemonic = caption.lastIndexOf(QStringLiteral("(&"));
    edit->setAccessibleName(mnemonic < 0 ? caption : caption.left(mnemonic));
    auto *message = plainLabel({});
    message->setObjectName(boxName(box) + QStringLiteral("Message"));
    message->setWordWrap(true);
    message->setMinimumWidth(260);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1, Qt::AlignLeft);
    grid->addWidget(message, row, 2);
    // A box that the form does not ask for has no entry, so looking it up gives null; build() and
    // box() count on that.
    m_boxes.insert(box, edit);
    m_messages.insert(box, message);
    // Connected after the first text is in the edit, so that filling it does not call recheck()
    // while m_withDocument is still null.
    connect(edit, &QLineEdit::textChanged, this, &ReferralDialog::recheck);
}

// The counterpart of addBox() for a user-defined character, with its own pair of maps. The code is
// the key, so the form must list each code once: a second box with the same code would replace the
// first in the maps.
void ReferralDialog::addCharacterBox(QGridLayout *grid, const AskedCharacter &character)
{
    const int row = grid->rowCount();
    // Both texts go in with one arg() call, so a percent sign in the first is not taken as a place
    // for the second.
    auto *label = plainLabel(QStringLiteral("外字 %1（%2）").arg(character.code, character.fields));
    auto *edit = new QLineEdit(m_form.values.characters.value(character.code));
    edit->setObjectName(QStringLiteral("Character") + character.code);
    edit->setAccessibleName(label->text());
    edit->setFixedWidth(120);
    label->setBuddy(edit);
    auto *message = plainLabel({});
    message->setObjectName(QStringLiteral("Character") + character.code + QStringLiteral("Message"));
    message->setWordWrap(true);
    message->setMinimumWidth(260);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1, Qt::AlignLeft);
    grid->addWidget(message, row, 2);
    m_characterBoxes.insert(character.code, edit);
    m_characterMessages.insert(character.code, message);
    connect(edit, &QLineEdit::textChanged, this, &ReferralDialog::recheck);
}

void ReferralDialog::build()
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(plainLabel(QStringLiteral("紹介状を保存し、電子紹介状を送信用のフォルダに保存します。\n"
                                                "電子紹介状に要る、紹介状にない事柄を確かめてください。")));

    // One grid, so that every box stands in one column.
    auto *grid = new QGridLayout;
    // The message column takes the spare width, so the captions and boxes keep theirs when the
    // dialog grows.
    grid->setColumnStretch(2, 1);
    auto heading = [grid](const QString &text) {
        auto *label = plainLabel(text);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        grid->addWidget(label, grid->rowCount(), 0, 1, 3);
    };
    // A row to read, not to edit: the value spans the box and message columns, and values() does
    // not collect it.
    auto shown = [grid](const QString &caption, const QString &text) {
        const int row = grid->rowCount();
        auto *value = plainLabel(text);
        value->setWordWrap(true);
        grid->addWidget(plainLabel(caption), row, 0);
        grid->addWidget(value, row, 1, 1, 2);
    };
    heading(QStringLiteral("紹介先"));
    shown(QStringLiteral("紹介先"), m_form.destination.isEmpty() ? QStringLiteral("（なし）") : m_form.destination);
    addBox(grid, Box::DestinationCode, QStringLiteral("医療機関コード(&C)"), 120);
    heading(QStringLiteral("患者"));
    shown(QStringLiteral("患者氏名"), m_form.patientName);
    if (m_form.asksName) {
        addBox(grid, Box::Family, QStringLiteral("姓(&F)"), 120);
        addBox(grid, Box::Given, QStringLiteral("名(&G)"), 120);
    }
    addBox(grid, Box::Kana, QStringLiteral("カナ氏名(&K)"), 160);
    addBox(grid, Box::Insurer, QStringLiteral("保険者番号(&I)"), 120);
    addBox(grid, Box::Symbol, QStringLiteral("記号(&S)"), 120);
    addBox(grid, Box::Number, QStringLiteral("番号(&N)"), 120);
    addBox(grid, Box::Branch, QStringLiteral("枝番(&B)"), 40);
    // The address as a whole stands above the two boxes, to compare the prefecture and city with.
    if (m_form.asksAddress) {
        shown(QStringLiteral("住所"), m_form.address);
        addBox(grid, Box::State, QStringLiteral("都道府県(&P)"), 120);
        addBox(grid, Box::City, QStringLiteral("市区町村(&T)"), 160);
    }
    if (!m_form.characters.isEmpty()) {
        heading(QStringLiteral("外字（電子紹介状に入れられない文字）"));
        auto *note =
            plainLabel(QStringLiteral("紹介状にある利用者定義の文字です。電子紹介状ではどう書くかを入力してください"
                                      "（紙の紹介状はそのまま印刷されます）。"));
        note->setWordWrap(true);
        grid->addWidget(note, grid->rowCount(), 0, 1, 3);
        for (const AskedCharacter &character : m_form.characters)
            addCharacterBox(grid, character);
    }
    // The labels and edits in the grid were made without a parent; here the dialog becomes their
    // parent and so their owner.
    layout->addLayout(grid);

    if (!m_form.blockers.isEmpty()) {
        // The first bullet is in the text and join() puts one before each further entry, so two
        // blockers give two bulleted lines.
        auto *blockers = plainLabel(QStringLiteral("次のことはここでは直せません。キャンセルして紹介状か設定を直すか、"
                                                   "紙の紹介状のみ保存してください。\n・")
                                    + m_form.blockers.join(QStringLiteral("\n・")));
        blockers->setObjectName(QStringLiteral("Blockers"));
        blockers->setWordWrap(true);
        blockers->setStyleSheet(QStringLiteral("color: #c00000;"));
        layout->addWidget(blockers);
    }

    auto *buttons = new QHBoxLayout;
    m_withDocument = new QPushButton(QStringLiteral("電子紹介状も保存"));
    m_letterOnly = new QPushButton(QStringLiteral("紙の紹介状のみ保存"));
    m_cancel = new QPushButton(QStringLiteral("キャンセル"));
    // Enter gives 電子紹介状も保存 while it can be pressed, and nothing
    // otherwise; a focused button takes Enter itself.
    m_withDocument->setDefault(true);
    buttons->addStretch();
    for (QPushButton *b : {m_withDocument, m_letterOnly, m_cancel})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(m_withDocument, &QPushButton::clicked, this, [this] { choose(ReferralChoice::Kind::WithDocument); });
    connect(m_letterOnly, &QPushButton::clicked, this, [this] { choose(ReferralChoice::Kind::LetterOnly); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { choose(ReferralChoice::Kind::Cancel); });

    // The boxes in the order shown, then the three buttons.
    QWidget *previous = nullptr;
    // Done after the layouts have joined the dialog, since setTabOrder() needs both widgets in the
    // same window. Boxes not asked for give null and are passed over, so the chain closes around
    // them.
    for (const Box b : kReferralBoxes) {
        if (QLineEdit *edit = m_boxes.value(b)) {
            if (previous)
                setTabOrder(previous, edit);
            previous = edit;
        }
    }
    for (QLineEdit *edit : std::as_const(m_characterBoxes)) {
        if (previous)
            setTabOrder(previous, edit);
        previous = edit;
    }
    for (QPushButton *b : {m_withDocument, m_letterOnly, m_cancel}) {
        setTabOrder(previous, b);
        previous = b;
    }
}

// Checks every box at each change, not just the one typed in, because checkBox() is given the
// values of the whole form. The focus is set while the dialog is not yet visible; afterwards a
// recheck leaves the caret where the physician is typing.
void ReferralDialog::recheck()
{
    const ReferralFormValues now = values();
    QWidget *firstAtFault = nullptr;
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it) {
        const QString problem = checkBox(m_form, now, it.key()).message();
        QLabel *message = m_messages.value(it.key());
        // An empty problem means the box passes; its place then goes to the form's note for that
        // box in grey, or to nothing when there is none.
        message->setText(problem.isEmpty() ? m_form.notes.value(it.key()) : problem);
        message->setStyleSheet(problem.isEmpty() ? QStringLiteral("color: #606060;")
                                                 : QStringLiteral("color: #c00000;"));
        // The map runs in the order of its keys, so the first fault is the one with the lowest
        // ReferralBox value; a character box gets the focus when none of these is at fault.
        if (!problem.isEmpty() && !firstAtFault)
            firstAtFault = it.value();
    }
    for (auto it = m_characterBoxes.cbegin(); it != m_characterBoxes.cend(); ++it) {
        const QString problem = characterBoxProblem(now, it.key());
        QLabel *message = m_characterMessages.value(it.key());
        message->setText(problem);
        message->setStyleSheet(QStringLiteral("color: #c00000;"));
        if (!problem.isEmpty() && !firstAtFault)
            firstAtFault = it.value();
    }
    // The other two buttons do not depend on the checks, so the paper letter can be saved with
    // faults still in the boxes.
    m_withDocument->setEnabled(readyToSend(m_form, now));
    // The caret starts in the first box that needs the physician.
    if (!isVisible() && !m_boxes.isEmpty())
        (firstAtFault ? firstAtFault : m_boxes.first())->setFocus();
}

void ReferralDialog::choose(ReferralChoice::Kind kind)
{
    // Set before the dialog closes, because accept() and reject() emit signals whose receivers may
    // already ask for choice().
    m_chosen = kind;
    if (kind == ReferralChoice::Kind::Cancel)
        reject();
    else
        accept();
}

// Starts from the form's own values and overwrites those that have a box. Without asksName, for
// example, the family and given names come back as the form had them.
ReferralFormValues ReferralDialog::values() const
{
    ReferralFormValues v = m_form.values;
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        v[it.key()] = it.value()->text();
    for (auto it = m_characterBoxes.cbegin(); it != m_characterBoxes.cend(); ++it)
        v.characters[it.key()] = it.value()->text();
    return v;
}

// Escape and the close box reject the dialog without passing through choose(), so the result is
// tested before m_chosen is used. Until the dialog is accepted the kind reads as Cancel, and the
// texts are given in that case as well.
ReferralChoice ReferralDialog::choice() const
{
    return {result() == QDialog::Accepted ? m_chosen : ReferralChoice::Kind::Cancel, values()};
}

QPushButton *ReferralDialog::button(ReferralChoice::Kind kind) const
{
    switch (kind) {
    case ReferralChoice::Kind::WithDocument: return m_withDocument;
    case ReferralChoice::Kind::LetterOnly: return m_letterOnly;
    case ReferralChoice::Kind::Cancel: return m_cancel;
    }
    return nullptr;
}

} // namespace mirelo
