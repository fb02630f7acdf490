#pragma once
// Fixed texts of the import (era names, 年, "ｴｷｽ顆粒" ...) as CP932 bytes.

#include "letter/TextCodec.h"

#include <QByteArray>
#include <QString>

namespace mirelo {

inline QByteArray cp932Text(const char16_t *text)
{
    return codec::encode(QString::fromUtf16(text)).value();
}

} // namespace mirelo
