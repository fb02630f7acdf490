#include "layout/Fonts.h"

#include <QFontDatabase>

namespace mirelo {

QFont windowFont(int pixels)
{
    static const QStringList families =
        installedFamilies({{QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic")},
                           {QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック")}});
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    return font;
}

QFont pageFont(double pt)
{
    static const QStringList families =
        installedFamilies({{QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("MS PMincho")},
                           {QStringLiteral("IPAPMincho"), QStringLiteral("IPA P明朝")}});
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::Serif);
    font.setPointSizeF(pt);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QStringList installedFamilies(const QList<FaceNames> &wanted)
{
    // The list of installed families, not QFontDatabase::hasFamily(): that
    // asks fontconfig to resolve the name first, which costs as much as the
    // fallback lists this is meant to spare.
    const QStringList families = QFontDatabase::families();
    QStringList installed;
    for (const FaceNames &face : wanted) {
        for (const QString &name : face) {
            if (families.contains(name, Qt::CaseInsensitive)) {
                installed << name;
                break;
            }
        }
    }
    if (installed.isEmpty()) {
        for (const FaceNames &face : wanted)
            installed << face.first();
    }
    return installed;
}

} // namespace mirelo
