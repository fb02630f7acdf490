#pragma once
// The referral letter as a value, with the clinic's settings beside it.
//
// Every text is CP932 bytes, kept as it came (a duplicate code such as 髙 as
// EE E0 stays EE E0). A multi-line field holds its rows: the rows the window
// shows, each paragraph cut where its box wraps it (layout/BoxRows.h); the
// saved letter, the page and the electronic referral take these rows.
//
// Readers give a Letter, writers take a const Letter&, and the window shows
// one and gives back the one the physician sees. Compare them with ==.

#include <QDate>
#include "letter/ExtraExportLines.h"
#include "letter/Field.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace mirelo {

// One line of a checked list (Diseases, Prescriptions) and its tick: a
// ticked entry is left off the printed page and the electronic referral.
struct Entry {
    QByteArray text;
    bool unprinted = false;
    friend bool operator==(const Entry &, const Entry &) = default;
};

struct Letter {
    QByteArray patientNumber;
    QByteArray patientName;
    QByteArray sex;
    QByteArray age;
    QByteArray birthDate;
    QByteArray address;
    QByteArray referralHospital;
    QByteArray department;
    QByteArray referralDoctor;
    QByteArray letterDate;
    QByteArray purpose;
    QList<Entry> diseases;
    QList<Entry> prescriptions;
    QList<QByteArray> letterBody;    // rows
    QList<QByteArray> remarks;       // rows
    QList<QByteArray> clinicAddress; // rows: the settings' lines, never wrapped
    QByteArray clinicName;
    QByteArray physicianName;

    // The field by its name: text() for single-line fields and pick lists,
    // entries() for checked lists, rows() for multi-line fields. Asking a
    // field of another kind is a programming error.
    const QByteArray &text(Field f) const;
    QByteArray &text(Field f);
    const QList<Entry> &entries(Field f) const;
    QList<Entry> &entries(Field f);
    const QList<QByteArray> &rows(Field f) const;
    QList<QByteArray> &rows(Field f);

    friend bool operator==(const Letter &, const Letter &) = default;
};

// The texts of the entries, without their ticks.
QList<QByteArray> entryTexts(const QList<Entry> &entries);

// What a reader gives: the letter it read, and the error that stopped it at
// a line (the letter then holds what was read before that line).
struct LetterRead {
    Letter letter;
    std::optional<QString> error;
    friend bool operator==(const LetterRead &, const LetterRead &) = default;
};

// The suggestions of the five pick lists. They are offered, never part of the
// letter: neither saved nor printed.
struct PickLists {
    QList<QByteArray> referralHospitals; // byouin=
    QList<QByteArray> departments;       // the six built in, then sinryouka=
    QList<QByteArray> referralDoctors;   // 主治医先生, then isi=
    QList<QByteArray> purposes;          // the two built in, then mokuteki=
    QList<QByteArray> physicianNames;    // simei=

    const QList<QByteArray> &items(Field f) const;
    QList<QByteArray> &items(Field f);

    // The lists a new window starts with: the built-in items only.
    static PickLists builtIn();

    friend bool operator==(const PickLists &, const PickLists &) = default;
};

// What the settings file gives: the pick lists, the clinic's own
// particulars and its folders.
// Days a reply may take when hensyokigen= does not say.
inline constexpr int kDefaultReplyDays = 30;

struct Clinic {
    PickLists lists;
    QByteArray name;                 // clinic=
    QList<QByteArray> address;       // syozai=, one row per line
    QByteArray workFolder;           // qmxpath=: a direct prefix of paths, so it ends with a separator
    QByteArray institutionCode;      // kikancode=: the clinic's 10-digit 医療機関コード
    QList<QByteArray> hospitalCodes; // byouincode=: "<10 digits> <hospital name as a byouin= line gives it>"
    QByteArray referralFolder;       // densipath=: where the save puts the electronic referral
    bool referralPage = true;        // densipdf=: the page inside the electronic referral (0: not)
    ExtraExportLines extraLines;     // kanagyou= ...: the export lines that hold the kana name and insurance
    std::optional<int> replyDays;    // hensyokigen=: days a reply may take before the ledger shows it late

    friend bool operator==(const Clinic &, const Clinic &) = default;
};

// The letter a window starts with for a clinic: the first hospital and the
// first physician of the settings shown, the clinic's name and address, and
// the letter date of `today`.
Letter newLetter(const Clinic &clinic, const QDate &today);

// "2010年2月22日" (CP932).
QByteArray letterDateText(const QDate &d);

} // namespace mirelo
