// Shares the thread between the main CPU and the disk unit's.
#pragma once

#include "range.h"

enum {
    CPU_TIMING_SWITCH = 0,    ///< one CPU at a time, handed over through the PIO link
    CPU_TIMING_LOCKSTEP = 1,  ///< the main CPU; after a PIO access both, an instruction each
    CPU_TIMING_PARALLEL = 2,  ///< both, in turns of `cpu_slice_us`
};

constexpr value_range CPU_TIMING_RANGE{CPU_TIMING_SWITCH, CPU_TIMING_PARALLEL};
constexpr value_range CPU_1_COUNT_RANGE{1, 65536};
constexpr value_range DUAL_CPU_COUNT_RANGE{0, CPU_1_COUNT_RANGE.max};
constexpr value_range CPU_SLICE_RANGE{1, 1000};

inline int cpu_timing = CPU_TIMING_SWITCH;
inline int select_main_cpu = 1;  ///< which CPU runs under CPU_TIMING_SWITCH
inline int dual_cpu_count = 0;   ///< rounds left in lockstep
inline int CPU_1_COUNT = 4000;   ///< the rounds in lockstep that a PIO access asks for
inline int cpu_slice_us = 5;
inline int trace_count = 4000;  ///< instructions of an EXEC_TRACE run

/// The body of MODE_EXEC. Returns when another mode is requested, or a trace or step has run out.
void emu_run_cpus();

/// Gives the thread to the main CPU, and forgets what either CPU was owed.
void emu_reset_cpu_run();

[[nodiscard]] bool statesave_emu();
[[nodiscard]] bool stateload_emu();
