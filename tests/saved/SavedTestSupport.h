#pragma once
// Helpers shared by the saved-letter tests: CP932 texts, the full letter that
// data/full_letter.mrl holds, and a snapshot of everything a letter shows.

#include "FilledLetter.h"
#include "MemoryLetter.h"
#include "TestSupport.h"
#include "TextCodec.h"

#include <QFile>
#include <QString>

namespace mirelo::test {

inline QString fixture(const char *name) { return QStringLiteral(MIRELO_TEST_DATA "/") + QLatin1String(name); }

} // namespace mirelo::test
