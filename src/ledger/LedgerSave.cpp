#include "ledger/LedgerSave.h"

#include "ereferral/ReferralCodes.h"
#include "ledger/LetterSideFile.h"
#include "ledger/MonthFee.h"
#include "files/AtomicFile.h"
#include "files/FileSystem.h"
#include "files/FolderLock.h"
#include "letter/Names.h"
#include "letter/Paths.h"
#include "letter/TextCodec.h"
#include "saved/SaveFolder.h"
#include "saved/SavedLetter.h"

#include <QFileInfo>

#include <chrono>

namespace mirelo {

namespace {

// As long as the save waits for the folder's lock.
constexpr std::chrono::seconds kLockWait{10};

const QString kLedgerKey = QStringLiteral("ledger");

QString rowNotWrittenMessage(const QString &reason)
{
    return QStringLiteral("紹介状は保存しましたが、紹介台帳の行を書き込めません（%1）。"
                          "台帳にはこの紹介状の内容から載ります")
        .arg(reason);
}

QString lockUnusableMessage(const QString &lock)
{
    return QStringLiteral("保存フォルダのロックファイル「%1」が使えません").arg(lock);
}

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

// The row's part of the save, under the lock; the messages it has to tell.
QStringList writeRow(const Letter &letter, const QString &letterPath, const SaveDetails &saved, const QString &code,
                     const QDateTime &now)
{
    const LetterPlacement &placed = saved.placement;
    QStringList messages;
    if (!placed.movedAside.isEmpty()) {
        if (const Result<void> moved = moveSideFile(letterPath, placed.movedAside); !moved)
            messages << moved.messages();
        else if (const Result<LedgerRow> aside = rowOfLetter(placed.movedAside))
            addToIndex(placed.movedAside, *aside);
    }
    std::optional<LedgerEntry> before;
    if (placed.replaced) {
        const Result<std::optional<QJsonObject>> part = readSidePart(letterPath, kLedgerKey);
        if (!part)
            return {rowNotWrittenMessage(part.message())};
        if (*part)
            before = ledgerEntryOfJson(**part);
    }
    std::optional<SentDocument> document;
    if (const std::optional<WrittenDocument> &written = saved.document)
        document = SentDocument{QFileInfo(written->path).fileName(), written->identity.id, written->identity.version};
    const LedgerEntry entry = entryAfterSave(before, letter, code, now, document);
    if (const Result<void> put = writeSidePart(letterPath, kLedgerKey, ledgerJson(entry)); !put)
        return messages << rowNotWrittenMessage(put.message());
    addToIndex(letterPath, LedgerRow{QFileInfo(letterPath).fileName(), entry, false});
    return messages;
}

} // namespace

SaveOutcome saveWithLedger(const Letter &letter, const WindowState &state, TodaysLetter todays, const Clinic &clinic,
                           const DocumentRequest &request, const QDateTime &now)
{
    SaveDetails details;
    SaveOutcome outcome = saveLetterAndDocument(letter, state, todays, clinic, request, now, &details);
    if (!outcome.saved)
        return outcome;
    const Date &today = state.today;
    const QString letterPath =
        nativePath(savedLetterPath(state.workFolder, letter.patientNumber, today.month, today.day));
    const QString code = hospitalCodeOf(letter, clinic, request);
    {
        const FolderLock lock(folderLockPath(letterPath), kLockWait);
        if (lock.state() != FolderLock::State::Held) {
            outcome.messages << rowNotWrittenMessage(lockUnusableMessage(lock.path()));
            return outcome;
        }
        outcome.messages << writeRow(letter, letterPath, details, code, now);
    }
    // The month's fee: the patient's letters of that month, found by their
    // names alone.
    const LedgerEntry entry = entryAfterSave(std::nullopt, letter, code, now, std::nullopt);
    const QDate day(today.year, today.month, today.day);
    const QList<LedgerRow> same =
        sameMonthLetters(entry, QFileInfo(letterPath).fileName(),
                         patientLettersOfMonth(fs::folderOf(letterPath), letter.patientNumber, feeMonth(entry), day),
                         clinic.hospitalCodes);
    if (!same.isEmpty())
        outcome.messages << sameMonthMessage(entry, same.first());
    return outcome;
}

Result<LedgerRow> recordReply(const QString &letterPath, const LedgerReply &reply)
{
    const QFileInfo info(letterPath);
    if (!info.fileName().endsWith(u'.' + savedLetterExtension()) || nameKind(letterPath) != NameKind::RegularFile)
        return Failure(notASavedLetterMessage(letterPath));
    const FolderLock lock(folderLockPath(letterPath), kLockWait);
    if (lock.state() != FolderLock::State::Held)
        return Failure(lockUnusableMessage(lock.path()));
    Result<LedgerRow> row = rowOfLetter(letterPath);
    if (!row)
        return row;
    // A side file that cannot be read is named, never replaced.
    if (const Result<std::optional<QJsonObject>> part = readSidePart(letterPath, kLedgerKey); !part)
        return part.failure();
    row->entry.reply = reply;
    row->fromLetter = false;
    if (const Result<void> put = writeSidePart(letterPath, kLedgerKey, ledgerJson(row->entry)); !put)
        return put.failure();
    addToIndex(letterPath, *row);
    return row;
}

} // namespace mirelo
