#include "ledger/LedgerSave.h"

#include "ereferral/DocumentIdentity.h"
#include "ereferral/ReferralCodes.h"
#include "files/AtomicFile.h"
#include "files/FileSystem.h"
#include "files/FolderLock.h"
#include "ledger/MonthFee.h"
#include "letter/Names.h"
#include "letter/Paths.h"
#include "letter/TextCodec.h"
#include "saved/LetterSide.h"
#include "saved/SaveFolder.h"
#include "saved/SavedLetter.h"

#include <QFileInfo>

#include <chrono>

namespace mirelo {

namespace {

// As long as the save waits for the folder's lock.
constexpr std::chrono::seconds kLockWait{10};

const QString kLedgerKey = QStringLiteral("ledger");

QString notASavedLetterMessage(const QString &path)
{
    return QStringLiteral("「%1」は保存した紹介状ではありません").arg(path);
}

// The destination's 医療機関コード as the save knows it: the one given for
// its document, else the settings' first for the hospital.
QString hospitalCodeOf(const Letter &letter, const Clinic &clinic, const DocumentRequest &request)
{
    if (!request.input.destinationCode.isEmpty())
        return request.input.destinationCode;
    const QStringList codes = codesOfHospital(clinic.hospitalCodes, codec::decode(letter.referralHospital).trimmed());
    return codes.isEmpty() ? QString() : codes.first();
}

// The ledger's step inside the save: the row in the side object written
// with the letter. The side object is the one of the letter the save
// continues, so a letter saved again keeps its row, its saves and its reply.
SaveStep rowStep(const Letter &letter, const QString &code, const QDateTime &now)
{
    return [letter, code, now](SavingLetter &saving) {
        const std::optional<LedgerEntry> before = ledgerEntryOfJson(saving.side.value(kLedgerKey).toObject());
        saving.side.insert(kLedgerKey, ledgerJson(entryAfterSave(before, letter, code, now, std::nullopt)));
        return QStringList();
    };
}

// The ledger's step once the letter and its side file have their names and
// the document its own: the document this save sent, if any, joins this
// save of the row (one the side object already held went with an earlier
// save).
SaveStep documentStep()
{
    return [](SavingLetter &saving) {
        std::optional<LedgerEntry> entry = ledgerEntryOfJson(saving.side.value(kLedgerKey).toObject());
        const std::optional<DocumentIdentity> identity = documentOfSide(saving.side);
        const QString file = saving.side.value(side::document()).toObject().value(QStringLiteral("file")).toString();
        if (!entry || !identity || file.isEmpty() || !documentSent(saving.side))
            return QStringList();
        for (const LedgerSave &earlier : entry->saves)
            if (earlier.document && earlier.document->id == identity->id
                && earlier.document->version == identity->version)
                return QStringList();
        entry->saves.last().document = SentDocument{file, identity->id, identity->version};
        saving.side.insert(kLedgerKey, ledgerJson(*entry));
        return QStringList();
    };
}

// The names a letter that stood under `letterPath` and was written on
// `written` is moved aside to ("1001-35.20100305.mrl", then "-2" ...): those
// there are.
QStringList asideNames(const QString &letterPath, const QDate &written)
{
    const QString extension = u'.' + savedLetterExtension();
    const QString base = letterPath.chopped(extension.size()) + u'.' + written.toString(QStringLiteral("yyyyMMdd"));
    QStringList names;
    for (int n = 1; n <= 1000; ++n) {
        const QString name = n == 1 ? base + extension : base + u'-' + QString::number(n) + extension;
        if (fs::statusOf(name).kind == NameKind::Absent)
            break;
        names << name;
    }
    return names;
}

// The letters' rows as their side files hold them, added to the index.
void indexLetters(const QStringList &letterPaths)
{
    const FolderLock lock(folderLockPath(letterPaths.first()), kLockWait);
    if (lock.state() == FolderLock::State::Held)
        for (const QString &path : letterPaths)
            addToIndex(path);
}

} // namespace

Result<QStringList> saveWithLedger(const Letter &letter, const RunContext &state, TodaysLetter todays,
                                   const Clinic &clinic, const DocumentRequest &request, const QDateTime &now,
                                   const OpenedLetter &opened)
{
    const QString code = hospitalCodeOf(letter, clinic, request);
    const QDate &today = state.today;
    const QString letterPath =
        nativePath(savedLetterPath(state.workFolder, letter.patientNumber, today.month(), today.day()));
    // What stands under today's name may be moved aside: its row goes to the
    // index under the name it gets.
    const fs::Status before = fs::statusOf(letterPath);
    Result<QStringList> saved = saveLetterAndDocument(letter, state, todays, clinic, request, now, opened,
                                                      {rowStep(letter, code, now)}, {documentStep()});
    if (!saved)
        return saved;
    // The dated names a letter of today's name may have been moved aside to,
    // by this save or by another one that ran at the same time: dated the
    // day it was written, which is today's date unless it was written on
    // another day.
    QList<QDate> days{QDate::currentDate(), today};
    if (before.kind == NameKind::RegularFile && before.modified.isValid())
        days << before.modified.date();
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    QStringList indexed{letterPath};
    for (const QDate &day : days)
        indexed << asideNames(letterPath, day);
    indexLetters(indexed);

    // The month's fee: the patient's letters of that month, found by their
    // names alone.
    const LedgerEntry entry = entryAfterSave(std::nullopt, letter, code, now, std::nullopt);
    const QDate &day = today;
    const QList<LedgerRow> same =
        sameMonthLetters(entry, QFileInfo(letterPath).fileName(),
                         patientLettersOfMonth(fs::folderOf(letterPath), letter.patientNumber, feeMonth(entry), day),
                         clinic.hospitalCodes);
    if (!same.isEmpty())
        *saved << sameMonthMessage(entry, same.first());
    return saved;
}

Result<LedgerRow> recordReply(const QString &letterPath, const LedgerReply &reply)
{
    const QFileInfo info(letterPath);
    if (!info.fileName().endsWith(u'.' + savedLetterExtension()) || nameKind(letterPath) != NameKind::RegularFile)
        return Failure(notASavedLetterMessage(letterPath));
    // A letter saved before the ledger gets its row from its own lines.
    const Result<LedgerRow> before = rowOfLetter(letterPath);
    if (!before)
        return before;
    const Result<void> put = updateLetterSide(letterPath, [&](QJsonObject &side) {
        LedgerEntry entry = ledgerEntryOfJson(side.value(kLedgerKey).toObject()).value_or(before->entry);
        entry.reply = reply;
        side.insert(kLedgerKey, ledgerJson(entry));
    });
    if (!put)
        return put.failure();
    indexLetters({letterPath});
    return rowOfLetter(letterPath);
}

} // namespace mirelo
