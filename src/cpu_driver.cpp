/*
 * Shares the thread between the two CPUs while the machine runs. emu_run_cpus() picks a runner,
 * plain or checking breakpoints, and a loop that suits the requested way of running; the loop
 * repeats rounds, and cpu_timing decides what a round is. Every loop ends through emu_step_count,
 * which counts down the steps of a trace and is set to 1 by a request for another mode. In
 * parallel timing each CPU has a budget that is refilled by its clock and charged with the states
 * it really ran.
 */
#include "cpu_driver.h"

#include <algorithm>
#include <cstdio>

#include "cpu/disassembler.h"
#include "cpu/z80.h"
#include "emu.h"
#include "machine/intr.h"
#include "machine/main_board.h"
#include "machine/sub_board.h"
#include "monitor/breakpoints.h"
#include "state.h"

namespace {

constexpr int UNTIL_STOPPED = 0;
constexpr int ONE_INSTRUCTION = 1;

// Budgets count fractions of a state, so that short turns still add up to the right clock. A CPU is forgiven
// a debt beyond the range, or the other one would have the thread for minutes.
constexpr int BUDGET_PER_STATE = 256;
constexpr value_range BUDGET_RANGE{-0x10000 * BUDGET_PER_STATE, COUNT_RANGE.max};

int cpu_budget_main = 0;
int cpu_budget_sub = 0;

// Bundles the runner with the step size, so that the timing code need not know whether it is
// tracing: with `single` set, whatever number of states it asks for becomes one instruction.
struct run_style {
    unsigned (*run)(z80_cpu& cpu, int states);
    bool single;  ///< an instruction at a time

    unsigned operator()(z80_cpu& cpu, int states) const {
        return run(cpu, single ? ONE_INSTRUCTION : states);
    }
};

z80_cpu& selected_cpu() { return select_main_cpu ? main_cpu : sub_cpu; }

void print_registers(const z80_cpu& cpu) {
    z80_print_registers(cpu, &cpu == &main_cpu ? "[MAIN CPU]\n" : "[SUB CPU]\n");
}

bool any_pc_breakpoint() {
    return std::ranges::any_of(break_point, [](const break_list& list) {
        return std::ranges::count(list, BP_PC, &break_entry::kind) != 0;
    });
}

// Ignores the number of states and always runs one instruction, leaving repetition to the callers'
// loops. The check comes after the instruction, so a break stops before the one at the address,
// and going on from there executes it without breaking again.
unsigned emu_step_check_break(z80_cpu& cpu, int /*states*/) {
    const unsigned states = z80_cpu_run(cpu, ONE_INSTRUCTION);
    const bool is_main = &cpu == &main_cpu;
    break_list& list = break_point[is_main ? BREAK_MAIN : BREAK_SUB];
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].kind != BP_PC || list[i].address != cpu.pc) continue;
        if (i == BREAK_ONE_SHOT) list[i].kind = BP_NONE;
        std::printf("*** Break at %04x *** ( %s[#%d] : PC )\n", cpu.pc, is_main ? "MAIN" : "SUB",
                    static_cast<int>(i + 1));
        print_registers(cpu);
        emu_request_mode(MODE_MONITOR);
    }
    return states;
}

// Clamps while the value is still a double, since converting one that does not fit an int is
// undefined.
void set_budget(int& budget, double value) {
    budget = static_cast<int>(std::clamp(value, BUDGET_RANGE.min, BUDGET_RANGE.max));
}

// Less than one unit would be cut off every time, and the CPU would never run.
void refill(int& budget, double clock_mhz) {
    // Microseconds times MHz gives states: 5 us at 4 MHz are 20 states, or 5120 units.
    set_budget(budget, budget + std::max(cpu_slice_us * clock_mhz * BUDGET_PER_STATE, 1.0));
}

void spend(run_style run, z80_cpu& cpu, int& budget) {
    // Guarantees that at least one state is asked for below; 0 would mean to run until stopped.
    if (budget < BUDGET_PER_STATE) return;
    const double states = run(cpu, budget / BUDGET_PER_STATE);
    // Whole instructions may overshoot, and the debt is carried over. If 20 states were due and 23
    // ran, 5120 units become -768, which the next refill pays off first.
    set_budget(budget, budget - states * BUDGET_PER_STATE);
}

void run_in_parallel(run_style run) {
    // Both are refilled together and only when neither can run, which keeps the ratio of their
    // clocks whatever the length of single turns.
    if (cpu_budget_main < BUDGET_PER_STATE && cpu_budget_sub < BUDGET_PER_STATE) {
        refill(cpu_budget_main, cpu_clock_mhz);
        refill(cpu_budget_sub, SUB_CLOCK_MHZ);
    }
    spend(run, main_cpu, cpu_budget_main);
    // A turn that a change of mode has cut short goes on first, so that stopping changes nothing.
    const bool cut_short =
        !run.single && cpu_budget_main >= BUDGET_PER_STATE && emu_get_request() != MODE_EXEC;
    if (!cut_short) spend(run, sub_cpu, cpu_budget_sub);
}

void run_in_lockstep(run_style run) {
    if (dual_cpu_count == 0) {
        run(main_cpu, UNTIL_STOPPED);
        return;
    }
    run(main_cpu, ONE_INSTRUCTION);
    run(sub_cpu, ONE_INSTRUCTION);
    // The reset key is served inside a run, and clears the count.
    dual_cpu_count = std::max(dual_cpu_count - 1, 0);
}

void run_round(run_style run) {
    switch (cpu_timing) {
        case CPU_TIMING_SWITCH: run(selected_cpu(), UNTIL_STOPPED); break;
        case CPU_TIMING_LOCKSTEP: run_in_lockstep(run); break;
        default: run_in_parallel(run);
    }
}

void limit_steps(int steps) {
    emu_step_count = steps;
    // A signal may have come since the mode was adopted.
    if (emu_get_request() != MODE_EXEC) emu_step_count = 1;
}

/// False when that was the last step.
bool count_step() {
    if (emu_step_count == 0) return true;
    emu_step_count = emu_step_count - 1;
    return emu_step_count > 0;
}

void run_freely(run_style run) {
    limit_steps(0);
    do {
        run_round(run);
    } while (count_step());
}

void print_running_cpus() {
    if (cpu_timing == CPU_TIMING_SWITCH) {
        print_registers(selected_cpu());
        return;
    }
    print_registers(main_cpu);
    if (cpu_timing == CPU_TIMING_PARALLEL || dual_cpu_count != 0) print_registers(sub_cpu);
}

void trace(run_style run, int steps) {
    limit_steps(steps);
    int done = 0;
    do {
        run_round(run);
        // A count of 0 means no limit, and such rounds are not steps of the trace.
        if (emu_step_count != 0) ++done;
    } while (count_step());

    // Falling short means that a request cut the trace off, say after 2 of 3 steps. That request
    // must stand, so the monitor is not asked for.
    if (done < steps) return;
    print_running_cpus();
    emu_request_mode(MODE_MONITOR);
}

void trace_until_handover(run_style run) {
    if (cpu_timing != CPU_TIMING_SWITCH) {
        std::printf("command 'trace change' can use when -cpu 0\n");
        emu_request_mode(MODE_MONITOR);
        return;
    }
    limit_steps(0);
    z80_cpu& first = selected_cpu();
    do {
        run(first, ONE_INSTRUCTION);
    } while (count_step() && &selected_cpu() == &first);

    // Still the same CPU: the loop was ended by a request, which is left as it is.
    if (&selected_cpu() == &first) return;
    print_registers(selected_cpu());
    emu_request_mode(MODE_MONITOR);
}

const state_table_entry STATE_TABLE[] = {
    {STATE_TYPE_INT, &cpu_timing, CPU_TIMING_RANGE},
    {STATE_TYPE_INT, &select_main_cpu, FLAG_RANGE},
    {STATE_TYPE_INT, &dual_cpu_count, DUAL_CPU_COUNT_RANGE},
    {STATE_TYPE_INT, &CPU_1_COUNT, CPU_1_COUNT_RANGE},
    {STATE_TYPE_INT, &cpu_slice_us, CPU_SLICE_RANGE},
    {STATE_TYPE_INT, &cpu_budget_main, BUDGET_RANGE},
    {STATE_TYPE_INT, &cpu_budget_sub, BUDGET_RANGE},
};

}  // namespace

void emu_run_cpus() {
    const emu_mode way = emu_get_exec_sub_mode();
    // Breakpoints are looked for once per call, so the checking runner costs nothing while no PC
    // breakpoint is set on either CPU.
    const run_style run{any_pc_breakpoint() ? emu_step_check_break : z80_cpu_run, way != EXEC_GO};
    switch (way) {
        case EXEC_TRACE: trace(run, trace_count); break;
        case EXEC_STEP: trace(run, 1); break;
        case EXEC_TRACE_CHANGE: trace_until_handover(run); break;
        default: run_freely(run);
    }
}

void emu_reset_cpu_run() {
    select_main_cpu = 1;
    dual_cpu_count = 0;
    cpu_budget_main = 0;
    cpu_budget_sub = 0;
}

bool statesave_emu() { return statesave_table("EMU ", STATE_TABLE) == STATE_OK; }
bool stateload_emu() { return stateload_table("EMU ", STATE_TABLE) == STATE_OK; }
