#include "ereferral/DocumentFolder.h"

#include "files/AtomicFile.h"
#include "files/FileSystem.h"
#include "letter/Paths.h"

#include <QDir>
#include <QFile>

namespace mirelo {

namespace {

DocumentFolderWrite refused(const QString &error)
{
    return {{}, error, {}};
}

} // namespace

QString referralDocumentFileName(const QByteArray &patientNumber, const QDateTime &now)
{
    return nativePath(patientNumber) + u'-' + now.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".json");
}

DocumentFolderWrite writeReferralDocument(const QString &folder, const QByteArray &patientNumber, const QDateTime &now,
                                          const QByteArray &json)
{
    if (nameKind(folder) != NameKind::Folder)
        return refused(QStringLiteral("電子紹介状のフォルダ「%1」がありません").arg(folder));
    if (patientNumber.isEmpty() || !isPlainFileName(patientNumber))
        return refused(QStringLiteral("ファイル名（患者番号）「%1」では電子紹介状を保存できません")
                           .arg(nativePath(patientNumber)));
    const QString name = referralDocumentFileName(patientNumber, now);
    const QString path = QDir(folder).filePath(name);
    const QString taken = QStringLiteral("電子紹介状「%1」がすでにあります").arg(path);
    if (nameKind(path) != NameKind::Absent)
        return refused(taken);

    // Written whole and synced under the hidden name first.
    const QString hidden = QDir(folder).filePath(u'.' + name);
    AtomicFile file(hidden);
    if (!(file.open() && file.write(json) && file.commit()))
        return refused(QStringLiteral("電子紹介状を「%1」に書き込めません").arg(path));
    if (fs::renameNoReplace(hidden, path) != fs::Failure::None) {
        QFile::remove(hidden);
        return refused(nameKind(path) != NameKind::Absent
                           ? taken
                           : QStringLiteral("電子紹介状を「%1」に書き込めません").arg(path));
    }
    return {path, {}, {}};
}

DocumentFolderWrite saveReferralDocument(const QString &folder, const Letter &letter, const Clinic &clinic,
                                         const ReferralInput &input, const DocumentIdentity &identity,
                                         const QDateTime &now)
{
    const ReferralDocument document = buildReferralDocument(letter, clinic, input, identity, now);
    if (!document.ok())
        return {{}, refusalMessage(document.problems), document.problems};
    return writeReferralDocument(folder, letter.patientNumber, now, document.json);
}

} // namespace mirelo
