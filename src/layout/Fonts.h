#pragma once
// The two faces of the program: the window's Japanese Gothic and the page's
// Japanese Mincho, each asked for by its designed face first, with Debian's
// IPA fonts standing in where that face is not installed. Where a designed
// face is missing, the fonts of the folder "fonts" beside the program (the
// IPA fonts the Windows installer brings) are added to the program's own
// before the first face is asked for.

#include <QFont>
#include <QList>
#include <QStringList>

namespace mirelo {

// The window's face "ＭＳ Ｐゴシック" at a pixel height; IPAPGothic stands in.
QFont windowFont(int pixels);

// The page's face "ＭＳ Ｐ明朝" at `pt` points; IPAPMincho stands in. Glyph
// places come from the outlines (no hinting), so the page lays out alike at
// every resolution.
QFont pageFont(double pt);

// A face by all the names its font file gives it: the font database lists
// one of them, chosen by the locale (IPAPGothic under C, "IPA Pゴシック"
// under ja_JP.UTF-8; "MS PGothic" or "ＭＳ Ｐゴシック").
using FaceNames = QStringList;

// For each face of `wanted` that is installed, in their order, the name the
// font database lists it by, so that the choice does not depend on the
// locale; the first name of each face when none is installed. A face asked
// for first that is not installed (the clinic's ＭＳ faces on a Debian
// machine) makes the font database ask fontconfig for a fallback list for
// every script a text uses before it tries the next face; that costs more
// than the rest of the font work of start-up.
QStringList installedFamilies(const QList<FaceNames> &wanted);

// Whether a Japanese face of the page (its designed Mincho or IPAPMincho)
// is installed. Without one the page would come out in a face without the
// letter's characters: boxes where the text should be.
bool pageFontInstalled();

// "印刷に使う明朝体のフォント（ＭＳ Ｐ明朝、IPAPMincho）がありません", shown
// instead of a page printed or written without its font.
QString pageFontMissingMessage();

} // namespace mirelo
