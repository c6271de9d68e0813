// The floor every benchmark is measured against, and the report: the usual table, then each
// benchmark's median beside the floor's, and for the benchmarks that run at several maze sizes,
// their cost per cell.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The floor: copying one 240 x 320 screen of 32-bit pixels, the least that showing a new frame
// costs. Both screens start on a page: on some processors a copy whose destination lies a few
// bytes past the source modulo 4096 (as two heap blocks allocated one after the other can) runs
// many times slower.
struct alignas(4096) Screen {
  uint32_t pixels[240 * 320];
};

void BM_ScreenCopy(benchmark::State& state) {
  auto from = std::make_unique<Screen>(), to = std::make_unique<Screen>();
  std::fill(std::begin(from->pixels), std::end(from->pixels), 0x00808080u);
  for (auto _ : state) {
    std::memcpy(to->pixels, from->pixels, sizeof from->pixels);
    benchmark::DoNotOptimize(to->pixels);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ScreenCopy);

// The name of a benchmark without its argument, and the argument (0 for none).
std::pair<std::string, long> Split(const std::string& name) {
  const size_t slash = name.find('/');
  if (slash == std::string::npos) return {name, 0};
  return {name.substr(0, slash), std::strtol(name.c_str() + slash + 1, nullptr, 10)};
}

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if (!median && !single) continue;
      const double ns =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
      const std::string name = run.run_name.str();
      if (medians_.count(name) == 0) names_.push_back(name);
      medians_[name] = ns;
      // A benchmark that counts cells reports them as items per iteration.
      if (auto cells = run.counters.find("cells"); cells != run.counters.end())
        cells_[name] = cells->second.value;
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    auto floor = medians_.find("BM_ScreenCopy");
    std::printf("\n%-32s %14s %10s %10s\n", "benchmark", "median (ns)", "x floor", "x limit");
    // The repetitions ran in a random order; the table lists the floor first, then by name and
    // size.
    std::vector<std::string> names = names_;
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
      const auto ka = Split(a), kb = Split(b);
      const bool fa = ka.first == "BM_ScreenCopy", fb = kb.first == "BM_ScreenCopy";
      return fa != fb ? fa : ka < kb;
    });
    for (const std::string& name : names) {
      const double ns = medians_[name];
      std::printf("%-32s %14.1f ", name.c_str(), ns);
      if (floor != medians_.end() && floor->second > 0)
        std::printf("%10.2f", ns / floor->second);
      else
        std::printf("%10s", "-");
      if (const double limit = LimitOf(name); limit > 0)
        std::printf(" %10.2f\n", ns / limit);
      else
        std::printf(" %10s\n", "");
    }
    ReportScale();
  }

 private:
  // The median of the limit that bounds a benchmark, the same work written as tightly as plain
  // C++ allows (anchors.h), at the same size; 0 for a benchmark that has none.
  double LimitOf(const std::string& name) const {
    static const std::map<std::string, std::string> kLimits = {
        {"BM_GenerateMaze", "BM_GenerateLimit"},
        {"BM_PaintMaze", "BM_PaintLimit"},
        {"BM_RestartMaze", "BM_PaintLimit"},
    };
    const auto [base, size] = Split(name);
    const auto limit = kLimits.find(base);
    if (limit == kLimits.end()) return 0;
    const auto median = medians_.find(limit->second + "/" + std::to_string(size));
    return median != medians_.end() ? median->second : 0;
  }

  // Per series of sizes: the cost per cell at each size, and the straight line fitted to time
  // against cells by least squares. A line that fits, with a small fixed part, shows the cost
  // growing linearly with the cells; the fixed part is what does not depend on the number of
  // cells (a full paint always covers the same square).
  void ReportScale() const {
    std::map<std::string, std::vector<std::pair<double, double>>> series;  // cells, ns
    for (const auto& [name, count] : cells_)
      if (count > 0) series[Split(name).first].push_back({count, medians_.at(name)});
    for (auto& [base, points] : series) {
      if (points.size() < 3) continue;
      std::sort(points.begin(), points.end());
      std::printf("\n%s: time against cells\n", base.c_str());
      const double n = static_cast<double>(points.size());
      double sx = 0, sy = 0, sxx = 0, sxy = 0;
      for (const auto& [cells, ns] : points) {
        sx += cells;
        sy += ns;
        sxx += cells * cells;
        sxy += cells * ns;
        std::printf("  %8.0f cells %14.1f ns %10.2f ns/cell\n", cells, ns, ns / cells);
      }
      const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
      const double fixed = (sy - slope * sx) / n;
      double residual = 0, total = 0, worst = 0;
      for (const auto& [cells, ns] : points) {
        const double fit = fixed + slope * cells;
        residual += (ns - fit) * (ns - fit);
        total += (ns - sy / n) * (ns - sy / n);
        worst = std::max(worst, std::abs(ns - fit) / ns);
      }
      std::printf("  line: %.1f ns + %.2f ns/cell; R^2 %.4f; largest departure %.1f %%\n", fixed,
                  slope, 1 - residual / total, 100 * worst);
    }
  }

  std::vector<std::string> names_;  // in the order first reported
  std::map<std::string, double> medians_;
  std::map<std::string, double> cells_;
};

}  // namespace

int main(int argc, char** argv) {
  // Nine repetitions reported as aggregates unless told otherwise, so that there is a median,
  // and the repetitions of all the benchmarks run in a random order, so that the floor and the
  // others meet the same noise of a shared machine.
  std::vector<char*> args(argv, argv + argc);
  std::string repetitions = "--benchmark_repetitions=9";
  std::string aggregates = "--benchmark_report_aggregates_only=true";
  std::string interleaving = "--benchmark_enable_random_interleaving=true";
  bool toldRepetitions = false;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0) toldRepetitions = true;
  if (!toldRepetitions) {
    args.insert(args.begin() + 1, interleaving.data());
    args.insert(args.begin() + 1, aggregates.data());
    args.insert(args.begin() + 1, repetitions.data());
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
