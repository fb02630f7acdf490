#include "letter/Paths.h"

#include "letter/Cp932.h"

#include <algorithm>

namespace mirelo {

bool isPlainFileName(const QByteArray &name)
{
    if (name == "." || name == "..")
        return false;
    // A control character (NUL included) would cut or change the name the
    // file system sees.
    if (std::any_of(name.begin(), name.end(), [](char c) { return uchar(c) < 0x20 || uchar(c) == 0x7f; }))
        return false;
    if (cp932::contains(name, "/") || cp932::contains(name, "\\"))
        return false;
    const QString native = nativePath(name);
    return !native.contains(u'/') && !native.contains(u'\\');
}

} // namespace mirelo
