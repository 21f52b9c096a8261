// Runs the benchmarks and prints the table of limits. Of several repetitions the fastest counts, by processor time:
// whatever else the host does can only add to it.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/rig.h"

namespace bench {
namespace {

// For a figure that is measured and reported, but held to no limit.
constexpr double kNoLimit = 0;

struct Limit {
  const char* name;
  const char* item;
  double atMost;
  const char* relativeTo = "Floor";
  bool steady = true;  // Its frames define nothing new, so they may not allocate.
};

constexpr Limit kLimits[] = {
    {"Immediate", "vertex", 5},
    {"ImmediateLit", "vertex", 9},
    {"List", "vertex", 6},
    {"Arrays", "vertex", 7},
    {"LockedArrays", "vertex", 2.5},
    {"StateChange", "draw", 100},
    {"DrawPixels16", "pixel", 0.5},
    {"ReadPixels", "pixel", 1.5},
    {.name = "TexImage", .item = "texel", .atMost = 1, .steady = false},
    {"SoftSmooth", "pixel", 2.5},
    {"SoftTextured", "pixel", 12},
    {.name = "DxtEncode", .item = "texel", .atMost = 75, .steady = false},
    // How the cost of reaching a list grows from 1,000 lists to 100,000.
    {"IsList/100000", "call", kNoLimit, "IsList/1000"},
    {"CallList/100000", "call", kNoLimit, "CallList/1000"},
};

class TableReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) {
        std::fprintf(stderr, "%s: %s\n", run.benchmark_name().c_str(), run.error_message.c_str());
        failed_ = true;
      } else if (run.run_type == Run::RT_Iteration) {
        Result& result = results_[run.benchmark_name()];
        result.itemsPerSecond = std::max(result.itemsPerSecond, run.counters.at("items_per_second").value);
        if (run.counters.contains(kAllocations)) result.allocations += run.counters.at(kAllocations).value;
      }
    }
  }

  void Finalize() override {
    if (results_.contains("Floor")) std::printf("F = %.2f ns\n\n", Nanoseconds("Floor"));
    std::printf("| %-17s | %-6s | %7s | %8s | %7s |\n|---|---|--:|--:|--:|\n", "name", "item", "at most", "measured",
                "ns");
    double allocations = 0;
    for (const Limit& limit : kLimits) {
      if (!results_.contains(limit.name) || !results_.contains(limit.relativeTo)) continue;
      PrintRow(limit);
      if (limit.steady) allocations += results_.at(limit.name).allocations;
    }
    std::printf("\nAllocations in steady frames: %.0f\n", allocations);
  }

  // Whether some benchmark found that its work had not happened. A missed limit is no failure.
  bool failed() const { return failed_; }

 private:
  struct Result {
    double itemsPerSecond = 0;
    double allocations = 0;
  };

  double Nanoseconds(const std::string& name) const { return 1e9 / results_.at(name).itemsPerSecond; }

  void PrintRow(const Limit& limit) const {
    const double measured = Nanoseconds(limit.name) / Nanoseconds(limit.relativeTo);
    const char unit = limit.relativeTo == std::string("Floor") ? 'F' : 'x';
    char atMost[16] = "-";
    if (limit.atMost != kNoLimit) std::snprintf(atMost, sizeof atMost, "%g %c", limit.atMost, unit);
    const bool over = limit.atMost != kNoLimit && measured > limit.atMost;
    std::printf("| %-17s | %-6s | %7s | %6.2f %c | %7.2f |%s\n", limit.name, limit.item, atMost, measured, unit,
                Nanoseconds(limit.name), over ? " over the limit" : "");
  }

  std::map<std::string, Result> results_;
  bool failed_ = false;
};

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  bench::TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.failed() ? 1 : 0;
}
