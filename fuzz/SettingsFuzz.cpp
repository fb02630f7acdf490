// Any bytes as a settings file: never a crash, and every line the reader
// takes costs at least one byte of input.
#include "settings/Settings.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const mirelo::Clinic clinic =
        mirelo::readSettings(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (clinic.address.size() > qsizetype(size) || clinic.lists.referralHospitals.size() > qsizetype(size))
        std::abort();
    return 0;
}
