#include "layout/Fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>

namespace mirelo {

namespace {

// Each face by its names: Windows lists the designed faces by their
// Japanese name, or by their English one where its language is not Japanese.
const FaceNames kWindowFace{QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic")};
const FaceNames kWindowStandIn{QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック")};
const FaceNames kPageFace{QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("MS PMincho")};
const FaceNames kPageStandIn{QStringLiteral("IPAPMincho"), QStringLiteral("IPA P明朝")};

bool listed(const QStringList &families, const FaceNames &face)
{
    for (const QString &name : face) {
        if (families.contains(name, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void addFontsBesideProgram()
{
    if (!QCoreApplication::instance())
        return;
    // Where no fonts lie beside the program (a Linux install), the font
    // database is not even asked: listing it costs start-up time and memory.
    const QDir fonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    if (!fonts.exists())
        return;
    const QStringList families = QFontDatabase::families();
    if (listed(families, kWindowFace) && listed(families, kPageFace))
        return;
    for (const QString &file : fonts.entryList(
             {QStringLiteral("*.ttf"), QStringLiteral("*.ttc"), QStringLiteral("*.otf")}, QDir::Files, QDir::Name))
        QFontDatabase::addApplicationFont(fonts.filePath(file));
}

// Once, before any face is asked for: in the window, mirelo-batch and the
// tests alike.
void useFontsBesideProgram()
{
    static const bool added = (addFontsBesideProgram(), true);
    Q_UNUSED(added)
}

} // namespace

QFont windowFont(int pixels)
{
    useFontsBesideProgram();
    static const QStringList families = installedFamilies({kWindowFace, kWindowStandIn});
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    return font;
}

QFont pageFont(double pt)
{
    useFontsBesideProgram();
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

bool pageFontInstalled()
{
    useFontsBesideProgram();
    const QStringList families = QFontDatabase::families();
    return listed(families, kPageFace) || listed(families, kPageStandIn);
}

QString pageFontMissingMessage()
{
    return QStringLiteral("印刷に使う明朝体のフォント（%1、%2）がありません")
        .arg(kPageFace.first(), kPageStandIn.first());
}

} // namespace mirelo
