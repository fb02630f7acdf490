/*
 * Offers the stored phrases for insertion into a text box. The keys, the context menu and the menu
 * at the caret all end in insert(), which looks a phrase up by its index in m_phrases.all(). The
 * menus are built anew at each opening from that same list, so a phrase that addSelection() has
 * saved and appended shows at the next one.
 */
#include "app/PhraseMenu.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextBlock>

namespace mirelo {
namespace {

// The first nine phrases have Ctrl+1 to Ctrl+9.
constexpr int kNumberedPhrases = 9;
// How much of a phrase its menu entry shows; the tool tip shows it whole.
constexpr qsizetype kEntryCharacters = 24;

// Index 0 gives Ctrl+1 and 8 gives Ctrl+9. The index must stay below kNumberedPhrases, since the
// key codes after Key_9 are not digits.
QKeySequence phraseKey(qsizetype index)
{
    return QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key(Qt::Key_1 + int(index))));
}

QString entryText(qsizetype index, const QString &phrase)
{
    QString start = phrase.section(u'\n', 0, 0);
    // A first line of 30 characters shows as 24 and the ellipsis; a short first line gets the
    // ellipsis too when more lines follow.
    if (start.size() > kEntryCharacters || phrase.contains(u'\n'))
        start = start.left(kEntryCharacters) + QStringLiteral("…");
    // Doubled after the cut, so that no pair is split; a single & would mark a mnemonic.
    start.replace(u'&', QStringLiteral("&&"));
    return index < kNumberedPhrases ? QStringLiteral("&%1 %2").arg(index + 1).arg(start) : start;
}

} // namespace

PhraseMenu::PhraseMenu(QPlainTextEdit *box, const Phrases &phrases, const QString &ownPath,
                       std::function<void(const QString &)> tell)
    : QObject(box),
      m_box(box),
      m_phrases(phrases),
      m_ownPath(ownPath),
      m_tell(std::move(tell))
{
    // All nine keys are made whatever the number of phrases, so one added later has its key at
    // once; insert() ignores an index without a phrase.
    for (int i = 0; i < kNumberedPhrases; ++i) {
        auto *key = new QShortcut(phraseKey(i), box, nullptr, nullptr, Qt::WidgetShortcut);
        connect(key, &QShortcut::activated, this, [this, i] { insert(i); });
    }
    auto *menuKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), box, nullptr, nullptr, Qt::WidgetShortcut);
    connect(menuKey, &QShortcut::activated, this, &PhraseMenu::popUpAtCaret);
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(box, &QWidget::customContextMenuRequested, this, &PhraseMenu::showContextMenu);
}

QString PhraseMenu::menuTitle()
{
    return QStringLiteral("定型文");
}

void PhraseMenu::insert(qsizetype index)
{
    const QStringList all = m_phrases.all();
    if (index < 0 || index >= all.size())
        return;
    // textCursor() gives a copy, so the box's caret follows it once it is set back below.
    QTextCursor cursor = m_box->textCursor();
    cursor.beginEditBlock();
    cursor.insertText(all[index]);
    cursor.endEditBlock();
    m_box->setTextCursor(cursor);
    m_box->ensureCursorVisible();
}

void PhraseMenu::addSelection()
{
    const QString selected = m_box->textCursor().selectedText();
    // The file comes first: when the write fails, the list in memory stays as it was.
    if (const Result<void> added = addOwnPhrase(m_ownPath, selected); !added) {
        m_tell(added.message());
        return;
    }
    m_phrases.own << asPhrase(selected);
    const qsizetype number = m_phrases.all().size();
    m_tell(number <= kNumberedPhrases
               ? QStringLiteral("自分の定型文に加えました（%1番目、Ctrl+%1 で入ります）").arg(number)
               : QStringLiteral("自分の定型文に加えました（%1番目、右クリックの「定型文」から入ります）").arg(number));
}

QMenu *PhraseMenu::phraseMenu(QWidget *parent)
{
    auto *menu = new QMenu(menuTitle() + QStringLiteral("(&T)"), parent);
    menu->setObjectName(QStringLiteral("PhraseMenu"));
    menu->setToolTipsVisible(true);
    const QStringList all = m_phrases.all();
    if (all.isEmpty()) {
        menu->addAction(QStringLiteral("定型文はありません（mirelo.ini と同じフォルダの %1 に書きます）")
                            .arg(clinicPhrasesFileName()))
            ->setEnabled(false);
    }
    for (qsizetype i = 0; i < all.size(); ++i) {
        // With 3 clinic phrases the line stands before index 3; with none, i > 0 keeps it from
        // opening the menu.
        if (i == m_phrases.clinic.size() && i > 0)
            menu->addSeparator();
        QAction *entry = menu->addAction(entryText(i, all[i]), this, [this, i] { insert(i); });
        entry->setToolTip(all[i]);
        if (i < kNumberedPhrases) {
            entry->setShortcut(phraseKey(i));
            entry->setShortcutVisibleInContextMenu(true);
        }
    }
    menu->addSeparator();
    QAction *add =
        menu->addAction(QStringLiteral("選択した文を自分の定型文に加える(&A)"), this, &PhraseMenu::addSelection);
    add->setEnabled(m_box->textCursor().hasSelection());
    return menu;
}

void PhraseMenu::showContextMenu(const QPoint &position)
{
    QMenu *menu = m_box->createStandardContextMenu(position);
    menu->addSeparator();
    // A child of the standard menu, so the delete below takes it along.
    menu->addMenu(phraseMenu(menu));
    menu->exec(m_box->viewport()->mapToGlobal(position));
    delete menu;
}

void PhraseMenu::popUpAtCaret()
{
    QMenu *menu = phraseMenu(m_box);
    menu->exec(m_box->viewport()->mapToGlobal(m_box->cursorRect().bottomLeft()));
    delete menu;
}

} // namespace mirelo
