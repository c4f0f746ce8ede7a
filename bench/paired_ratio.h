// A job timed against its baseline in pairs taken in turns (job, baseline,
// job, baseline, ...), so that a slow spell of the machine weighs on both
// sides of a pair alike. What is printed is the median of the pairs' ratios
// and, as its spread, the ratios between which the middle half of the pairs
// lie. A single ratio of two separate runs swings with the machine's mood;
// the median of many pairs holds still.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

struct ratio_spread {
  double median = 0;
  double low = 0;   // the lower quartile of the pairs' ratios
  double high = 0;  // the upper quartile
  int pairs = 0;
  bool failed = false;  // a job or its baseline failed; nothing was measured
};

// The ratio at share (0 to 1) of the sorted ratios, between two neighbours
// where it falls between them.
inline double ratio_at(const std::vector<double>& sorted, double share) {
  double position = share * static_cast<double>(sorted.size() - 1);
  std::size_t below = static_cast<std::size_t>(position);
  std::size_t above = std::min(below + 1, sorted.size() - 1);
  double weight = position - static_cast<double>(below);
  return sorted[below] * (1 - weight) + sorted[above] * weight;
}

inline ratio_spread spread_of(std::vector<double> ratios) {
  ratio_spread result;
  if (ratios.empty()) return result;
  std::sort(ratios.begin(), ratios.end());
  result.median = ratio_at(ratios, 0.5);
  result.low = ratio_at(ratios, 0.25);
  result.high = ratio_at(ratios, 0.75);
  result.pairs = static_cast<int>(ratios.size());
  return result;
}

// One comparison: the job, its baseline, and what puts the files back the
// way both expect them before each of them runs (not timed). Each returns
// false on a failure, which ends the benchmark with an error.
struct paired_jobs {
  std::function<bool()> job;
  std::function<bool()> baseline;
  std::function<bool()> reset = [] { return true; };
};

// The body of a benchmark whose every iteration is one pair. The job's time
// is the iteration's time, and the counters job/base carry the median ratio
// and its quartiles; result receives the same for the summary line.
inline void run_pairs(benchmark::State& state, const paired_jobs& jobs, ratio_spread& result) {
  using clock = std::chrono::steady_clock;
  auto timed = [&](const std::function<bool()>& work, double& seconds) {
    if (!jobs.reset()) return false;
    clock::time_point start = clock::now();
    bool done = work();
    seconds = std::chrono::duration<double>(clock::now() - start).count();
    return done;
  };
  std::vector<double> ratios;
  for (auto _ : state) {
    double job = 0, baseline = 0;
    if (!timed(jobs.job, job) || !timed(jobs.baseline, baseline) || baseline <= 0) {
      state.SkipWithError("a job or its baseline failed");
      result.failed = true;
      return;
    }
    state.SetIterationTime(job);
    ratios.push_back(job / baseline);
  }
  result = spread_of(ratios);
  state.counters["ratio"] = result.median;
  state.counters["q1"] = result.low;
  state.counters["q3"] = result.high;
}

// The goal of a line printed for information only.
constexpr double NO_GOAL = 0;

// "<what>: 1.08 (middle half 1.05 to 1.12 over 101 pairs; goal: at most
// 1.20)", without the goal for NO_GOAL, or a line saying that the
// comparison did not run.
inline void print_ratio(const char* what, const ratio_spread& ratio, double goal) {
  if (ratio.pairs == 0) {
    std::printf("%s: %s\n", what, ratio.failed ? "failed" : "not measured");
    return;
  }
  std::printf("%s: %.2f (middle half %.2f to %.2f over %d pairs", what, ratio.median, ratio.low, ratio.high,
              ratio.pairs);
  if (goal > NO_GOAL) std::printf("; goal: at most %.2f", goal);
  std::printf(")\n");
}
