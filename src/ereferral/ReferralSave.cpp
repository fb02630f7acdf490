/*
 * Saves a letter and hangs the work on its electronic document onto that save as steps before and
 * after the write. prepareDocument() runs first and leaves the document's name and bytes in a
 * DocumentWrite, which writeDocument() picks up once the letter is written; rememberGiven() then
 * keeps the input for later. The steps return messages instead of stopping one another.
 * documentIdentityFor() works out an identity outside a save, from the side file of the opened
 * letter.
 */
#include "ereferral/ReferralSave.h"

#include "ereferral/DocumentFolder.h"
#include "ereferral/DocumentIdentity.h"
#include "ereferral/KnownInput.h"
#include "ereferral/RememberedInput.h"
#include "files/FileSystem.h"
#include "letter/Paths.h"
#include "saved/SaveFolder.h"
#include "saved/SavedLetter.h"

#include <QDir>

namespace mirelo {

namespace {

// What the two steps of the document share.
struct DocumentWrite {
    QString folder; // densipath=
    QString name;   // the document's name, once its write is recorded
    QByteArray json;
};

// Before the letter is written: the leftovers of earlier writes removed, the
// document built and its identity and names recorded in the side object.
QStringList prepareDocument(SavingLetter &saving, DocumentWrite &write, const LetterFileSave &save,
                            const Letter &letter, const Clinic &clinic, const DocumentRequest &request,
                            const QDateTime &now)
{
    const Result<void> folderThere = checkDocumentFolder(write.folder);
    // Exactly the names a killed or failed write recorded, never a listing.
    if (folderThere) {
        for (const QJsonObject *side : {&saving.side, &saving.replaced}) {
            for (const QString &name : pendingDocumentNames(*side))
                fs::removeName(QDir(write.folder).filePath(name));
        }
    }
    clearPendingDocument(saving.side);
    // A save of the letter alone ends here without a message, even when the document folder cannot
    // be used.
    if (!request.send)
        return {};
    if (!folderThere)
        return folderThere.messages();

    // A letter that already had a document keeps its id and asks for the next version: with
    // version 3 recorded, this asks for 4. Without one it gets a new identity.
    const std::optional<DocumentIdentity> previous = documentOfSide(saving.side);
    DocumentIdentity identity =
        previous ? DocumentIdentity{previous->id, previous->version + 1, save.today} : newDocumentIdentity(save.today);
    // Building comes before the version is reserved, so a letter that cannot become a document
    // uses up no version.
    Result<QByteArray> document = buildReferralDocument(letter, clinic, request.input, identity, now);
    if (!document)
        return document.messages();
    const Result<QString> name = freeDocumentName(write.folder, letter.patientNumber, now);
    if (!name)
        return {name.message()};
    const Result<int> version = reserveDocumentVersion(save.folder, identity.id, identity.version);
    if (!version)
        return {version.message()};
    // The reserved version may differ from the one asked for, say 5 instead of 4. The bytes were
    // built with the old identity, so they are built again to agree with what is recorded below.
    if (*version != identity.version) {
        identity.version = *version;
        document = buildReferralDocument(letter, clinic, request.input, identity, now);
    }
    // Recorded before the letter is written, so that the side object already holds the hidden name
    // if the document's write breaks off; the next save finds it there and removes that file.
    recordPendingDocument(saving.side, identity, {hiddenDocumentName(*name)});
    // Set only when every step above has succeeded: an empty name tells writeDocument() that there
    // is nothing to write.
    write.name = *name;
    write.json = document.value();
    return {};
}

// Once the letter and its side file have their names: the document.
QStringList writeDocument(SavingLetter &saving, const DocumentWrite &write)
{
    if (write.name.isEmpty())
        return {};
    if (const Result<void> written = writeDocumentFile(write.folder, write.name, write.json); !written)
        return written.messages();
    recordWrittenDocument(saving.side, write.name);
    return {};
}

// What was given, kept for the next time; the message of what went wrong.
QStringList rememberGiven(const Letter &letter, const RunContext &state, const Clinic &clinic,
                          const ReferralInput &input)
{
    const QString path = rememberedInputPath(state.workFolder);
    std::optional<RememberedInput> remembered = loadRememberedInput(path);
    // An unreadable file is left alone with a message; going on from an empty record would
    // overwrite what it holds.
    if (!remembered)
        return {QStringLiteral("入力の控え「%1」が読めないため、今回の入力は控えていません").arg(path)};
    const RememberedInput before = *remembered;
    rememberInput(*remembered, letter, clinic, input);
    if (*remembered != before && !saveRememberedInput(path, *remembered))
        return {QStringLiteral("入力の控え「%1」に書き込めません").arg(path)};
    return {};
}

} // namespace

Result<QStringList> saveLetterAndDocument(const Letter &letter, const RunContext &state, TodaysLetter todays,
                                          const Clinic &clinic, const DocumentRequest &request, const QDateTime &now,
                                          const OpenedLetter &opened, const QList<SaveStep> &steps,
                                          const QList<SaveStep> &stepsAfter)
{
    Result<LetterFileSave> save = letterFileSave(letter, state, todays, opened);
    if (!save)
        return save.failure();
    DocumentWrite write{nativePath(clinic.referralFolder), {}, {}};
    const LetterFileSave &saving = *save;
    if (!clinic.referralFolder.isEmpty()) {
        // The lambdas hold references to locals and parameters of this function, so they must run
        // before it returns, inside saveLetterFile().
        save->beforeWrite <<
            [&](SavingLetter &s) { return prepareDocument(s, write, saving, letter, clinic, request, now); };
        // The input is remembered whether or not a document was written, and the messages of both
        // are joined.
        save->afterWrite << [&](SavingLetter &s) {
            return writeDocument(s, write) + rememberGiven(letter, state, clinic, request.input);
        };
    }
    // Added after prepareDocument(), so the caller's steps find the document's identity already in
    // the side object.
    save->beforeWrite << steps;
    save->afterWrite << stepsAfter;
    return saveLetterFile(*save);
}

Result<DocumentIdentity> documentIdentityFor(const RunContext &state, const OpenedLetter &opened,
                                             const QByteArray &patientNumber)
{
    const QDate &day = state.today;
    if (opened.path.isEmpty())
        return newDocumentIdentity(day);
    const Result<QJsonObject> side = readLetterSide(opened.path);
    if (!side)
        return side.failure();
    const std::optional<DocumentIdentity> previous = documentOfSide(*side);
    // The opened letter may have been given another patient's number since; its document's id must
    // not pass to that patient, so a new identity is made.
    if (!previous || !sideIsOfPatient(*side, patientNumber))
        return newDocumentIdentity(day);
    const Result<int> version =
        peekDocumentVersion(nativePath(saveFolderPath(state.workFolder)), previous->id, previous->version + 1);
    if (!version)
        return version.failure();
    return DocumentIdentity{previous->id, *version, day};
}

QDateTime documentTime(const QDate &today)
{
    // The date comes from the caller, not the clock: with 3 May as today, a save at 00:01 on 4 May
    // carries 3 May, 00:01.
    return QDateTime(today, QTime::currentTime());
}

} // namespace mirelo
