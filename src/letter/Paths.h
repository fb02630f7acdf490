#pragma once
// Paths composed from CP932 texts (the work folder, the patient number) and turned
// into native paths through the one codec.

#include "files/FileSystem.h"
#include "letter/TextCodec.h"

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

inline QString nativePath(const QByteArray &cp932Path)
{
    return codec::decode(cp932Path);
}

// Whether a patient number, which comes from outside and becomes a file name,
// names a plain file in its folder: no separator in it (as a whole character,
// or once decoded, since a broken two-byte character can decode to one), no
// control character, no character the file system refuses (on Windows ":",
// which would name a stream of another file, and * ? " < > |), and not "."
// or "..". The export lookup and the save both ask this, so neither reads or
// writes outside its folder.
bool isPlainFileName(const QByteArray &name, const fs::NameRules &rules = fs::nameRules());

// The characters of `name` (CP932) that `rules` refuse in a file name, each
// once, in the order they come.
QString refusedCharacters(const QByteArray &name, const fs::NameRules &rules = fs::nameRules());

} // namespace mirelo
