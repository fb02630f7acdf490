/*
 * Turns a ledger row into the texts of its columns, and the columns into their titles.
 * ledgerColumnTitles() and ledgerCells() both walk the enum from 0 to kLedgerColumnCount - 1, so
 * the title and the cell at one index belong together and the enum's order is the order of the
 * columns. The count is taken from File, so a new column has to stand before it and needs a case
 * in both switches. Cells come from the entry, except the fee mark, which the caller works out,
 * and the file name, which the row carries.
 */
#include "ledger/LedgerColumns.h"

namespace mirelo {

namespace {

// Cut to the minute, so two saves within one minute read alike; an invalid time gives an empty
// text.
QString timeText(const QDateTime &at)
{
    return at.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// The earlier saves: when, and the document version each sent.
QString historyText(const LedgerEntry &entry)
{
    QStringList saves;
    // The last save is left out, as the SavedAt column shows it: of three saves the first two are
    // listed, oldest first, and a single save gives an empty cell.
    for (qsizetype i = 0; i + 1 < entry.saves.size(); ++i) {
        const LedgerSave &save = entry.saves[i];
        saves << (save.document ? QStringLiteral("%1（電子 第%2版）").arg(timeText(save.at)).arg(save.document->version)
                                : QStringLiteral("%1（紙）").arg(timeText(save.at)));
    }
    return saves.join(QStringLiteral("、"));
}

} // namespace

QString ledgerColumnTitle(LedgerColumn column)
{
    switch (column) {
    case LedgerColumn::SavedAt: return QStringLiteral("保存日時");
    case LedgerColumn::PatientNumber: return QStringLiteral("患者番号");
    case LedgerColumn::PatientName: return QStringLiteral("患者氏名");
    case LedgerColumn::LetterDate: return QStringLiteral("日付");
    case LedgerColumn::Hospital: return QStringLiteral("紹介先");
    case LedgerColumn::Department: return QStringLiteral("診療科");
    case LedgerColumn::Doctor: return QStringLiteral("医師");
    case LedgerColumn::Purpose: return QStringLiteral("紹介目的");
    case LedgerColumn::Sent: return QStringLiteral("送付");
    case LedgerColumn::DocumentFile: return QStringLiteral("電子紹介状ファイル");
    case LedgerColumn::DocumentId: return QStringLiteral("文書番号");
    case LedgerColumn::DocumentVersion: return QStringLiteral("版");
    case LedgerColumn::Reply: return QStringLiteral("返書");
    case LedgerColumn::ReplyDate: return QStringLiteral("返書受領日");
    case LedgerColumn::ReplyNote: return QStringLiteral("返書メモ");
    case LedgerColumn::Fee: return QStringLiteral("情報提供料");
    case LedgerColumn::History: return QStringLiteral("以前の保存");
    case LedgerColumn::File: return QStringLiteral("ファイル");
    }
    // Reached only by a number outside the enum; with no default above, a compiler that checks
    // enum switches can report a column without a case.
    return QString();
}

QStringList ledgerColumnTitles()
{
    QStringList titles;
    for (int c = 0; c < kLedgerColumnCount; ++c)
        titles << ledgerColumnTitle(LedgerColumn(c));
    return titles;
}

std::optional<SentDocument> lastDocument(const LedgerEntry &entry)
{
    // Goes back from the newest save and passes over those on paper: after version 1, version 2
    // and then a paper save, the result is version 2.
    for (qsizetype i = entry.saves.size() - 1; i >= 0; --i)
        if (entry.saves[i].document)
            return entry.saves[i].document;
    return std::nullopt;
}

QString ledgerCell(const LedgerRow &row, LedgerColumn column, bool countsForFee)
{
    const LedgerEntry &e = row.entry;
    switch (column) {
    // Needs at least one save, as lastSave() reads the end of the list unchecked.
    case LedgerColumn::SavedAt: return timeText(e.lastSave().at);
    case LedgerColumn::PatientNumber: return e.patientNumber;
    case LedgerColumn::PatientName: return e.patientName;
    case LedgerColumn::LetterDate: return e.letterDate;
    case LedgerColumn::Hospital: return e.hospital;
    case LedgerColumn::Department: return e.department;
    case LedgerColumn::Doctor: return e.doctor;
    case LedgerColumn::Purpose: return e.purpose;
    // Looks through the saves, not just at the last: a letter once sent electronically keeps 電子
    // after a later save on paper.
    case LedgerColumn::Sent: return lastDocument(e) ? QStringLiteral("電子") : QStringLiteral("紙のみ");
    case LedgerColumn::DocumentFile: return lastDocument(e) ? lastDocument(e)->fileName : QString();
    case LedgerColumn::DocumentId: return lastDocument(e) ? lastDocument(e)->id : QString();
    case LedgerColumn::DocumentVersion: return lastDocument(e) ? QString::number(lastDocument(e)->version) : QString();
    case LedgerColumn::Reply: return e.reply ? QStringLiteral("受領") : QStringLiteral("未");
    case LedgerColumn::ReplyDate: return e.reply ? e.reply->date.toString(Qt::ISODate) : QString();
    case LedgerColumn::ReplyNote: return e.reply ? e.reply->note : QString();
    case LedgerColumn::Fee: return countsForFee ? QStringLiteral("算定") : QStringLiteral("同月の2通目以降");
    case LedgerColumn::History: return historyText(e);
    case LedgerColumn::File: return row.file;
    }
    return QString();
}

QStringList ledgerCells(const LedgerRow &row, bool countsForFee)
{
    QStringList cells;
    for (int c = 0; c < kLedgerColumnCount; ++c)
        cells << ledgerCell(row, LedgerColumn(c), countsForFee);
    return cells;
}

} // namespace mirelo
