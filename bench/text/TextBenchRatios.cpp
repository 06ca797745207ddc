/*
 * Runs the program's Google Benchmark cases under a console reporter that, after the usual table,
 * prints a per-argument ratio of the reference's items per second to ours for each registered pair
 * of benchmarks. Benchmark files call RegisterRatio during static initialisation, and it fills a
 * shared list. ReportRuns records each run's rate as the runs finish. Finalize pairs the rates up
 * once all runs are done.
 */
#include "TextBenchRatios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace TextBench {

namespace {

struct Ratio {
    std::string ours;
    std::string reference;
    std::string title;
};

// A function-local static is constructed on its first call, so registrations from other files'
// static initialisers find the list ready whatever their order.
std::vector<Ratio>& Ratios()
{
    static std::vector<Ratio> ratios;
    return ratios;
}

// Prints the registered ratios after the usual console output.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            auto rate = run.counters.find("items_per_second");
            if (run.error_occurred || rate == run.counters.end()
                || (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")) {
                continue;
            }
            const std::string name = run.run_name.str();
            const size_t slash = name.find('/');
            // The name is split at its first slash: "BM_Copy/64" is stored under "BM_Copy" with
            // argument "64", and a name without a slash is stored under an empty argument.
            const std::string argument = slash == std::string::npos ? "" : name.substr(slash + 1);
            m_rates[name.substr(0, slash)][argument] = rate->second.value;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const Ratio& ratio : Ratios()) {
            auto ours = m_rates.find(ratio.ours);
            auto reference = m_rates.find(ratio.reference);
            if (ours == m_rates.end() || reference == m_rates.end()) {
                continue;
            }
            std::printf("\n%s:\n", ratio.title.c_str());
            for (const auto& [argument, rate] : ours->second) {
                auto other = reference->second.find(argument);
                // Arguments are visited in string order, so "1024" prints before "64". A zero rate
                // of ours is skipped so that it is never a divisor. For example, a reference at
                // 3e6 items/s over ours at 2e6 prints 1.50x.
                if (other != reference->second.end() && rate > 0) {
                    std::printf("  %6s  %.2fx\n", argument.c_str(), other->second / rate);
                }
            }
        }
    }

private:
    std::map<std::string, std::map<std::string, double>> m_rates;
};

} // namespace

bool RegisterRatio(const char* ours, const char* reference, const char* title)
{
    Ratios().push_back({ours, reference, title});
    return true;
}

} // namespace TextBench

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    TextBench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
