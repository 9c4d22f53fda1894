// Running, resetting and inspecting the two CPUs. The commands that run only request a mode.
#include <array>
#include <cstdio>
#include <optional>

#include "cpu/disassembler.h"
#include "cpu_driver.h"
#include "emu.h"
#include "machine/main_board.h"
#include "machine/main_memory.h"
#include "machine/sub_board.h"
#include "monitor/argument.h"
#include "monitor/breakpoints.h"
#include "monitor/commands.h"
#include "run.h"
#include "text.h"

namespace {

constexpr int DISASM_COUNT = 16;
constexpr int HIGHEST_INTERRUPT_MODE = 2;

constexpr uint8_t OPCODE_DJNZ = 0x10;
constexpr uint8_t OPCODE_HALT = 0x76;
constexpr uint8_t OPCODE_CALL = 0xCD;
constexpr uint8_t PREFIX_ED = 0xED;

// An opcode belongs to a family when its bits under `mask` equal `bits`. For CONDITIONAL_CALLS,
// the mask 0xC7 ignores bits 3 to 5, which hold the condition, so 0xC4, 0xCC, 0xD4 and so on up to
// 0xFC match, while the plain CALL 0xCD does not.
struct opcode_family {
    uint8_t mask;
    uint8_t bits;

    [[nodiscard]] bool contains(uint8_t opcode) const { return (opcode & mask) == bits; }
};

constexpr opcode_family CONDITIONAL_CALLS{0xC7, 0xC4};
constexpr opcode_family RESTARTS{0xC7, 0xC7};
// The mask leaves bits 0, 1 and 3 free, which takes in 0xB0 to 0xB3 and 0xB8 to 0xBB: LDIR, CPIR,
// INIR, OTIR and their decrementing forms.
constexpr opcode_family BLOCK_REPEATS{0xF4, 0xB0};  ///< after PREFIX_ED

/// The instructions that a step runs through as a whole.
enum : int {
    OVER_CALL = 0x01,
    OVER_DJNZ = 0x02,
    OVER_REPEAT = 0x04,
    OVER_HALT_RST = 0x08,
    OVER_ALL_KEYWORDS = OVER_CALL | OVER_DJNZ | OVER_REPEAT,
};

/// In the order of their keywords, from KEYWORD_AF on.
constexpr uint16_t z80_cpu::*REGISTER_PAIRS[] = {
    &z80_cpu::af, &z80_cpu::bc, &z80_cpu::de,     &z80_cpu::hl,     &z80_cpu::ix,     &z80_cpu::iy,
    &z80_cpu::sp, &z80_cpu::pc, &z80_cpu::alt_af, &z80_cpu::alt_bc, &z80_cpu::alt_de, &z80_cpu::alt_hl,
};

bool monitor_trace_change = false;  ///< a bare "trace" repeats "trace change"

// Where a bare "disasm" goes on.
std::optional<int> monitor_disasm_cpu;
// Indexed by the CPU's keyword, so KEYWORD_MAIN and KEYWORD_SUB have to be the values 0 and 1.
std::array<std::optional<uint16_t>, 2> monitor_disasm_addr;

// A CPU is named by its keyword, KEYWORD_MAIN or KEYWORD_SUB.
z80_cpu& record_of(int cpu) { return cpu == KEYWORD_MAIN ? main_cpu : sub_cpu; }
bool both_cpus_run() { return cpu_timing >= CPU_TIMING_PARALLEL; }
int default_cpu() { return both_cpus_run() || select_main_cpu ? KEYWORD_MAIN : KEYWORD_SUB; }

/// The length of the CPU's next instruction, if that is one to step `over`.
std::optional<int> length_to_skip(int cpu, int over) {
    const auto read = cpu == KEYWORD_MAIN ? main_read : sub_read;
    const uint16_t pc = record_of(cpu).pc;
    const uint8_t opcode = read(pc);

    if (over & OVER_CALL && (opcode == OPCODE_CALL || CONDITIONAL_CALLS.contains(opcode))) return 3;
    if (over & OVER_DJNZ && opcode == OPCODE_DJNZ) return 2;
    // The prefix alone does not decide; the byte after it does. Prefix and opcode together make
    // the length of 2.
    if (over & OVER_REPEAT && opcode == PREFIX_ED && BLOCK_REPEATS.contains(read(pc + 1))) return 2;
    if (over & OVER_HALT_RST && (opcode == OPCODE_HALT || RESTARTS.contains(opcode))) return 1;
    return std::nullopt;
}

// Steps over an instruction by setting the one-shot breakpoint right behind it and letting the
// machine run until it gets there. With a CALL at 0x1000 the breakpoint is at 0x1003. When both
// CPUs run, `over` is ignored and a single step is requested.
void step(int over) {
    if (both_cpus_run()) return emu_request_mode(EXEC_STEP);

    const int cpu = default_cpu();
    break_entry& one_shot = break_point[cpu][BREAK_ONE_SHOT];
    if (const auto length = length_to_skip(cpu, over)) {
        // The cast keeps the address within 16 bits: a CALL at 0xFFFE gives 0x0001.
        one_shot = {BP_PC, static_cast<uint16_t>(record_of(cpu).pc + *length)};
        emu_request_mode(EXEC_GO);
    } else {
        // Clears a breakpoint that an earlier step over may have left in this slot.
        one_shot.kind = BP_NONE;
        emu_request_mode(EXEC_STEP);
    }
}

int step_keyword_bits(int keyword) {
    switch (keyword) {
        case KEYWORD_CALL: return OVER_CALL;
        case KEYWORD_JP: return OVER_DJNZ;
        case KEYWORD_REP: return OVER_REPEAT;
        // HALT and RST are left out here; the S command adds them itself.
        default: return OVER_ALL_KEYWORDS;
    }
}

int basic_mode_of(int keyword) {
    switch (keyword) {
        case KEYWORD_N: return BASIC_N;
        case KEYWORD_V1S: return BASIC_V1S;
        case KEYWORD_V1H: return BASIC_V1H;
        default: return BASIC_V2;
    }
}

void print_registers(int cpu) {
    z80_print_registers(record_of(cpu), text_format("[%s CPU]\n", monitor_keyword_name(cpu)));
}

/// Returns the value to confirm.
int store_register(z80_cpu& cpu, int name, int value) {
    switch (name) {
        case KEYWORD_I: return cpu.i = value;
        case KEYWORD_R: return cpu.r = value;
        case KEYWORD_IFF: return cpu.iff = value != 0;
        case KEYWORD_HALT: return cpu.halt = value != 0;
        // Anything but 0 and 1 is stored as mode 2, and the stored mode is what gets confirmed.
        case KEYWORD_IM: return cpu.im = value == 0 || value == 1 ? value : HIGHEST_INTERRUPT_MODE;
        // The distance from KEYWORD_AF is the index, so the pair keywords must be consecutive and
        // in the order of REGISTER_PAIRS. A new register that is no pair needs a case of its own
        // above.
        default: cpu.*REGISTER_PAIRS[name - KEYWORD_AF] = value; return value;
    }
}

// With a CPU named, its address is dropped but the remembered CPU stays, so a later listing of
// that CPU starts at its PC again. Without one, both addresses and the CPU are dropped.
void forget_disasm_position(std::optional<int> cpu) {
    if (cpu) {
        monitor_disasm_addr[*cpu].reset();
        std::printf("disasm addr reset\n");
    } else {
        monitor_forget_disasm_positions();
        std::printf("disasm all reset\n");
    }
}

}  // namespace

void monitor_forget_disasm_positions() {
    monitor_disasm_cpu.reset();
    monitor_disasm_addr = {};
}

void monitor_cmd_go() {
    monitor_end_args();
    emu_request_mode(EXEC_GO);
}

void monitor_cmd_trace() {
    const auto count = monitor_take_optional_arg(ARG_SIZE | ARG_UNSIGNED);
    const bool change = !count && monitor_take_optional_arg(ARG_TRACE);
    monitor_end_args();

    // A bare "trace" leaves the flag as it was, while a count switches back to the plain trace.
    if (count || change) monitor_trace_change = change;
    // Without a count the last one stays in force, so "trace 10" followed by "trace" asks for 10
    // again.
    trace_count = count.value_or(trace_count);
    emu_request_mode(monitor_trace_change ? EXEC_TRACE_CHANGE : EXEC_TRACE);
}

// The keywords add up: CALL and REP give 0x01 | 0x04 = 0x05. With no argument `over` stays 0,
// nothing is skipped and the result is a single step.
void monitor_cmd_step() {
    int over = 0;
    while (monitor_has_arg()) over |= step_keyword_bits(monitor_take_arg(ARG_STEP));
    step(over);
}

void monitor_cmd_S() {
    monitor_end_args();
    step(OVER_ALL_KEYWORDS | OVER_HALT_RST);
}

void monitor_cmd_reset() {
    auto mode = monitor_take_optional_arg(ARG_RESET);
    const auto switches = monitor_take_optional_arg(ARG_UNSIGNED);
    // The mode may stand before or after the switches, so it is tried again if it was not found in
    // front.
    if (!mode) mode = monitor_take_optional_arg(ARG_RESET);
    monitor_end_args();

    if (mode) boot_basic = basic_mode_of(*mode);
    if (switches) boot_dipsw = *switches & 0xFFFF;
    run_machine_reset();
}

void monitor_cmd_reg() {
    if (monitor_arg_is(ARG_ALL) || (!monitor_has_arg() && both_cpus_run())) {
        monitor_next_arg();
        monitor_end_args();
        print_registers(KEYWORD_MAIN);
        print_registers(KEYWORD_SUB);
        return;
    }
    // From here there are two forms: a CPU alone, or nothing, prints the registers, while a
    // register name must be followed by its new value.
    const int cpu = monitor_take_optional_arg(ARG_CPU).value_or(default_cpu());
    if (!monitor_has_arg()) return print_registers(cpu);

    const int name = monitor_take_arg(ARG_REG);
    const int value = monitor_take_arg(ARG_NUMBER);
    monitor_end_args();
    // The register is written while the arguments of this call are evaluated, so removing the
    // message would remove the store too.
    std::printf("[%s] reg %s <- %04X\n", monitor_keyword_name(cpu), monitor_keyword_name(name),
                store_register(record_of(cpu), name, value));
}

void monitor_cmd_disasm() {
    const auto named_cpu = monitor_take_optional_arg(ARG_CPU);
    // Must be tested before the start address is taken, since "#" stands in the same place.
    if (monitor_has_arg() && monitor_arg_str == "#") {
        monitor_next_arg();
        monitor_end_args();
        return forget_disasm_position(named_cpu);
    }
    const auto start = monitor_take_optional_arg(ARG_WORD);
    const int count = monitor_take_optional_arg(ARG_SIZE).value_or(DISASM_COUNT);
    monitor_end_args();

    const int cpu = named_cpu.value_or(monitor_disasm_cpu.value_or(default_cpu()));
    // The start falls back from the given address to where this CPU's last listing ended, then to
    // its PC. Being 16 bits wide, the address goes on at 0x0000 after 0xFFFF.
    uint16_t address = start.value_or(monitor_disasm_addr[cpu].value_or(record_of(cpu).pc));
    for (int i = 0; i < count; ++i) {
        address += z80_disassemble(record_of(cpu), address);
        std::printf("\n");
    }
    // Kept for a named CPU as well, so a bare "disasm" afterwards goes on with the CPU listed
    // last.
    monitor_disasm_cpu = cpu;
    monitor_disasm_addr[cpu] = address;
}
