// Runs every benchmark, then prints each one's time as a multiple of one plain page copy, the
// yardstick of the drawing code, both in processor time, which time given to other programs
// does not inflate. On a shared machine run it with repetitions (for example
// --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true): the medians count.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "platform/platform.h"

namespace {

uint32_t copySource[glyphcave::SURFACE_PIXELS];
uint32_t copyTarget[glyphcave::SURFACE_PIXELS];

void BM_PageMemcpy(benchmark::State& state) {
    for (auto _ : state) {
        std::memcpy(copyTarget, copySource, sizeof copyTarget);
        benchmark::DoNotOptimize(copyTarget);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PageMemcpy);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // With repetitions the median stands for the benchmark: the machine may be shared.
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !medians.count(run.run_name.function_name)) {
                nanoseconds[run.run_name.function_name] = run.GetAdjustedCPUTime();
            } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                nanoseconds[run.run_name.function_name] = run.GetAdjustedCPUTime();
                medians.insert(run.run_name.function_name);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatios() const {
        auto yardstick = nanoseconds.find("BM_PageMemcpy");
        if (yardstick == nanoseconds.end() || yardstick->second <= 0) {
            return;
        }
        std::printf("\nIn page copies (one page copy = %.1f us):\n", yardstick->second / 1000);
        for (const auto& [name, time] : nanoseconds) {
            std::printf("  %-40s %6.2f\n", name.c_str(), time / yardstick->second);
        }
    }

private:
    std::map<std::string, double> nanoseconds;
    std::set<std::string> medians;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
