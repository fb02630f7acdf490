/*
 * Shows one patient's earlier letters as a list with two buttons, and reports which letter was
 * picked and what to do with it. The constructor fills the list from the request; from then on,
 * moving the current row passes through selectionChanged(), which sets the buttons, and a click or
 * an activated row passes through choose(), which emits the signal. Both find the letter by its
 * row number, so the list and m_letters must stay in the same order. Opening or reusing the letter
 * is left to whoever receives the signal.
 */
#include "app/PatientLettersView.h"

#include "letter/TextCodec.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace mirelo {

PatientLettersView::PatientLettersView(const HistoryRequest &request, QWidget *parent)
    : QWidget(parent),
      m_letters(request.letters)
{
    auto *layout = new QVBoxLayout(this);
    QString heading;
    // The number is tested first, since an empty list also fits the case where no patient is
    // loaded.
    if (request.patientNumber.isEmpty())
        heading =
            QStringLiteral("患者が読み込まれていません（新規、保存から、または起動時の読み込みのあとに表示します）");
    else if (m_letters.isEmpty())
        heading =
            QStringLiteral("ファイル名 %1 の保存した紹介状はありません").arg(codec::decode(request.patientNumber));
    else
        heading = QStringLiteral("ファイル名 %1 の保存した紹介状（新しい順、%2通）")
                      .arg(codec::decode(request.patientNumber))
                      .arg(m_letters.size());
    auto *label = new QLabel(heading, this);
    // Plain text keeps QLabel from reading markup into a decoded patient number.
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QStringLiteral("PatientLettersHeading"));
    layout->addWidget(label);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("PatientLetters"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setHeaderLabels({QStringLiteral("日付"), QStringLiteral("紹介先"), QStringLiteral("診療科"),
                             QStringLiteral("紹介目的"), QStringLiteral("電子紹介状"), QStringLiteral("ファイル")});
    // Rows are added in the order the request gives and the list is not sorted, so row 2 is
    // m_letters[2]. Sorting the widget alone would make the buttons act on another letter.
    for (const EarlierLetter &letter : m_letters) {
        const EarlierLetterTexts t = earlierLetterTexts(letter);
        auto *item = new QTreeWidgetItem(m_list, {t.date, t.hospital, t.department, t.purpose,
                                                  letter.electronicReferral ? QStringLiteral("あり") : QString(),
                                                  letter.fileName});
        // An unreadable letter keeps its row, in red, so that the rows after it still match
        // m_letters.
        if (!letter.readable())
            item->setForeground(1, QColor(0xc0, 0, 0));
        item->setToolTip(1, t.hospital);
    }
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    label->setBuddy(m_list);
    layout->addWidget(m_list);
    setFocusProxy(m_list);

    auto *buttons = new QHBoxLayout;
    m_open = new QPushButton(QStringLiteral("開く"), this);
    m_open->setObjectName(QStringLiteral("OpenEarlier"));
    m_open->setToolTip(QStringLiteral("保存したときのままの紹介状を開きます（保存からと同じ）"));
    m_reuse = new QPushButton(QStringLiteral("今日の紹介状に使う"), this);
    m_reuse->setObjectName(QStringLiteral("ReuseEarlier"));
    m_reuse->setToolTip(QStringLiteral("紹介先、診療科、医師、紹介目的、紹介文面、備考をこの紹介状から使います。\n"
                                       "患者、病名、処方、日付、年齢は今日のままです"));
    buttons->addWidget(m_open);
    buttons->addWidget(m_reuse);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(m_open, &QPushButton::clicked, this, [this] { choose(HistoryChoice::Kind::Open); });
    connect(m_reuse, &QPushButton::clicked, this, [this] { choose(HistoryChoice::Kind::Reuse); });
    // Enter or a double click on a letter opens it, as the file dialog of 保存から does.
    connect(m_list, &QTreeWidget::itemActivated, this, [this] { choose(HistoryChoice::Kind::Open); });
    connect(m_list, &QTreeWidget::currentItemChanged, this, &PatientLettersView::selectionChanged);
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    // An empty list never changes its current item, so this call is what disables the buttons
    // then.
    selectionChanged();
}

void PatientLettersView::selectionChanged()
{
    const int row = m_list->currentItem() ? m_list->indexOfTopLevelItem(m_list->currentItem()) : -1;
    // The row is checked first: with no current item it is -1, which must not index m_letters.
    const bool usable = row >= 0 && m_letters[row].readable();
    m_open->setEnabled(usable);
    m_reuse->setEnabled(usable);
}

void PatientLettersView::choose(HistoryChoice::Kind kind)
{
    const int row = m_list->currentItem() ? m_list->indexOfTopLevelItem(m_list->currentItem()) : -1;
    // Enter or a double click arrives here even while the buttons are disabled, so the same
    // condition is tested again.
    if (row < 0 || !m_letters[row].readable())
        return;
    emit chosen({kind, m_letters[row].path});
}

} // namespace mirelo
