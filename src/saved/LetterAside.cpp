/*
 * Renames a saved letter to a free name built from its own name and the date it was written,
 * within the same folder.
 */
#include "LetterAside.h"

#include "AtomicFile.h"
#include "Names.h"

#include <QDir>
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
    // The first try carries no number, later ones run from -2 to -1000; with all of them taken,
    // the letter stays put.
    for (int n = 1; n <= 1000; ++n) {
        const QString aside = n == 1 ? base + extension : base + u'-' + QString::number(n) + extension;
        if (nameKind(aside) != NameKind::Absent)
            continue;
        // The name is moved, never what a link points at.
        return renameName(path, aside);
    }
    return false;
}

} // namespace mirelo
