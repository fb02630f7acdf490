// Any bytes as a settings file: never a crash, and the reader only ever adds.
#include "letter/MemoryLetter.h"
#include "settings/Settings.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    mirelo::MemoryLetter letter;
    mirelo::WindowState state;
    mirelo::loadSettingsData(letter, state, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    // Every line the reader takes costs at least one byte of input.
    if (letter.lineCount(mirelo::Field::ClinicAddress) > qsizetype(size))
        std::abort();
    return 0;
}
