#pragma once
// The faces the window and the page ask for, narrowed to those installed.

#include <QStringList>

namespace mirelo {

// The families of `wanted` that are installed, in their order; all of
// `wanted` when none is. A face asked for first that is not installed (the
// clinic's ＭＳ faces on a Debian machine) makes the font database ask
// fontconfig for a fallback list for every script a text uses before it
// tries the next face; that costs more than the rest of the font work of
// start-up.
QStringList installedFamilies(const QStringList &wanted);

} // namespace mirelo
