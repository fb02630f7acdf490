#pragma once
// The program's name, the lowest fact of all: the file layer marks the
// program's own files (its temporary files, its lock) with it.

#include <QString>

namespace mirelo {

// The program's name: the caption of every message box, the application name
// and the marker of the program's own files.
inline QString programName()
{
    return QStringLiteral("mirelo");
}

} // namespace mirelo
