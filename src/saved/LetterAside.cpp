#include "LetterAside.h"

#include "Names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace mirelo {

bool moveLetterAside(const QString &path, const QDate &written)
{
    const QFileInfo old(path);
    const QString extension = u'.' + savedLetterExtension();
    QString stem = old.fileName();
    if (stem.endsWith(extension))
        stem.chop(extension.size());
    const QString base = old.dir().filePath(stem + u'.' + written.toString(QStringLiteral("yyyyMMdd")));
    for (int n = 1; n <= 1000; ++n) {
        const QString aside = n == 1 ? base + extension : base + u'-' + QString::number(n) + extension;
        if (QFileInfo::exists(aside))
            continue;
        // rename never replaces an existing file.
        if (QFile::rename(path, aside))
            return true;
        if (!QFileInfo::exists(aside))
            return false;
    }
    return false;
}

} // namespace mirelo
