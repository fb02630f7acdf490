#include "ereferral/ReferralSave.h"

#include "ereferral/DocumentFolder.h"
#include "ereferral/DocumentIdentity.h"
#include "ereferral/KnownInput.h"
#include "ereferral/RememberedInput.h"
#include "files/FolderLock.h"
#include "letter/Paths.h"
#include "saved/SaveFolder.h"
#include "saved/SavedLetter.h"

#include <chrono>

namespace mirelo {

namespace {

// As long as the save waits for the folder's lock.
constexpr std::chrono::seconds kLockWait{10};

// The document and its identity; the message of what went wrong, if anything.
QStringList writeDocument(const Letter &letter, const QString &letterPath, const Date &today, TodaysLetter todays,
                          const Clinic &clinic, const ReferralInput &input, const QDateTime &now)
{
    const QString identityPath = identityFilePath(letterPath);
    const std::optional<DocumentIdentity> stored =
        todays == TodaysLetter::Replace ? loadDocumentIdentity(identityPath) : std::nullopt;
    const DocumentIdentity identity = nextDocumentIdentity(stored, QDate(today.year, today.month, today.day));
    const DocumentFolderWrite written =
        saveReferralDocument(nativePath(clinic.referralFolder), letter, clinic, input, identity, now);
    if (!written.ok())
        return {written.error};
    if (!saveDocumentIdentity(identityPath, identity))
        return {QStringLiteral("電子紹介状は保存しましたが、その番号を「%1」に保存できません。"
                               "この紹介状を今日もう一度保存すると、別の電子紹介状として送られます")
                    .arg(identityPath)};
    return {};
}

// What was given, kept for the next time; the message of what went wrong.
QStringList rememberGiven(const Letter &letter, const RunContext &state, const Clinic &clinic,
                          const ReferralInput &input)
{
    const QString path = rememberedInputPath(state.workFolder);
    std::optional<RememberedInput> remembered = loadRememberedInput(path);
    if (!remembered)
        return {QStringLiteral("入力の控え「%1」が読めないため、今回の入力は控えていません").arg(path)};
    const RememberedInput before = *remembered;
    rememberInput(*remembered, letter, clinic, input);
    if (*remembered != before && !saveRememberedInput(path, *remembered))
        return {QStringLiteral("入力の控え「%1」に書き込めません").arg(path)};
    return {};
}

} // namespace

SaveOutcome saveLetterAndDocument(const Letter &letter, const RunContext &state, TodaysLetter todays,
                                  const Clinic &clinic, const DocumentRequest &request, const QDateTime &now)
{
    SaveOutcome outcome = saveLetter(letter, state, todays);
    if (!outcome.saved || clinic.referralFolder.isEmpty())
        return outcome;

    const Date &today = state.today;
    const QString letterPath =
        nativePath(savedLetterPath(state.workFolder, letter.patientNumber, today.month, today.day));
    // The identity beside the letter and the remembered input are read and
    // written again: no other save may do so meanwhile.
    const FolderLock lock(folderLockPath(letterPath), kLockWait);
    if (lock.state() != FolderLock::State::Held) {
        outcome.messages << QStringLiteral("保存フォルダのロックファイル「%1」が使えないため、"
                                           "電子紹介状は保存していません")
                                .arg(lock.path());
        return outcome;
    }
    if (request.send)
        outcome.messages << writeDocument(letter, letterPath, today, todays, clinic, request.input, now);
    outcome.messages << rememberGiven(letter, state, clinic, request.input);
    return outcome;
}

QDateTime documentTime(const Date &today)
{
    return QDateTime(QDate(today.year, today.month, today.day), QTime::currentTime());
}

} // namespace mirelo
