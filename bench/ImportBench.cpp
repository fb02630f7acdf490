// The export import, on the demo exports and on made-up exports of growing size.

#include "BenchData.h"
#include "import/Import.h"
#include "letter/RecordingHost.h"

#include <benchmark/benchmark.h>

using namespace mirelo;

namespace {

struct ImportTarget {
    MemoryLetter letter;
    RecordingHost host{Date{2024, 6, 3}};
    WindowState state{{2024, 6, 3}, "work/", QStringLiteral("export")}; // line 1 read too
    LetterContext ctx{letter, host, state};
};

void BM_ImportDemoExports(benchmark::State &st)
{
    const QList<QByteArray> exports = {bench::demoExport("1001"), bench::demoExport("1002"), bench::demoExport("1003"),
                                       bench::demoExport("1004")};
    ImportTarget t;
    qint64 bytes = 0;
    for (auto _ : st) {
        for (const QByteArray &data : exports) {
            importPatientExportData(t.ctx, data);
            bytes += data.size();
        }
        benchmark::DoNotOptimize(t.letter.entryCount(Field::Prescriptions));
    }
    if (!t.host.shown.isEmpty())
        st.SkipWithError("the demo exports should import without a message");
    st.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ImportDemoExports)->Unit(benchmark::kMicrosecond);

// Argument: the export's size in KB (2, 20, 200). The largest stays below the
// bound of the readers' lists (10 000 gathered prescriptions).
void BM_ImportSyntheticExport(benchmark::State &st)
{
    const QByteArray data = bench::syntheticExport(st.range(0) * 1024);
    ImportTarget t;
    for (auto _ : st) {
        importPatientExportData(t.ctx, data);
        benchmark::DoNotOptimize(t.letter.entryCount(Field::Prescriptions));
    }
    if (!t.host.shown.isEmpty() || t.letter.entryCount(Field::Prescriptions) == 0)
        st.SkipWithError("the synthetic export should import whole");
    st.SetBytesProcessed(st.iterations() * data.size());
    st.counters["prescriptions"] = t.letter.entryCount(Field::Prescriptions);
}
BENCHMARK(BM_ImportSyntheticExport)->Arg(2)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
