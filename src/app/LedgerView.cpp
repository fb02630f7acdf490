/*
 * Shows the clinic's ledger as a filtered table, records replies in it and writes the shown rows
 * as CSV. The ledger is read once, in the constructor; m_counts and m_months are worked out from
 * its rows, and all three are indexed by ledger row. A changed filter runs refilter, which hands
 * the model the ledger rows to show. The buttons for a single letter go the other way, from the
 * table's current row through currentRow to the ledger row. A recorded reply replaces its row in
 * place, so these indexes stay valid.
 */
#include "app/LedgerView.h"

#include "files/AtomicFile.h"
#include "ledger/LedgerColumns.h"
#include "ledger/LedgerCsv.h"
#include "ledger/LedgerFilter.h"
#include "ledger/LedgerSave.h"
#include "ledger/MonthFee.h"
#include "letter/TextCodec.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QVBoxLayout>

namespace mirelo {

// The rows shown: indexes into the ledger's rows, in its order.
class LedgerModel : public QAbstractTableModel {
public:
    // Keeps references to the view's own ledger, counts and setup, not copies: a row replaced in
    // the ledger is what the next data() call reads, but the table learns of it only through
    // rowChanged.
    LedgerModel(const Ledger &ledger, const QList<bool> &counts, const LedgerView::Setup &setup, QObject *parent)
        : QAbstractTableModel(parent),
          m_ledger(ledger),
          m_counts(counts),
          m_setup(setup)
    {
    }

    // A full reset, since a filter can change any number of rows at once. It also clears the
    // table's current row and selection, which is why refilter selects a row afterwards.
    void show(QList<qsizetype> shown)
    {
        beginResetModel();
        m_shown = std::move(shown);
        endResetModel();
    }
    // Takes a ledger row, not a table row, and looks up where it is shown. A row the filters hide
    // is not found and needs no repaint.
    void rowChanged(qsizetype ledgerRow)
    {
        const qsizetype at = m_shown.indexOf(ledgerRow);
        if (at >= 0)
            emit dataChanged(index(int(at), 0), index(int(at), kLedgerColumnCount - 1));
    }
    // From table row to ledger row: with ledger rows 2, 5 and 9 shown, table row 1 gives 5. A
    // table row out of range gives -1.
    qsizetype ledgerRow(int shownRow) const { return m_shown.value(shownRow, -1); }
    const QList<qsizetype> &shown() const { return m_shown; }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_shown.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : kLedgerColumnCount; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return ledgerColumnTitle(LedgerColumn(section));
        return {};
    }
    // Cells are worked out when the view asks for them; no text is kept for each row. An overdue
    // row gets a pale red background and a tooltip with the number of days allowed; on other rows
    // the tooltip repeats the cell, so text cut off by the column width can still be read.
    QVariant data(const QModelIndex &index, int role) const override
    {
        const qsizetype i = m_shown.value(index.row(), -1);
        if (i < 0)
            return {};
        const LedgerRow &row = m_ledger.rows[i];
        const bool late = replyOverdue(row, m_setup.replyDays, m_setup.today);
        switch (role) {
        case Qt::DisplayRole: return ledgerCell(row, LedgerColumn(index.column()), m_counts.value(i));
        case Qt::BackgroundRole: return late ? QVariant(QColor(0xff, 0xdd, 0xdd)) : QVariant();
        case Qt::ToolTipRole:
            if (late)
                return QStringLiteral("返書がまだありません（保存から%1日を過ぎています）").arg(m_setup.replyDays);
            return ledgerCell(row, LedgerColumn(index.column()), m_counts.value(i));
        default: return {};
        }
    }

private:
    const Ledger &m_ledger;
    const QList<bool> &m_counts;
    const LedgerView::Setup &m_setup;
    QList<qsizetype> m_shown;
};

namespace {

// 返書受領: the day the reply came and a short note.
std::optional<LedgerReply> askReplyDialog(const LedgerRow &row, const QDate &today, QWidget *parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("返書受領"));
    auto *form = new QFormLayout(&dialog);
    // One arg call with all five texts fills the places in a single pass, so a name that happens
    // to hold "%2" is shown as it is and not filled in again.
    auto *about = new QLabel(QStringLiteral("%1 %2　%3 %4（%5）")
                                 .arg(row.entry.patientNumber, row.entry.patientName, row.entry.hospital,
                                      row.entry.department, row.entry.letterDate),
                             &dialog);
    // The texts come from saved letters; without this the label would guess the format and could
    // take a name with tags in it for rich text.
    about->setTextFormat(Qt::PlainText);
    form->addRow(about);
    // Starts from the reply already recorded, if there is one, so pressing 返書受領 again on an
    // answered letter corrects the earlier day and note.
    auto *date = new QDateEdit(row.entry.reply ? row.entry.reply->date : today, &dialog);
    date->setCalendarPopup(true);
    date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    form->addRow(QStringLiteral("受領日"), date);
    auto *note = new QLineEdit(row.entry.reply ? row.entry.reply->note : QString(), &dialog);
    note->setMaxLength(200);
    form->addRow(QStringLiteral("メモ"), note);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("記録する"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return LedgerReply{date->date(), note->text()};
}

} // namespace

// m_counts is computed from m_ledger.rows, so m_ledger must be initialized before it. The order of
// the declarations in the class decides this, not the order of this list.
LedgerView::LedgerView(const Setup &setup, QWidget *parent)
    : QWidget(parent),
      m_setup(setup),
      m_ledger(readLedger(setup.saveFolder)),
      m_counts(countsForFee(m_ledger.rows, setup.hospitalCodes))
{
    // recordReply and writeCsv ask through these two functions and take an empty result as
    // cancelled: nothing is written then.
    askReply = [this](const LedgerRow &row) { return askReplyDialog(row, m_setup.today, this); };
    chooseCsvFile = [this]() -> std::optional<QString> {
        const QString file = QFileDialog::getSaveFileName(
            this, QStringLiteral("CSV書き出し"),
            QStringLiteral("紹介台帳-%1.csv").arg(m_setup.today.toString(QStringLiteral("yyyyMMdd"))),
            QStringLiteral("CSV (*.csv)"));
        return file.isEmpty() ? std::nullopt : std::optional<QString>(file);
    };
    // The fee month of each row is worked out once here, in ledger order, so that refilter only
    // compares dates while the user types.
    m_months.reserve(m_ledger.rows.size());
    QList<QDate> months;
    for (const LedgerRow &row : m_ledger.rows) {
        m_months.append(feeMonth(row.entry));
        months.append(m_months.last());
    }
    // Newest month first. std::unique drops only equal neighbours, so the sort has to come before
    // it: 2024-05, 2024-06, 2024-05 becomes 2024-06, 2024-05.
    std::sort(months.begin(), months.end(), std::greater<>());
    months.erase(std::unique(months.begin(), months.end()), months.end());

    auto *layout = new QVBoxLayout(this);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("LedgerNote"));
    m_note->setTextFormat(Qt::PlainText);
    m_note->setWordWrap(true);
    layout->addWidget(m_note);

    auto *filters = new QHBoxLayout;
    auto *monthLabel = new QLabel(QStringLiteral("月"), this);
    m_month = new QComboBox(this);
    m_month->setObjectName(QStringLiteral("LedgerMonth"));
    // すべて carries a null date, which refilter recognizes as no month filter by isValid().
    m_month->addItem(QStringLiteral("すべて"), QDate());
    for (const QDate &month : months)
        m_month->addItem(month.toString(QStringLiteral("yyyy-MM")), month);
    monthLabel->setBuddy(m_month);
    auto *patientLabel = new QLabel(QStringLiteral("患者番号"), this);
    m_patient = new QLineEdit(this);
    m_patient->setObjectName(QStringLiteral("LedgerPatient"));
    m_patient->setClearButtonEnabled(true);
    m_patient->setMaximumWidth(120);
    patientLabel->setBuddy(m_patient);
    m_pending = new QCheckBox(QStringLiteral("返書未受領のみ"), this);
    m_pending->setObjectName(QStringLiteral("LedgerPendingOnly"));
    m_feeOnly = new QCheckBox(QStringLiteral("情報提供料を算定する紹介状のみ"), this);
    m_feeOnly->setObjectName(QStringLiteral("LedgerFeeOnly"));
    m_feeOnly->setToolTip(QStringLiteral("同じ患者の同じ紹介先（医療機関）への、紹介状の日付の月で最初の紹介状です"));
    for (QWidget *w :
         std::initializer_list<QWidget *>{monthLabel, m_month, patientLabel, m_patient, m_pending, m_feeOnly})
        filters->addWidget(w);
    filters->addStretch();
    layout->addLayout(filters);

    m_model = new LedgerModel(m_ledger, m_counts, m_setup, this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("Ledger"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the buttons instead of going from cell to cell; the tab order set
    // below depends on it.
    m_table->setTabKeyNavigation(false);
    m_table->verticalHeader()->hide();
    // Rows of one height and columns of fixed widths: the table never
    // measures its 50,000 rows.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    // Each column as wide as a typical cell of it.
    const QFontMetrics metrics = m_table->fontMetrics();
    // The samples stand in the order of the columns. A new column needs its sample at the same
    // place, or each width after it belongs to its neighbour.
    const char16_t *samples[kLedgerColumnCount] = {u"2027-12-31 00:00",
                                                   u"1234567",
                                                   u"見本　太郎太",
                                                   u"2027年12月31日",
                                                   u"県立さくら医療センター",
                                                   u"循環器内科",
                                                   u"主治医先生",
                                                   u"御高診お願い致します",
                                                   u"紙のみ",
                                                   u"1001-20271231-000000.json",
                                                   u"0123456789abcdef",
                                                   u"版",
                                                   u"受領",
                                                   u"2027-12-31",
                                                   u"入院加療となりました",
                                                   u"同月の2通目以降",
                                                   u"2027-12-31 00:00（電子 第1版）",
                                                   u"1001-1231.mrl"};
    for (int c = 0; c < kLedgerColumnCount; ++c)
        m_table->setColumnWidth(c, metrics.horizontalAdvance(QString::fromUtf16(samples[c])) + 16);
    layout->addWidget(m_table);

    auto *buttons = new QHBoxLayout;
    m_reply = new QPushButton(QStringLiteral("返書受領"), this);
    m_reply->setObjectName(QStringLiteral("LedgerReply"));
    m_reply->setToolTip(QStringLiteral("選んだ紹介状の返書を受け取った日とメモを記録します"));
    m_open = new QPushButton(QStringLiteral("開く"), this);
    m_open->setObjectName(QStringLiteral("LedgerOpen"));
    m_open->setToolTip(QStringLiteral("選んだ紹介状を保存したときのままで開きます（保存からと同じ）"));
    m_csv = new QPushButton(QStringLiteral("CSV書き出し"), this);
    m_csv->setObjectName(QStringLiteral("LedgerCsv"));
    m_csv->setToolTip(QStringLiteral("表示している行をCSVファイルに書き出します（表計算ソフトで開けます）"));
    for (QPushButton *b : {m_reply, m_open, m_csv})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);
    setTabOrder(m_month, m_patient);
    setTabOrder(m_patient, m_pending);
    setTabOrder(m_pending, m_feeOnly);
    setTabOrder(m_feeOnly, m_table);
    setTabOrder(m_table, m_reply);
    setTabOrder(m_reply, m_open);
    setTabOrder(m_open, m_csv);
    // Focus given to the view, for instance when its tab is entered, goes to the table, so the
    // arrow keys work on the rows at once.
    setFocusProxy(m_table);

    // Connected only now: adding the first item to the empty month box already emits
    // currentIndexChanged, and refilter uses the model, the table and the buttons.
    connect(m_month, &QComboBox::currentIndexChanged, this, &LedgerView::refilter);
    connect(m_patient, &QLineEdit::textChanged, this, &LedgerView::refilter);
    connect(m_pending, &QCheckBox::toggled, this, &LedgerView::refilter);
    connect(m_feeOnly, &QCheckBox::toggled, this, &LedgerView::refilter);
    connect(m_reply, &QPushButton::clicked, this, &LedgerView::recordReply);
    connect(m_open, &QPushButton::clicked, this, &LedgerView::openRow);
    connect(m_table, &QTableView::activated, this, &LedgerView::openRow);
    connect(m_csv, &QPushButton::clicked, this, &LedgerView::writeCsv);
    // Shows what the reading reported, then fills the table for the first time; until refilter
    // runs, the model has no rows.
    say(m_ledger.notes + m_ledger.problems);
    refilter();
}

LedgerView::~LedgerView() = default;

QString LedgerView::title()
{
    return QStringLiteral("紹介台帳");
}

// Replaces the text shown before, and hides the label when there are no lines so that it takes no
// space above the filters.
void LedgerView::say(const QStringList &lines)
{
    m_note->setText(lines.join(u'\n'));
    m_note->setVisible(!lines.isEmpty());
}

// A row must pass all the filters that are set. The patient number has to match as a whole: 123
// does not find 1234, so the table may be empty until the number is typed in full.
void LedgerView::refilter()
{
    const QDate month = m_month->currentData().toDate();
    const QString patient = asciiAlphaDigits(m_patient->text().trimmed());
    QList<qsizetype> shown;
    for (qsizetype i = 0; i < m_ledger.rows.size(); ++i) {
        const LedgerRow &row = m_ledger.rows[i];
        if ((month.isValid() && m_months[i] != month) || (!patient.isEmpty() && row.entry.patientNumber != patient)
            || (m_pending->isChecked() && row.entry.reply) || (m_feeOnly->isChecked() && !m_counts[i]))
            continue;
        shown.append(i);
    }
    m_model->show(std::move(shown));
    // Makes the first row current after the reset, so that 返書受領 and 開く have a row to act on
    // without a click.
    if (m_model->rowCount() > 0)
        m_table->selectRow(0);
    const bool any = m_model->rowCount() > 0;
    m_reply->setEnabled(any);
    m_open->setEnabled(any);
    m_csv->setEnabled(any);
}

// Gives an index into m_ledger.rows, m_counts and m_months, or nothing when no row is current, as
// with an empty table.
std::optional<qsizetype> LedgerView::currentRow() const
{
    const QModelIndex current = m_table->currentIndex();
    const qsizetype i = current.isValid() ? m_model->ledgerRow(current.row()) : -1;
    return i >= 0 ? std::optional<qsizetype>(i) : std::nullopt;
}

void LedgerView::recordReply()
{
    const std::optional<qsizetype> i = currentRow();
    if (!i)
        return;
    const std::optional<LedgerReply> reply = askReply(m_ledger.rows[*i]);
    if (!reply)
        return;
    // The prefix is needed: inside the class the plain name means this method, not the function
    // that writes the reply to the letter's file.
    const Result<LedgerRow> recorded = mirelo::recordReply(m_setup.saveFolder + u'/' + m_ledger.rows[*i].file, *reply);
    if (!recorded) {
        say(recorded.messages());
        return;
    }
    // Reached only when the reply was recorded; after a failure the old row stays in the table.
    // The new row takes the same index, so m_counts and m_months still fit.
    m_ledger.rows[*i] = *recorded;
    say({QStringLiteral("%1 の返書を記録しました").arg(recorded->file)});
    m_model->rowChanged(*i);
    // With 返書未受領のみ set, the row just answered no longer passes; refilter drops it and moves to the
    // first row left.
    if (m_pending->isChecked())
        refilter();
}

// Only emits the choice; closing is up to the receiver, and HistoryDialog accepts on it.
void LedgerView::openRow()
{
    if (const std::optional<qsizetype> i = currentRow())
        emit chosen({HistoryChoice::Kind::Open, m_setup.saveFolder + u'/' + m_ledger.rows[*i].file});
}

void LedgerView::writeCsv()
{
    const std::optional<QString> file = chooseCsvFile();
    if (!file)
        return;
    // The rows go out in the order shown. Their fee marks are those of the whole ledger: worked
    // out again from the filtered rows alone, a second letter of the month could pass for the
    // first.
    QList<LedgerRow> rows;
    QList<bool> counts;
    for (const qsizetype i : m_model->shown()) {
        rows.append(m_ledger.rows[i]);
        counts.append(m_counts[i]);
    }
    if (!writeFileAtomically(*file, ledgerCsv(rows, counts)))
        say({QStringLiteral("CSVファイル「%1」に書き込めません").arg(*file)});
    else
        say({QStringLiteral("%1行をCSVファイル「%2」に書き出しました").arg(rows.size()).arg(*file)});
}

} // namespace mirelo
