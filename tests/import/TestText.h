#pragma once
// CP932 bytes from readable test text.

#include "TextCodec.h"

#include <QByteArray>
#include <QString>

inline QByteArray sj(const char16_t *text) { return mirelo::codec::encode(QString::fromUtf16(text)).bytes; }
