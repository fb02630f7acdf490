#include "ereferral/DocumentIdentity.h"

#include "files/AtomicFile.h"
#include "letter/Names.h"
#include "letter/TextFile.h"

#include <QRegularExpression>
#include <QUuid>

namespace mirelo {

namespace {

const QByteArray kHeader = QByteArrayLiteral("mirelo electronic referral identity");

} // namespace

DocumentIdentity newDocumentIdentity(const QDate &today)
{
    // 128 random bits as 32 hex digits: unique without a counter to keep, and
    // within both the Bundle's (36) and the Composition's (32) limits.
    return {QUuid::createUuid().toString(QUuid::Id128), 1, today};
}

DocumentIdentity nextDocumentIdentity(const std::optional<DocumentIdentity> &stored, const QDate &today)
{
    if (stored && stored->day == today)
        return {stored->id, stored->version + 1, today};
    return newDocumentIdentity(today);
}

QByteArray identityFileBytes(const DocumentIdentity &identity)
{
    return kHeader + "\nid=" + identity.id.toLatin1() + "\nversion=" + QByteArray::number(identity.version)
           + "\nday=" + identity.day.toString(Qt::ISODate).toLatin1() + '\n';
}

std::optional<DocumentIdentity> parseIdentityFile(const QByteArray &bytes)
{
    static const QRegularExpression form(QStringLiteral("^mirelo electronic referral identity\n"
                                                        "id=([0-9a-f]{32})\n"
                                                        "version=([1-9][0-9]{0,8})\n"
                                                        "day=([0-9]{4}-[0-9]{2}-[0-9]{2})\n$"));
    const QRegularExpressionMatch m = form.match(QString::fromLatin1(bytes));
    if (!m.hasMatch())
        return std::nullopt;
    const QDate day = QDate::fromString(m.captured(3), Qt::ISODate);
    if (!day.isValid())
        return std::nullopt;
    return DocumentIdentity{m.captured(1), m.captured(2).toInt(), day};
}

QString identityFilePath(const QString &savedLetterPath)
{
    const QString extension = u'.' + savedLetterExtension();
    QString path = savedLetterPath;
    if (path.endsWith(extension))
        path.chop(extension.size());
    return path + QStringLiteral(".ereferral");
}

std::optional<DocumentIdentity> loadDocumentIdentity(const QString &path)
{
    const FileContent file = readWholeFile(path);
    return file.ok() ? parseIdentityFile(file.bytes) : std::nullopt;
}

bool saveDocumentIdentity(const QString &path, const DocumentIdentity &identity)
{
    return writeFileAtomically(path, identityFileBytes(identity));
}

} // namespace mirelo
