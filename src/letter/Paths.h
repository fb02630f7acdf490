#pragma once
// Paths composed from CP932 texts (WorkFolder, the patient number) and turned
// into native paths through the one codec.

#include "TextCodec.h"

namespace mirelo {

// The directory separator put between composed path parts.
inline QByteArray dirSeparator()
{
#ifdef Q_OS_WIN
    return QByteArrayLiteral("\\");
#else
    return QByteArrayLiteral("/");
#endif
}

inline QString nativePath(const QByteArray &cp932Path) { return codec::decode(cp932Path); }

} // namespace mirelo
