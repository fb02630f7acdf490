#pragma once
// One letter with every field filled, the one data/full_letter.mrl of the
// saved tests holds.

#include "letter/Letter.h"

#include <QByteArray>

namespace mirelo::test {

// The letter of tests/saved/data/full_letter.mrl (made with iconv -t CP932,
// CR LF after every line), unticked, its Age the one of 2010-02-22. Age and
// the ticks are not part of the file.
Letter fullLetter();

} // namespace mirelo::test
