#pragma once
// Making room for a letter without losing the one that holds its name.

#include <QDate>
#include <QString>

namespace mirelo {

// Moves the saved letter at `path` aside under a name of its own: the name
// keeps the patient's prefix, so the open dialog still lists it, and adds the
// date it was written with the year (123-111.20261101.mrl, then
// 123-111.20261101-2.mrl and so on). Never replaces a file; false when the
// letter could not be moved.
bool moveLetterAside(const QString &path, const QDate &written);

} // namespace mirelo
