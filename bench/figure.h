// The figures that the benchmarks measure, each beside the bound that the project holds it to.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

enum figure_bound { AT_MOST, AT_LEAST };

/// Makes `measured` a row of the table. A figure beyond its limit is marked there, and is no error.
void report_figure(benchmark::State& state, const std::string& work, double measured, figure_bound bound,
                   double limit, const char* unit);

template <class Action>
double seconds_of(Action action) {
    const auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// The shortest of many runs: what the host's other work adds to them is not the program's.
class best_time {
public:
    template <class Action>
    void run(Action action) {
        seconds = std::min(seconds, seconds_of(action));
    }

    double seconds = 1e9;
};
