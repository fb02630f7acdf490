// Any bytes as a settings file: never a crash, and every line the reader
// takes costs at least one byte of input. Read as a file found outside the
// working folder too (the UTF-8 decoding, the folders taken from the file's
// folder), where a file that is not UTF-8 gives what the reader gives.
#include "settings/Settings.h"
#include "settings/SettingsFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const mirelo::Clinic clinic = mirelo::readSettings(bytes);
    if (clinic.address.size() > qsizetype(size) || clinic.lists.referralHospitals.size() > qsizetype(size))
        std::abort();
    const mirelo::SettingsFile file =
        mirelo::readSettingsFile(bytes, mirelo::SettingsPlace::WorkingFolder, QStringLiteral("/clinic/mirelo.ini"));
    if (file.encoding == mirelo::SettingsEncoding::Cp932 && file.clinic != clinic)
        std::abort();
    mirelo::readSettingsFile(bytes, mirelo::SettingsPlace::User, QStringLiteral("/home/u/.config/mirelo/mirelo.ini"));
    return 0;
}
