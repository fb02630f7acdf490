/*
 * Builds an electronic referral and puts it into a folder as one JSON file. saveReferralDocument()
 * has the bytes built, then writeReferralDocument() checks the folder, chooses a name and writes,
 * and the first step to fail ends the chain with its own message. The name is chosen by looking
 * alone, with nothing held in between, so the commit, which refuses to replace a file, has the
 * last word on whether it is free. Nothing is kept between calls.
 */
#include "ereferral/DocumentFolder.h"

#include "files/AtomicFile.h"
#include "files/FileSystem.h"
#include "files/OwnFile.h"
#include "letter/Paths.h"
#include "saved/SaveFolder.h"

#include <QDir>

namespace mirelo {

namespace {

// The most names tried for one patient and second.
constexpr int kMaxNameNumber = 99;

QString notWrittenMessage(fs::Failure failure, const QString &folder, const QString &path)
{
    switch (failure) {
    case fs::Failure::NoSpace:
        return QStringLiteral("電子紹介状のフォルダ「%1」のディスクに空きがないため、電子紹介状を書き込めません")
            .arg(folder);
    case fs::Failure::NoPermission:
        return QStringLiteral("電子紹介状のフォルダ「%1」に書き込む権限がないため、電子紹介状を書き込めません")
            .arg(folder);
    case fs::Failure::Absent:
    case fs::Failure::IsFolder: return checkDocumentFolder(folder).message();
    default: return QStringLiteral("電子紹介状を「%1」に書き込めません").arg(path);
    }
}

} // namespace

QString referralDocumentFileName(const QByteArray &patientNumber, const QDateTime &now, int n)
{
    // At 09:07:02 on 5 March 2024 the stem ends in "-20240305-090702". The time goes no finer than
    // a second, so two documents for one patient within a second share a stem and need the number
    // added below.
    const QString stem =
        nativePath(fileNameOfNumber(patientNumber)) + u'-' + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    return (n == 1 ? stem : stem + u'-' + QString::number(n)) + QStringLiteral(".json");
}

Result<void> checkDocumentFolder(const QString &folder)
{
    const fs::Status status = fs::statusOf(folder, true);
    if (status.kind == NameKind::Folder)
        return {};
    if (status.kind == NameKind::Absent)
        return Failure(QStringLiteral("電子紹介状のフォルダ「%1」がありません").arg(folder));
    return Failure(QStringLiteral("電子紹介状のフォルダ「%1」はフォルダではありません").arg(folder));
}

QString hiddenDocumentName(const QString &name)
{
    return u'.' + name;
}

// Tries the numbered names in order and returns the first free one. This reserves nothing: another
// writer can take the name before writeDocumentFile() commits.
Result<QString> freeDocumentName(const QString &folder, const QByteArray &patientNumber, const QDateTime &now)
{
    // The number becomes part of a file name, so one that is empty or not a plain file name is
    // refused before any path is made from it.
    if (patientNumber.isEmpty() || !isPlainFileName(patientNumber))
        return Failure(QStringLiteral("ファイル名（患者番号）「%1」では電子紹介状を保存できません")
                           .arg(nativePath(patientNumber)));
    const QDir dir(folder);
    for (int n = 1; n <= kMaxNameNumber; ++n) {
        const QString name = referralDocumentFileName(patientNumber, now, n);
        // Both names must be free. A hidden file left by a write that was cut short makes its
        // number pass, so if the first name's hidden file is still there, the "-2" name is tried
        // next.
        if (nameKind(dir.filePath(name)) == NameKind::Absent
            && nameKind(dir.filePath(hiddenDocumentName(name))) == NameKind::Absent)
            return name;
    }
    // Reached once all 99 names are taken; the message shows the first of them, the one without a
    // number.
    return Failure(QStringLiteral("電子紹介状「%1」がすでにあります")
                       .arg(dir.filePath(referralDocumentFileName(patientNumber, now))));
}

Result<void> writeDocumentFile(const QString &folder, const QString &name, const QByteArray &json)
{
    const QDir dir(folder);
    const QString path = dir.filePath(name);
    AtomicFile file(path, dir.filePath(hiddenDocumentName(name)));
    FileAccess access{0640, std::nullopt};
    // The group stays unset if the folder can't be looked up as a folder here; the write still
    // goes ahead and reports its own failure.
    if (const fs::Status status = fs::statusOf(folder, true); status.kind == NameKind::Folder)
        access.group = status.group;
    file.setAccess(access);
    // The steps run left to right and stop at the first that fails, so failure() below tells of
    // that step. Replace::No keeps a document that already has the name.
    if (!(file.open() && file.write(json) && file.commit(AtomicFile::Replace::No))) {
        // A name that was free in freeDocumentName() may have been taken since, so this case gets
        // its own message instead of a general write error.
        if (file.failure() == fs::Failure::Exists)
            return Failure(QStringLiteral("電子紹介状「%1」がすでにあります").arg(path));
        return Failure(notWrittenMessage(file.failure(), folder, path));
    }
    return {};
}

Result<QString> writeReferralDocument(const QString &folder, const QByteArray &patientNumber, const QDateTime &now,
                                      const QByteArray &json)
{
    // Checked before a name is looked for, so that a missing folder is reported as such; names in
    // it would otherwise all look free.
    if (const Result<void> there = checkDocumentFolder(folder); !there)
        return there.failure();
    const Result<QString> name = freeDocumentName(folder, patientNumber, now);
    if (!name)
        return name;
    if (const Result<void> written = writeDocumentFile(folder, *name, json); !written)
        return written.failure();
    return QDir(folder).filePath(*name);
}

// Nothing touches the folder until the document has been built. The same `now` goes into the build
// and into the file name, so both rest on one moment even if the clock moves on meanwhile.
Result<QString> saveReferralDocument(const QString &folder, const Letter &letter, const Clinic &clinic,
                                     const ReferralInput &input, const DocumentIdentity &identity, const QDateTime &now)
{
    const Result<QByteArray> document = buildReferralDocument(letter, clinic, input, identity, now);
    if (!document)
        return document.failure();
    return writeReferralDocument(folder, letter.patientNumber, now, *document);
}

} // namespace mirelo
