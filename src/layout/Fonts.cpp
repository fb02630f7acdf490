#include "layout/Fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>

namespace mirelo {

namespace {

const QString kWindowFace = QStringLiteral("ＭＳ Ｐゴシック");
const QString kPageFace = QStringLiteral("ＭＳ Ｐ明朝");
const QString kPageStandIn = QStringLiteral("IPAPMincho");

} // namespace

QFont windowFont(int pixels)
{
    static const QStringList families = installedFamilies({kWindowFace, QStringLiteral("IPAPGothic")});
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    return font;
}

QFont pageFont(double pt)
{
    static const QStringList families = installedFamilies({kPageFace, kPageStandIn});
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

void addFontsBesideProgram()
{
    // Where no fonts lie beside the program (a Linux install), the font
    // database is not even asked: listing it costs start-up time and memory.
    const QDir fonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    if (!fonts.exists())
        return;
    const QStringList families = QFontDatabase::families();
    if (families.contains(kWindowFace) && families.contains(kPageFace))
        return;
    for (const QString &file : fonts.entryList(
             {QStringLiteral("*.ttf"), QStringLiteral("*.ttc"), QStringLiteral("*.otf")}, QDir::Files, QDir::Name))
        QFontDatabase::addApplicationFont(fonts.filePath(file));
}

bool pageFontInstalled()
{
    const QStringList families = QFontDatabase::families();
    return families.contains(kPageFace, Qt::CaseInsensitive) || families.contains(kPageStandIn, Qt::CaseInsensitive);
}

QString pageFontMissingMessage()
{
    return QStringLiteral("印刷に使う明朝体のフォント（%1、%2）がありません").arg(kPageFace, kPageStandIn);
}

} // namespace mirelo
