/*
 * Finds letters that share one monthly fee by reducing each row to a text key and comparing keys.
 * A list of rows is marked by keeping the earliest row under each key. For a single save, the
 * patient's candidate letters are first collected by probing file names, then filtered by key and
 * sorted, and the first one left feeds the message. Rows pass through with at least one save each,
 * since ordering reads the first.
 */
#include "ledger/MonthFee.h"

#include "ereferral/ReferralCodes.h"
#include "files/FileSystem.h"
#include "letter/Names.h"
#include "letter/TextCodec.h"
#include "saved/SaveFolder.h"

#include <QDir>
#include <QHash>

#include <algorithm>

namespace mirelo {

namespace {

// A letter kept beside another gets "<name>.<yyyymmdd>.mrl", then "-2" and so on.
constexpr int kMaxDatedNames = 20;
// Letters of a month may be saved a few days into the next.
constexpr int kDaysPastMonth = 10;

bool earlierSaved(const LedgerRow &a, const LedgerRow &b)
{
    const QDateTime &x = a.entry.saves.first().at;
    const QDateTime &y = b.entry.saves.first().at;
    // Equal times fall back to the file name, so the choice does not depend on the order of the
    // input.
    return x != y ? x < y : a.file < b.file;
}

// A letter that names no destination is a letter of its own.
QString feeKey(const LedgerRow &row, const QList<QByteArray> &hospitalCodeLines)
{
    const LedgerEntry &entry = row.entry;
    const QString destination = feeDestination(entry, hospitalCodeLines);
    if (destination.isEmpty())
        return u'\t' + row.file;
    // Two rows match only when patient, destination and month all agree; the tabs keep the parts
    // apart.
    return entry.patientNumber + u'\t' + destination + u'\t' + feeMonth(entry).toString(QStringLiteral("yyyy-MM"));
}

} // namespace

QString feeDestination(const LedgerEntry &entry, const QList<QByteArray> &hospitalCodeLines)
{
    if (!entry.hospitalCode.isEmpty())
        return entry.hospitalCode;
    // Trimmed before the lookup, and also returned when no code is found, so end blanks never
    // split one hospital in two.
    const QString hospital = entry.hospital.trimmed();
    const QStringList codes = codesOfHospital(hospitalCodeLines, hospital);
    return codes.isEmpty() ? hospital : codes.first();
}

QList<bool> countsForFee(const QList<LedgerRow> &rows, const QList<QByteArray> &hospitalCodeLines)
{
    QHash<QString, qsizetype> first; // key to the index of its first saved row
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString key = feeKey(rows[i], hospitalCodeLines);
        const auto found = first.find(key);
        // Rows may come in any order: if row 0 was saved on the 5th and row 1 on the 3rd, index 0
        // is replaced by 1.
        if (found == first.end())
            first.insert(key, i);
        else if (earlierSaved(rows[i], rows[*found]))
            *found = i;
    }
    QList<bool> counts(rows.size(), false);
    for (const qsizetype i : std::as_const(first))
        counts[i] = true;
    return counts;
}

QList<LedgerRow> sameMonthLetters(const LedgerEntry &entry, const QString &ownFile, const QList<LedgerRow> &candidates,
                                  const QList<QByteArray> &hospitalCodeLines)
{
    // The letter is keyed under its own file name, so without a destination it matches no other
    // candidate.
    const QString key = feeKey(LedgerRow{ownFile, entry, false}, hospitalCodeLines);
    QList<LedgerRow> same;
    for (const LedgerRow &row : candidates)
        if (row.file != ownFile && feeKey(row, hospitalCodeLines) == key)
            same.append(row);
    std::sort(same.begin(), same.end(), earlierSaved);
    return same;
}

QString sameMonthMessage(const LedgerEntry &saved, const LedgerRow &earlier)
{
    const QString hospital = saved.hospital.trimmed();
    return QStringLiteral("%1さんの%2あての紹介状は、%3月にすでに保存されています（%4、%5）。"
                          "診療情報提供料は同じ紹介先に月1回です。紹介状は保存しました")
        .arg(saved.patientName.trimmed().isEmpty() ? saved.patientNumber : saved.patientName.trimmed(), hospital)
        .arg(feeMonth(saved).month())
        .arg(earlier.file, earlier.entry.letterDate);
}

QList<LedgerRow> patientLettersOfMonth(const QString &saveFolder, const QByteArray &patientNumber, const QDate &month,
                                       const QDate &today)
{
    QList<LedgerRow> rows;
    const QString prefix = codec::decode(fileNameOfNumber(patientNumber)) + u'-';
    const QString extension = u'.' + savedLetterExtension();
    const QDate first(month.year(), month.month(), 1);
    // For March the last day is 1 April plus 9 days, 10 April, or today if that is earlier. A
    // month still to come gives no days and an empty list.
    const QDate last = std::min(today, first.addMonths(1).addDays(kDaysPastMonth - 1));
    auto add = [&](const QString &name) {
        const QString path = saveFolder + u'/' + name;
        if (fs::statusOf(path).kind != NameKind::RegularFile)
            return false;
        // A letter that cannot be read adds no row but still counts as present, so the numbered
        // names after it are tried.
        if (Result<LedgerRow> row = rowOfLetter(path))
            rows.append(std::move(*row));
        return true;
    };
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        // Month and day carry no leading zeros: 5 March gives "35".
        const QString stem = prefix + QString::number(day.month()) + QString::number(day.day());
        add(stem + extension);
        const QString dated = stem + u'.' + day.toString(QStringLiteral("yyyyMMdd"));
        if (!add(dated + extension))
            continue;
        // Stops at the first missing number.
        for (int n = 2; n <= kMaxDatedNames && add(dated + u'-' + QString::number(n) + extension); ++n) {
        }
    }
    // Names of two days can be one (1 November and 11 January both give 111).
    std::sort(rows.begin(), rows.end(), [](const LedgerRow &a, const LedgerRow &b) { return a.file < b.file; });
    // std::unique drops only neighbours, hence the sort by name before it.
    rows.erase(
        std::unique(rows.begin(), rows.end(), [](const LedgerRow &a, const LedgerRow &b) { return a.file == b.file; }),
        rows.end());
    return rows;
}

} // namespace mirelo
