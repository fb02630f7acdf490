/*
 * Builds a letter's ledger entry at a save, turns it into JSON and back, and finds the month it
 * counts in. entryAfterSave() carries the saves and the reply over from the entry before and takes
 * everything else from its other arguments. ledgerJson() and ledgerEntryOfJson() share the keys
 * below. Reading is strict about what later code leans on, such as at least one save and a valid
 * time for each, and lenient about texts such as the department, which come back empty when
 * absent.
 */
#include "ledger/LedgerEntry.h"

#include "ereferral/ReferralDates.h"
#include "letter/TextCodec.h"

#include <QJsonArray>

namespace mirelo {

namespace {

// The keys of the "ledger" value, written once.
const QString kPatientNumber = QStringLiteral("patientNumber");
// Side files already written hold these strings, so changing one makes its value in them read as
// absent.
const QString kPatientName = QStringLiteral("patientName");
const QString kLetterDate = QStringLiteral("letterDate");
const QString kHospital = QStringLiteral("hospital");
const QString kDepartment = QStringLiteral("department");
const QString kDoctor = QStringLiteral("doctor");
const QString kPurpose = QStringLiteral("purpose");
const QString kHospitalCode = QStringLiteral("hospitalCode");
const QString kSaves = QStringLiteral("saves");
const QString kAt = QStringLiteral("at");
const QString kDocument = QStringLiteral("document");
const QString kFile = QStringLiteral("file");
const QString kId = QStringLiteral("id");
const QString kVersion = QStringLiteral("version");
const QString kReply = QStringLiteral("reply");
const QString kDate = QStringLiteral("date");
const QString kNote = QStringLiteral("note");

QJsonObject saveJson(const LedgerSave &save)
{
    // A local time carries no offset here: it is written like 2027-01-05T09:30:00.000 and taken as
    // local time again when read.
    QJsonObject json{{kAt, save.at.toString(Qt::ISODateWithMs)}};
    if (save.document)
        json.insert(kDocument, QJsonObject{{kFile, save.document->fileName},
                                           {kId, save.document->id},
                                           {kVersion, save.document->version}});
    return json;
}

std::optional<LedgerSave> saveOfJson(const QJsonValue &value)
{
    const QJsonObject json = value.toObject();
    LedgerSave save{QDateTime::fromString(json.value(kAt).toString(), Qt::ISODate), std::nullopt};
    if (!save.at.isValid())
        return std::nullopt;
    // Anything but an object counts as a save on paper; a version that is absent or no whole
    // number becomes 1.
    if (const QJsonValue document = json.value(kDocument); document.isObject()) {
        const QJsonObject d = document.toObject();
        save.document = SentDocument{d.value(kFile).toString(), d.value(kId).toString(), d.value(kVersion).toInt(1)};
    }
    return save;
}

} // namespace

LedgerEntry entryAfterSave(const std::optional<LedgerEntry> &before, const Letter &letter, const QString &hospitalCode,
                           const QDateTime &at, const std::optional<SentDocument> &document)
{
    LedgerEntry entry;
    // Only the saves and the reply are taken over. The hospital code is not, so an empty one given
    // now replaces the earlier one.
    if (before) {
        entry.saves = before->saves;
        entry.reply = before->reply;
    }
    entry.patientNumber = codec::decode(letter.patientNumber);
    entry.patientName = codec::decode(letter.patientName);
    entry.letterDate = codec::decode(letter.letterDate);
    entry.hospital = codec::decode(letter.referralHospital);
    entry.department = codec::decode(letter.department);
    entry.doctor = codec::decode(letter.referralDoctor);
    entry.purpose = codec::decode(letter.purpose);
    entry.hospitalCode = hospitalCode;
    // Appended last, which keeps the list oldest first: lastSave() and feeMonth() read its two
    // ends.
    entry.saves.append(LedgerSave{at, document});
    return entry;
}

QJsonObject ledgerJson(const LedgerEntry &entry)
{
    QJsonArray saves;
    for (const LedgerSave &save : entry.saves)
        saves.append(saveJson(save));
    QJsonObject json{
        {kPatientNumber, entry.patientNumber},
        {kPatientName, entry.patientName},
        {kLetterDate, entry.letterDate},
        {kHospital, entry.hospital},
        {kDepartment, entry.department},
        {kDoctor, entry.doctor},
        {kPurpose, entry.purpose},
        {kHospitalCode, entry.hospitalCode},
        {kSaves, saves},
    };
    // Without a reply the key is left out, and ledgerEntryOfJson() reads its absence as no reply.
    if (entry.reply)
        json.insert(kReply, QJsonObject{{kDate, entry.reply->date.toString(Qt::ISODate)}, {kNote, entry.reply->note}});
    return json;
}

std::optional<LedgerEntry> ledgerEntryOfJson(const QJsonObject &json)
{
    LedgerEntry entry;
    entry.patientNumber = json.value(kPatientNumber).toString();
    entry.patientName = json.value(kPatientName).toString();
    entry.letterDate = json.value(kLetterDate).toString();
    entry.hospital = json.value(kHospital).toString();
    entry.department = json.value(kDepartment).toString();
    entry.doctor = json.value(kDoctor).toString();
    entry.purpose = json.value(kPurpose).toString();
    entry.hospitalCode = json.value(kHospitalCode).toString();
    for (const QJsonValue &value : json.value(kSaves).toArray()) {
        // One bad save refuses the whole entry instead of being dropped, since a shortened list
        // could change the first save, on which feeMonth() and replyOverdue() rest.
        const std::optional<LedgerSave> save = saveOfJson(value);
        if (!save)
            return std::nullopt;
        entry.saves.append(*save);
    }
    // An empty object, as a missing "ledger" value gives, ends here too; rowOfLetter() then builds
    // the row from the letter's own lines.
    if (entry.saves.isEmpty() || entry.patientNumber.isEmpty())
        return std::nullopt;
    if (const QJsonValue reply = json.value(kReply); reply.isObject()) {
        const QJsonObject r = reply.toObject();
        const QDate date = QDate::fromString(r.value(kDate).toString(), Qt::ISODate);
        if (!date.isValid())
            return std::nullopt;
        entry.reply = LedgerReply{date, r.value(kNote).toString()};
    }
    return entry;
}

// The result is the first day of the month, so equal months are equal dates: a letter date read as
// 5 January 2027 gives 2027-01-01.
QDate feeMonth(const LedgerEntry &entry)
{
    const DateReading letterDay = readLetterDate(entry.letterDate);
    // The first save, not the last, so that saving the letter again does not move it to another
    // month.
    const QDate day = letterDay.problem ? entry.saves.first().at.date() : letterDay.date;
    return QDate(day.year(), day.month(), 1);
}

} // namespace mirelo
