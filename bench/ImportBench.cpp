// The export import, on the demo exports and on made-up exports of growing size.

#include "BenchData.h"
#include "import/Import.h"

#include <benchmark/benchmark.h>

using namespace mirelo;

namespace {

const QDate kToday{2024, 6, 3};

void BM_ImportDemoExports(benchmark::State &st)
{
    const QList<QByteArray> exports = {bench::demoExport("1001"), bench::demoExport("1002"), bench::demoExport("1003"),
                                       bench::demoExport("1004")};
    qint64 bytes = 0;
    bool whole = true;
    for (auto _ : st) {
        for (const QByteArray &data : exports) {
            // Line 1 is read too, as at start-up.
            const LetterRead read = importExport(data, {}, kToday, true);
            whole = whole && !read.error;
            benchmark::DoNotOptimize(read.letter.prescriptions.size());
            bytes += data.size();
        }
    }
    if (!whole)
        st.SkipWithError("the demo exports should import without an error");
    st.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ImportDemoExports)->Unit(benchmark::kMicrosecond);

// Argument: the export's size in KB (2, 20, 200). The largest stays below the
// bound of the readers' lists (10 000 gathered prescriptions).
void BM_ImportSyntheticExport(benchmark::State &st)
{
    const QByteArray data = bench::syntheticExport(st.range(0) * 1024);
    LetterRead read;
    for (auto _ : st) {
        read = importExport(data, {}, kToday, true);
        benchmark::DoNotOptimize(read.letter.prescriptions.size());
    }
    if (read.error || read.letter.prescriptions.isEmpty())
        st.SkipWithError("the synthetic export should import whole");
    st.SetBytesProcessed(st.iterations() * data.size());
    st.counters["prescriptions"] = double(read.letter.prescriptions.size());
}
BENCHMARK(BM_ImportSyntheticExport)->Arg(2)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
