#pragma once
// The program's own names, written once.

#include "files/ProgramName.h"

#include <QByteArray>
#include <QString>

namespace mirelo {

// The program's version, the one of project() in CMakeLists.txt: what
// --version of both programs says.
QString programVersion();

// The folder under the work folder that holds the saved letters. It has the
// program's name, but is a fact of its own: the letters stay where they are
// whatever the program is called.
inline QByteArray savedLettersFolderName()
{
    return QByteArrayLiteral("mirelo");
}

// The extension of a saved letter, without its dot.
inline QString savedLetterExtension()
{
    return QStringLiteral("mrl");
}

} // namespace mirelo
