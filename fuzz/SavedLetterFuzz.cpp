// Any bytes as a saved letter: never a crash; what is read, written again and
// read once more gives the same letter (the writer and reader agree).
#include "letter/Command.h"
#include "letter/MemoryLetter.h"
#include "letter/RecordingHost.h"
#include "saved/SavedLetter.h"

#include <cstdint>
#include <cstdlib>

using namespace mirelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    MemoryLetter first;
    RecordingHost host{Date{2024, 6, 3}};
    WindowState state;
    state.today = host.today();
    LetterContext ctx{first, host, state};
    // A letter past the readers' bound ends the reading with an error, as in
    // the window; what was read before it is written again.
    runCommand(host, [&] { readSavedLetter(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), ctx); });
    const QByteArray written = writeSavedLetter(first);

    MemoryLetter second;
    LetterContext ctx2{second, host, state};
    runCommand(host, [&] { readSavedLetter(written, ctx2); });
    // A second round through writer and reader changes nothing any more, as
    // long as no line is long enough to be cut into 510-byte pieces.
    for (const QByteArray &line : written.split('\n'))
        if (line.size() >= 510)
            return 0;
    if (writeSavedLetter(second) != written)
        std::abort();
    return 0;
}
