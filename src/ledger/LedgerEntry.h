#pragma once
// A letter's row of the clinic's referral ledger (紹介台帳): what was sent to
// whom, on paper or also electronically, each save of it, and the reply. It
// lives in the letter's own side file under the key "ledger"; the ledger the
// window and mirelo-batch show is an index of these (LedgerIndex.h).

#include "letter/Letter.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace mirelo {

// The electronic referral that went with a save.
struct SentDocument {
    QString fileName; // in densipath=
    QString id;       // the document's identifier
    int version = 1;
    friend bool operator==(const SentDocument &, const SentDocument &) = default;
};

// One save of the letter: when, and its document if one went with it.
struct LedgerSave {
    QDateTime at; // local time
    std::optional<SentDocument> document;
    friend bool operator==(const LedgerSave &, const LedgerSave &) = default;
};

// The destination's answer, as the clerk recorded it.
struct LedgerReply {
    QDate date;
    QString note;
    friend bool operator==(const LedgerReply &, const LedgerReply &) = default;
};

struct LedgerEntry {
    // The letter as last saved, decoded from CP932.
    QString patientNumber;
    QString patientName;
    QString letterDate; // as the letter writes it ("2027年1月5日")
    QString hospital;
    QString department;
    QString doctor;
    QString purpose;
    QString hospitalCode;    // the destination's 医療機関コード the settings gave at the save, or empty
    QList<LedgerSave> saves; // oldest first; never empty in an entry a save made
    std::optional<LedgerReply> reply;

    const LedgerSave &lastSave() const { return saves.last(); }
    friend bool operator==(const LedgerEntry &, const LedgerEntry &) = default;
};

// The entry after a save of `letter` at `at`: a new one when `before` is
// none, else `before` with the letter's fields of now, this save added to its
// saves and its reply kept.
LedgerEntry entryAfterSave(const std::optional<LedgerEntry> &before, const Letter &letter, const QString &hospitalCode,
                           const QDateTime &at, const std::optional<SentDocument> &document);

// The entry as the side file's "ledger" value, and back (none when the value
// is not such an entry: then the letter itself stands for it).
QJsonObject ledgerJson(const LedgerEntry &entry);
std::optional<LedgerEntry> ledgerEntryOfJson(const QJsonObject &json);

// The month the entry counts in for the fee: its letter date's, or, when
// that does not read as a date, its first save's.
QDate feeMonth(const LedgerEntry &entry);

} // namespace mirelo
