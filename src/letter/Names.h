#pragma once
// The program's own names, written once.

#include <QByteArray>
#include <QString>

namespace mirelo {

// The program's name: the caption of every message box, the application name
// and the name of the save folder under the work folder.
inline QString programName()
{
    return QStringLiteral("mirelo");
}

// The extension of a saved letter, without its dot.
inline QString savedLetterExtension()
{
    return QStringLiteral("mrl");
}

} // namespace mirelo
