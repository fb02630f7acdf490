#pragma once
// The clinic's ledger as the window and mirelo-batch show it: an index of the
// rows the letters' side files hold, kept in the save folder
// (".mirelo-ledger"), so that a desk reads one file instead of one per
// letter. The side files are the ledger; the index is never more than a copy
// of them. A save or a reply adds its row to the index as it writes the side
// file; the reading checks every entry against its letter and side file (by
// file identity and time, never by their contents) and reads again only
// those that changed, or all of them when the index is missing or
// unreadable, and says so.

#include "ledger/LedgerEntry.h"
#include "letter/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace mirelo {

struct LedgerRow {
    QString file; // the letter's file name in the save folder
    LedgerEntry entry;
    // Its side file holds no row (a letter saved before the ledger, or a save
    // that did not get as far as its row): the row is the letter's own lines,
    // saved when its file was written.
    bool fromLetter = false;
    friend bool operator==(const LedgerRow &, const LedgerRow &) = default;
};

struct Ledger {
    QList<LedgerRow> rows; // newest save first
    QStringList notes;     // what the reading has to tell: the index made anew, and why
    QStringList problems;  // side files that could not be read (their letters' rows come from the letters)
};

// ".mirelo-ledger" in the save folder.
QString ledgerIndexPath(const QString &saveFolder);

// The ledger of the save folder, from its index where the index holds the
// letters and side files as they are; the index is written back when it
// was made anew or had grown with superseded rows.
Ledger readLedger(const QString &saveFolder);

// The row of the letter `letterPath`: its side file's, or, when that holds
// none, the letter's own lines; a failure when neither can be read.
Result<LedgerRow> rowOfLetter(const QString &letterPath);

// Adds the letter's row as its side file now holds it to the index, behind
// the rows it holds. The caller holds the save folder's lock. A failure (a
// full disk) costs nothing but time: the next reading finds the row missing
// and reads it from the side file.
void addToIndex(const QString &letterPath);

} // namespace mirelo
