// The core benchmarks' entry: the usual console table, then for every heap
// workload how long the general heap takes against each reference allocator
// that ran the same workload with the same threads (above 1: slower), and
// how long each way of deleting takes against glibc's free. Rates come from
// the median when the runs are repeated.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr const char* kSubject = "GeneralHeap";
constexpr const char* kReferences[] = {"GlibcHeap", "Jemalloc", "Mimalloc"};
// The delete workload: each way of deleting against glibc's free.
constexpr const char* kDeleteWorkload = "Delete/manual_time";
constexpr const char* kDeleteReference = "GlibcFree";
constexpr const char* kDeleteSubjects[] = {"ProcessFree", "DeleteCHeapBlock", "DeleteHeapBlock"};

class HeapRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            Record(run);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (m_rates.empty())
            return;
        std::printf("\nGeneral heap time against each reference (items per second of the "
                    "reference / of the general heap):\n");
        for (const auto& [workload, rates] : m_rates) {
            auto subject = rates.find(kSubject);
            if (subject == rates.end() || subject->second <= 0)
                continue;
            std::printf("%-36s", workload.c_str());
            for (const char* reference : kReferences) {
                auto found = rates.find(reference);
                if (found != rates.end())
                    std::printf("  %s %.2fx", reference, found->second / subject->second);
            }
            std::printf("\n");
        }
        PrintDeleteRatios();
    }

private:
    void PrintDeleteRatios() const
    {
        auto found = m_rates.find(kDeleteWorkload);
        if (found == m_rates.end())
            return;
        const std::map<std::string, double>& rates = found->second;
        auto reference = rates.find(kDeleteReference);
        if (reference == rates.end() || reference->second <= 0)
            return;
        std::printf("\nDelete time against glibc's free (items per second of glibc's free / "
                    "of each):\n");
        for (const char* subject : kDeleteSubjects) {
            auto rate = rates.find(subject);
            if (rate != rates.end() && rate->second > 0)
                std::printf("  %-18s %.2fx\n", subject, reference->second / rate->second);
        }
    }

    // "Mixed<GeneralHeap>/real_time/threads:2" counts for the workload
    // "Mixed/real_time/threads:2" and the heap "GeneralHeap".
    void Record(const Run& run)
    {
        if (run.error_occurred
            || (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median"))
            return;
        auto rate = run.counters.find("items_per_second");
        std::string name = run.run_name.str();
        size_t open = name.find('<');
        size_t close = name.find('>');
        if (rate == run.counters.end() || open == std::string::npos || close < open)
            return;
        std::string workload = name.substr(0, open) + name.substr(close + 1);
        m_rates[workload][name.substr(open + 1, close - open - 1)] = rate->second.value;
    }

    std::map<std::string, std::map<std::string, double>> m_rates;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    HeapRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
