#pragma once
// The tab 紹介台帳 of the dialog 履歴: the clinic's referral ledger, newest
// first, filtered by the letter date's month, a patient number, replies not
// yet received and the rows that count for the month's fee; rows whose reply
// is later than the clinic's days stand out. 返書受領 records a reply, 開く
// opens the row's letter as 保存から does, CSV書き出し writes the rows shown.
// Every control is reached by Tab; Enter on a row opens it.

#include "app/HistoryChoice.h"
#include "ledger/LedgerIndex.h"

#include <QDate>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace mirelo {

class LedgerModel;

class LedgerView : public QWidget {
    Q_OBJECT
public:
    struct Setup {
        QString saveFolder;
        QList<QByteArray> hospitalCodes; // byouincode=, for the fee's destination
        int replyDays = 30;              // hensyokigen=
        QDate today;
    };
    explicit LedgerView(const Setup &setup, QWidget *parent = nullptr);
    ~LedgerView() override;

    // What 返書受領 asks (none: cancelled) and where CSV書き出し writes (none:
    // cancelled); dialogs of their own unless a test sets them.
    std::function<std::optional<LedgerReply>(const LedgerRow &row)> askReply;
    std::function<std::optional<QString>()> chooseCsvFile;

    QTableView *table() const { return m_table; }
    QLabel *note() const { return m_note; }
    QComboBox *month() const { return m_month; }
    QLineEdit *patient() const { return m_patient; }
    QCheckBox *pendingOnly() const { return m_pending; }
    QCheckBox *feeOnly() const { return m_feeOnly; }
    QPushButton *replyButton() const { return m_reply; }
    QPushButton *openButton() const { return m_open; }
    QPushButton *csvButton() const { return m_csv; }

    static QString title(); // "紹介台帳"

signals:
    void chosen(const HistoryChoice &choice);

private:
    void refilter();
    void recordReply();
    void openRow();
    void writeCsv();
    std::optional<qsizetype> currentRow() const; // into the ledger's rows
    void say(const QStringList &lines);

    Setup m_setup;
    Ledger m_ledger;
    QList<bool> m_counts; // beside m_ledger.rows
    QList<QDate> m_months;
    LedgerModel *m_model = nullptr;
    QTableView *m_table = nullptr;
    QLabel *m_note = nullptr;
    QComboBox *m_month = nullptr;
    QLineEdit *m_patient = nullptr;
    QCheckBox *m_pending = nullptr;
    QCheckBox *m_feeOnly = nullptr;
    QPushButton *m_reply = nullptr;
    QPushButton *m_open = nullptr;
    QPushButton *m_csv = nullptr;
};

} // namespace mirelo
