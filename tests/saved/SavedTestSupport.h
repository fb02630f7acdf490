#pragma once
// What the saved-letter tests share: the fixture files of data/, the letter
// fixture, and the full letter that data/full_letter.mrl holds.

#include "support/FilledLetter.h"
#include "support/TestSupport.h"
#include "letter/TextCodec.h"

#include <QFile>
#include <QString>

namespace mirelo::test {

inline QString fixture(const char *name)
{
    return QStringLiteral(MIRELO_TEST_DATA "/") + QLatin1String(name);
}

} // namespace mirelo::test
