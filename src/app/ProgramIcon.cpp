#include "app/ProgramIcon.h"

#include <QImageReader>
#include <QString>

namespace mirelo {

QIcon programIcon()
{
    // Without Qt's SVG module (the Windows build) no icon is set: the window
    // then shows the program's own, IDI_ICON1 of its resources.
    if (!QImageReader::supportedImageFormats().contains("svg"))
        return QIcon::fromTheme(QStringLiteral("mirelo"));
    return QIcon::fromTheme(QStringLiteral("mirelo"), QIcon(QStringLiteral(":/mirelo/mirelo.svg")));
}

} // namespace mirelo
