#include "support/TestSupport.h"

#include <QtGlobal>

namespace mirelo::test {

QByteArray sj(const QString &text)
{
    const codec::Encoded encoded = codec::encode(text);
    if (!encoded.ok())
        qFatal("test text holds characters CP932 cannot hold: %s", qUtf8Printable(encoded.unencodable));
    return encoded.bytes;
}

} // namespace mirelo::test
