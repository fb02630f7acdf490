#include "Paths.h"

#include "Cp932.h"

namespace mirelo {

bool isPlainFileName(const QByteArray &name)
{
    if (name == "." || name == "..")
        return false;
    if (cp932::contains(name, "/") || cp932::contains(name, "\\"))
        return false;
    const QString native = nativePath(name);
    return !native.contains(u'/') && !native.contains(u'\\');
}

} // namespace mirelo
