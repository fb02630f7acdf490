// The saved-letter writer and reader on letters of growing length.

#include "BenchData.h"
#include "letter/RecordingHost.h"
#include "saved/SavedLetter.h"

#include <benchmark/benchmark.h>

using namespace mirelo;

namespace {

// Argument: the lines of the letter's lists (10, 1 000, 100 000).
void BM_WriteSavedLetter(benchmark::State &st)
{
    MemoryLetter letter;
    bench::fillLetter(letter, int(st.range(0)));
    qint64 bytes = 0;
    for (auto _ : st) {
        const QByteArray out = writeSavedLetter(letter);
        bytes += out.size();
        benchmark::DoNotOptimize(out.constData());
    }
    st.SetBytesProcessed(bytes);
}
BENCHMARK(BM_WriteSavedLetter)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_ReadSavedLetter(benchmark::State &st)
{
    MemoryLetter written;
    bench::fillLetter(written, int(st.range(0)));
    const QByteArray data = writeSavedLetter(written);
    RecordingHost host{Date{2024, 6, 3}};
    WindowState state{{2024, 6, 3}, "work/", {}};
    for (auto _ : st) {
        MemoryLetter letter; // the command empties the letter before reading
        LetterContext ctx{letter, host, state};
        readSavedLetter(data, ctx);
        benchmark::DoNotOptimize(letter.lineCount(Field::ClinicAddress));
    }
    if (!host.shown.isEmpty())
        st.SkipWithError("the letter should read back without a message");
    st.SetBytesProcessed(st.iterations() * data.size());
}
// Up to 50 000 lines: 10 000 in each list, the bound of what the reader takes.
BENCHMARK(BM_ReadSavedLetter)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);

} // namespace
