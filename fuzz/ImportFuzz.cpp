// Any bytes as a patient export, imported as at start-up (line 1 used): never
// a crash or hang; an error ends the import in the error box, as in the window.
#include "letter/Command.h"
#include "import/Import.h"
#include "letter/MemoryLetter.h"
#include "letter/RecordingHost.h"

#include <cstdint>
#include <cstdlib>

using namespace mirelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    MemoryLetter letter;
    RecordingHost host{Date{2024, 6, 3}};
    WindowState state;
    state.today = host.today();
    state.commandLineFile = QStringLiteral("export");
    LetterContext ctx{letter, host, state};
    runCommand(
        host, [&] { importPatientExportData(ctx, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))); });
    // Every entry comes from at least one line of input, and every line is at least one byte.
    if (letter.entryCount(Field::Diseases) > qsizetype(size))
        std::abort();
    return 0;
}
