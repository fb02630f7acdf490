#include "LetterAside.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace mirelo {

bool moveLetterAside(const QString &path, const QDate &written)
{
    const QFileInfo old(path);
    QString stem = old.fileName();
    if (stem.endsWith(QLatin1String(".mrl")))
        stem.chop(4);
    const QString base = old.dir().filePath(stem + u'.' + written.toString(QStringLiteral("yyyyMMdd")));
    for (int n = 1; n <= 1000; ++n) {
        const QString aside = n == 1 ? base + QLatin1String(".mrl")
                                     : base + u'-' + QString::number(n) + QLatin1String(".mrl");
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
