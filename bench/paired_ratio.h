// The pairs of bench/pair_timing.h as the body of a Google Benchmark
// benchmark: each iteration is one pair.
#pragma once

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/pair_timing.h"

// The job's time is the iteration's time, and the counters ratio/q1/q3
// carry the median ratio and its quartiles; result receives the same for
// the summary line.
inline void run_pairs(benchmark::State& state, const paired_jobs& jobs, ratio_spread& result) {
  std::vector<double> ratios;
  for (auto _ : state) {
    double job = 0, baseline = 0;
    if (!time_one_pair(jobs, job, baseline)) {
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
