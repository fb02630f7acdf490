#include "print/FontFamilies.h"

#include <QFontDatabase>

namespace mirelo {

QStringList installedFamilies(const QStringList &wanted)
{
    // The list of installed families, not QFontDatabase::hasFamily(): that
    // asks fontconfig to resolve the name first, which costs as much as the
    // fallback lists this is meant to spare.
    const QStringList families = QFontDatabase::families();
    QStringList installed;
    for (const QString &family : wanted) {
        if (families.contains(family, Qt::CaseInsensitive))
            installed << family;
    }
    return installed.isEmpty() ? wanted : installed;
}

} // namespace mirelo
