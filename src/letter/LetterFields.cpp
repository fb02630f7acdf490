#include "letter/LetterFields.h"

namespace mirelo {

QList<QByteArray> LetterFields::lines(Field f) const
{
    QList<QByteArray> out;
    const int n = lineCount(f);
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out.append(line(f, i));
    return out;
}

QList<QByteArray> LetterFields::entries(Field f) const
{
    QList<QByteArray> out;
    const int n = entryCount(f);
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out.append(entry(f, i));
    return out;
}

} // namespace mirelo
