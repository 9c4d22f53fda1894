// Runs the benchmarks and prints their figures as one table.
#include <cstdio>

#include "figure.h"
#include "text.h"

namespace {

constexpr const char* ROW = "| %-46s | %8s | %-40s |\n";

// Prints just the labels, because report_figure has already made each of them a finished row. The
// library's own timings are left out.
class table_reporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override {
        std::printf(ROW, "work", "measured", "must reach");
        // Each column is two wider than its field in ROW, for the blanks around it: 48, 9 and a
        // colon, 42.
        std::printf("|%s|%s:|%s|\n", std::string(48, '-').c_str(), std::string(9, '-').c_str(),
                    std::string(42, '-').c_str());
        return true;
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        // The labels hold percent signs, as in "% of a core", so they must not be used as a
        // format.
        for (const Run& run : runs) std::fputs(run.report_label.c_str(), stdout);
        std::fflush(stdout);
    }
};

}  // namespace

void report_figure(benchmark::State& state, const std::string& work, double measured, figure_bound bound,
                   double limit, const char* unit) {
    // The full value is compared, not the two decimals shown: 3.004 against "at most 3" prints as
    // 3.00 and is marked.
    const bool reached = bound == AT_MOST ? measured <= limit : measured >= limit;
    const std::string demand = text_format("%s %.3g %s%s", bound == AT_MOST ? "at most" : "at least", limit,
                                           unit, reached ? "" : ": MISSED");
    state.SetLabel(text_format(ROW, work.c_str(), text_format("%.2f", measured).c_str(), demand.c_str()));
}

int main(int argc, char* argv[]) {
    benchmark::Initialize(&argc, argv);
    table_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
