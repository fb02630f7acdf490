#pragma once
// The dialog 履歴: one tab for each kind of record, the patient's own letters
// (この患者の紹介状) first. Each tab is reached by the keyboard (Ctrl+Tab,
// or Tab to the tab bar and the arrow keys); a tab that chooses a letter
// closes the dialog with its choice.

#include "app/HistoryChoice.h"

#include <QDialog>

class QTabWidget;

namespace mirelo {

class HistoryDialog : public QDialog {
    Q_OBJECT
public:
    explicit HistoryDialog(const HistoryRequest &request, QWidget *parent = nullptr);

    // Adds a tab after those there are (the clinic's ledger, say).
    void addTab(QWidget *page, const QString &title);

    HistoryChoice choice() const { return m_choice; }
    QTabWidget *tabs() const { return m_tabs; }

    static QString patientLettersTitle(); // "この患者の紹介状"

private:
    QTabWidget *m_tabs;
    HistoryChoice m_choice;
};

} // namespace mirelo
