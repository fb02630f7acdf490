#include "layout/Fonts.h"

#include <QFontDatabase>

namespace mirelo {

QFont windowFont(int pixels)
{
    static const QStringList families =
        installedFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")});
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    return font;
}

QFont pageFont(double pt)
{
    static const QStringList families =
        installedFamilies({QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho")});
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::Serif);
    font.setPointSizeF(pt);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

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
