/*
 * Turns a HistoryRequest into two tabs and gives back one HistoryChoice. Each view gets its data
 * from the request and emits chosen; the handler stores the choice before it accepts, so choice()
 * is already set when the dialog ends. 閉じる rejects instead, which leaves m_choice at its default,
 * Kind::Close.
 */
#include "app/HistoryDialog.h"

#include "app/LedgerView.h"
#include "app/PatientLettersView.h"
#include "letter/Paths.h"
#include "saved/SavedLetter.h"
#include "layout/Fonts.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace mirelo {

HistoryDialog::HistoryDialog(const HistoryRequest &request, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("履歴"));
    setFont(windowFont(13));
    resize(760, 420);
    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("HistoryTabs"));
    layout->addWidget(m_tabs);
    auto *close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    close->button(QDialogButtonBox::Close)->setText(QStringLiteral("閉じる"));
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(close);

    auto *letters = new PatientLettersView(request, this);
    connect(letters, &PatientLettersView::chosen, this, [this](const HistoryChoice &choice) {
        m_choice = choice;
        accept();
    });
    addTab(letters, patientLettersTitle());
    letters->setFocus();

    // LedgerView reads the ledger of the save folder in its constructor, so opening the dialog
    // costs that read even when the physician stays on the first tab.
    auto *ledger = new LedgerView(
        {nativePath(saveFolderPath(request.workFolder)), request.hospitalCodes, request.replyDays, request.today},
        this);
    connect(ledger, &LedgerView::chosen, this, [this](const HistoryChoice &choice) {
        m_choice = choice;
        accept();
    });
    addTab(ledger, LedgerView::title());
}

void HistoryDialog::addTab(QWidget *page, const QString &title)
{
    m_tabs->addTab(page, title);
}

QString HistoryDialog::patientLettersTitle()
{
    return QStringLiteral("この患者の紹介状");
}

} // namespace mirelo
