#pragma once
// Where a test program puts the electronic referrals it made, for the
// ctest entry fhircheck_documents, which checks every documents/*/*.json
// against the JP-CLINS profiles: a folder of its own, emptied once per run.

#include <QDir>
#include <QFile>
#include <QString>

namespace mirelo::test {

inline QString referralDocumentsFolder(const QString &program)
{
    static QStringList emptied;
    QDir dir(QStringLiteral(MIRELO_BINARY_DIR "/tests/ereferral/documents/") + program);
    if (!emptied.contains(program)) {
        dir.removeRecursively();
        dir.mkpath(QStringLiteral("."));
        emptied += program;
    }
    return dir.path();
}

// A copy of the document at `path` for the check, as `<name>.json`.
inline bool keepReferralDocument(const QString &program, const QString &path, const QString &name)
{
    const QString copy = referralDocumentsFolder(program) + u'/' + name + QStringLiteral(".json");
    QFile::remove(copy);
    return QFile::copy(path, copy);
}

} // namespace mirelo::test
