// The benchmark program: a widget application on the offscreen platform, the
// usual console report, and after it how each family's time grows with its
// argument (1x, 10x, 100x: linear growth gives ratios near 10 and 100).

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

class GrowthReporter : public benchmark::ConsoleReporter {
public:
    GrowthReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            if (r.error_occurred || r.run_name.args.empty())
                continue;
            const long long arg = std::stoll(r.run_name.args);
            auto &times = m_times[r.run_name.function_name];
            // With repetitions the median counts; a single run counts as it is.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                times[arg] = {r.GetAdjustedCPUTime(), true};
            else if (r.run_type == Run::RT_Iteration && !times[arg].median)
                times[arg].cpu = r.GetAdjustedCPUTime();
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nGrowth of CPU time from one argument to the next (linear: time grows as the size)\n");
        for (const auto &[name, times] : m_times) {
            if (times.size() < 2)
                continue;
            std::printf("%-28s", name.c_str());
            const auto &[firstArg, first] = *times.begin();
            long long prevArg = firstArg;
            double prevTime = first.cpu;
            for (const auto &[arg, time] : times) {
                if (arg == firstArg)
                    continue;
                std::printf("  size x%lld: time x%.1f", arg / prevArg, time.cpu / prevTime);
                prevArg = arg;
                prevTime = time.cpu;
            }
            std::printf("\n");
        }
        std::fflush(stdout);
    }

private:
    struct Time {
        double cpu = 0;
        bool median = false;
    };
    std::map<std::string, std::map<long long, Time>> m_times;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
