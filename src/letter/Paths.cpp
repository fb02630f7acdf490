/*
 * Checks names that are to become file names, first as CP932 bytes and then as decoded text,
 * against the rules passed in.
 */
#include "letter/Paths.h"

#include "letter/Cp932.h"

#include <algorithm>

namespace mirelo {

QString refusedCharacters(const QByteArray &name, const fs::NameRules &rules)
{
    QString found;
    for (const QChar c : nativePath(name)) {
        // The second test drops repeats: where * and ? are refused, "a*b?*" gives "*?".
        if (rules.refused.contains(c) && !found.contains(c))
            found += c;
    }
    return found;
}

bool isPlainFileName(const QByteArray &name, const fs::NameRules &rules)
{
    if (name == "." || name == "..")
        return false;
    // A control character (NUL included) would cut or change the name the
    // file system sees.
    if (std::any_of(name.begin(), name.end(), [](char c) { return uchar(c) < 0x20 || uchar(c) == 0x7f; }))
        return false;
    // Compares whole characters, so the byte 5C that ends 表 (95 5C) is not taken for a backslash.
    if (cp932::contains(name, "/") || cp932::contains(name, "\\"))
        return false;
    const QString native = nativePath(name);
    return !native.contains(u'/') && !native.contains(u'\\') && refusedCharacters(name, rules).isEmpty();
}

} // namespace mirelo
