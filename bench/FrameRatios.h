#pragma once

// What the frame benchmarks share: copying one frame's bytes (what any upload of a 375 x 667
// point window at scale 2 costs at least), and a reporter that prints each frame's cost as a
// multiple of that copy after the table.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvek::bench {

inline void copyFrameBytes(benchmark::State& state) {
  const std::vector<std::uint8_t> from(750u * 1334u * 4u, 7);
  std::vector<std::uint8_t> to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}

// Keeps each benchmark's time per iteration and prints the ratios after the table.
class FrameRatioReporter : public benchmark::ConsoleReporter {
 public:
  struct Goal {
    std::string benchmark;
    std::string label;
    double atMost;
  };

  FrameRatioReporter(std::string copyBenchmark, std::vector<Goal> goals)
      : copy_(std::move(copyBenchmark)), goals_(std::move(goals)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    const double copy = timeOf(copy_).value_or(0);
    if (!(copy > 0)) {
      return;
    }
    std::cout << "copying one frame's bytes (750 x 1334 RGBA): " << copy << " us\n";
    for (const Goal& goal : goals_) {
      if (const auto time = timeOf(goal.benchmark)) {
        std::cout << goal.label << ": " << *time / copy << "x the copy (goal at most "
                  << goal.atMost << "x)\n";
      }
    }
  }

 private:
  // The time of the benchmark of that name, whatever the suffixes its options added
  // ("/manual_time", "/iterations:30").
  std::optional<double> timeOf(const std::string& name) const {
    for (const auto& [run, time] : times_) {
      if (run == name || run.starts_with(name + "/")) {
        return time;
      }
    }
    return std::nullopt;
  }

  std::string copy_;
  std::vector<Goal> goals_;
  std::map<std::string, double> times_;
};

}  // namespace orvek::bench
