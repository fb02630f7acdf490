// Any bytes as a patient export, imported as at start-up (line 1 used): never
// a crash or hang; an error ends the import with what was read so far.
#include "import/Import.h"

#include <cstdint>
#include <cstdlib>

using namespace mirelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const LetterRead read =
        importExport(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), {}, {2024, 6, 3}, true);
    // Every entry comes from at least one line of input, and every line is at least one byte.
    if (read.letter.diseases.size() > qsizetype(size))
        std::abort();
    return 0;
}
