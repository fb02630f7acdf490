#include "app/ProgramIcon.h"

#include <QString>

namespace mirelo {

QIcon programIcon()
{
    return QIcon(QStringLiteral(":/mirelo/mirelo.svg"));
}

} // namespace mirelo
