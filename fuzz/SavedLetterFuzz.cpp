// Any bytes as a saved letter: never a crash; what is read, written again and
// read once more gives the same letter (the writer and reader agree).
#include "saved/SavedLetter.h"

#include <cstdint>
#include <cstdlib>

using namespace mirelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QDate today{2024, 6, 3};
    // A letter past the readers' bound ends the reading with an error; what
    // was read before it is written again.
    const Letter first =
        readSavedLetter(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), today).letter;
    const QByteArray written = writeSavedLetter(first);
    const Letter second = readSavedLetter(written, today).letter;
    // A second round through writer and reader changes nothing any more, as
    // long as no line is long enough to be cut into 510-byte pieces.
    for (const QByteArray &line : written.split('\n'))
        if (line.size() >= 510)
            return 0;
    if (writeSavedLetter(second) != written)
        std::abort();
    return 0;
}
