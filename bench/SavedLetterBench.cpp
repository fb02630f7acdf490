// The saved-letter writer and reader on letters of growing length.

#include "BenchData.h"
#include "saved/SavedLetter.h"

#include <benchmark/benchmark.h>

using namespace mirelo;

namespace {

// Argument: the lines of the letter's lists (10, 1 000, 100 000).
void BM_WriteSavedLetter(benchmark::State &st)
{
    const Letter letter = bench::letterOfLines(int(st.range(0)));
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
    const QByteArray data = writeSavedLetter(bench::letterOfLines(int(st.range(0))));
    LetterRead read;
    for (auto _ : st) {
        read = readSavedLetter(data, {2024, 6, 3});
        benchmark::DoNotOptimize(read.letter.clinicAddress.size());
    }
    if (read.error)
        st.SkipWithError("the letter should read back without an error");
    st.SetBytesProcessed(st.iterations() * data.size());
}
// Up to 50 000 lines: 10 000 in each list, the bound of what the reader takes.
BENCHMARK(BM_ReadSavedLetter)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);

} // namespace
