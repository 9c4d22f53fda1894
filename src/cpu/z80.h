// The Z80. One interpreter serves every CPU of the system, and reaches the world only through the callbacks
// in the CPU's record.
//
// It runs in slices, counted in states (clock cycles). Between two slices the owner advances its devices,
// and only there are interrupts accepted; a device that cannot wait ends the slice early.
#pragma once

#include <csignal>
#include <cstdint>

constexpr uint8_t Z80_FLAG_S = 0x80;
constexpr uint8_t Z80_FLAG_Z = 0x40;
constexpr uint8_t Z80_FLAG_H = 0x10;
constexpr uint8_t Z80_FLAG_PV = 0x04;
constexpr uint8_t Z80_FLAG_N = 0x02;
constexpr uint8_t Z80_FLAG_C = 0x01;
constexpr uint8_t Z80_FLAGS_UNDOCUMENTED = 0x28;

/// From `intr_ack`: there is no interrupt after all.
constexpr int Z80_NO_INTERRUPT = -1;

struct z80_cpu {
    uint16_t af = 0, bc = 0, de = 0, hl = 0;
    uint16_t ix = 0, iy = 0;
    uint16_t pc = 0, sp = 0;
    uint16_t alt_af = 0, alt_bc = 0, alt_de = 0, alt_hl = 0;
    uint8_t i = 0;
    uint8_t r = 0;   ///< counts through all eight bits
    uint8_t r7 = 0;  ///< bit 7 is the one that programs see in R
    uint8_t iff = 0;
    uint8_t iff2 = 0;  ///< only saved: without an NMI it could never differ from `iff`
    uint8_t im = 0;
    uint8_t halt = 0;

    int intr_line = 0;     ///< not 0 while an interrupt is requested
    int slice_length = 0;  ///< states of the next slice
    int state_count = 0;   ///< states of this slice so far; callbacks may add wait states
    int ei_delay = 0;      ///< accept no interrupt at the end of this slice
    uint8_t reserved = 0;  ///< only saved
    uint8_t halt_ends_slice = 0;

    uint8_t (*fetch)(uint16_t address) = nullptr;  ///< prefixes and opcodes
    uint8_t (*mem_read)(uint16_t address) = nullptr;
    /// Memory as `mem_read` sees it, but never stopping at a breakpoint: for showing it. None: `mem_read`.
    uint8_t (*peek)(uint16_t address) = nullptr;
    void (*mem_write)(uint16_t address, uint8_t value) = nullptr;
    uint8_t (*io_read)(uint8_t port) = nullptr;
    void (*io_write)(uint8_t port, uint8_t value) = nullptr;
    /// After each slice: advances the devices by `state_count`, and sets `intr_line` and `slice_length`.
    void (*intr_update)() = nullptr;
    /// Half of the byte that the interrupting device puts on the bus, or Z80_NO_INTERRUPT.
    int (*intr_ack)() = nullptr;

    uint16_t last_pc = 0;  ///< where the current instruction began
};

// Only one CPU runs at a time, so all share the two stop flags. Signal handlers write them too.

/// The `state_count` at which the running slice ends.
inline volatile std::sig_atomic_t z80_slice_target = 0;
/// The states that the running z80_cpu_run() is to execute; 0 for no limit.
inline volatile std::sig_atomic_t z80_run_request = 0;

/// Ends the slice after the current instruction.
inline void z80_end_slice() { z80_slice_target = 0; }

/// Makes z80_cpu_run() return after the current instruction. Safe in a signal handler.
inline void z80_stop_run() {
    z80_end_slice();
    z80_run_request = 1;
}

/// Ends the slice, and holds interrupts off until one more instruction has run.
inline void z80_delay_interrupt(z80_cpu& cpu) {
    cpu.ei_delay = 1;
    z80_end_slice();
}

/// Keeps what the owner has set up: the callbacks, `halt_ends_slice` and `reserved`.
void z80_cpu_reset(z80_cpu& cpu);

/// Runs whole instructions for at least `states`, or with 0 until z80_stop_run(). Returns the states run;
/// those of an interrupt accepted at the very end count towards the next call.
unsigned z80_cpu_run(z80_cpu& cpu, int states);
