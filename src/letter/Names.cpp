/*
 * Hands out MIRELO_VERSION, which must expand to a string literal, as a QString.
 */
#include "letter/Names.h"

namespace mirelo {

QString programVersion()
{
    return QStringLiteral(MIRELO_VERSION);
}

} // namespace mirelo
