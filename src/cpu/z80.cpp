/*
 * Drives the interpreter slice by slice until the requested states have run. After each slice
 * intr_update() sees the slice's state_count, then the count is added to the total and cleared,
 * and only then is an interrupt polled. The states of an accepted interrupt therefore land in the
 * next slice's count.
 */
#include "cpu/z80.h"

#include <algorithm>
#include <cstdio>

#include "cpu/access.h"
#include "cpu/instructions.h"
#include "cpu/timing.h"
#include "verbose.h"

namespace {

constexpr int ACKNOWLEDGE_STATES = 2;
constexpr int VECTORED_CALL_STATES = 17;
constexpr int INTERRUPT_LEVELS = 8;
constexpr uint8_t OPCODE_RST_38H = 0xFF;

void execute_bus_opcode(z80_cpu& cpu, int vector) {
    if (vector < INTERRUPT_LEVELS) {
        z80_execute(cpu, 2 * vector);
        return;
    }
    if (verbose_z80) std::printf("Unexpected interrupt signal %X\n", vector);
    if (vector < std::ssize(z80_states_main)) cpu.state_count += z80_states_main[vector];
}

void call_through_vector_table(z80_cpu& cpu, unsigned vector) {
    z80_push(cpu, cpu.pc);
    cpu.pc = z80_read_word(cpu, cpu.i << 8 | vector << 1);
    cpu.state_count += VECTORED_CALL_STATES;
}

void accept_interrupt(z80_cpu& cpu, int vector) {
    cpu.iff = 0;
    ++cpu.r;
    cpu.state_count += ACKNOWLEDGE_STATES;
    // While halted, pc stays on the HALT opcode. It must move on before any return address is
    // pushed, or the handler would return into the HALT.
    if (cpu.halt) {
        cpu.halt = 0;
        ++cpu.pc;
    }
    switch (cpu.im) {
        case 0: execute_bus_opcode(cpu, vector); break;
        case 1: z80_execute(cpu, OPCODE_RST_38H); break;
        default: call_through_vector_table(cpu, vector); break;
    }
}

void poll_interrupt(z80_cpu& cpu) {
    const bool pending = cpu.iff && cpu.intr_line;
    if (cpu.ei_delay) {
        cpu.ei_delay = 0;
        if (pending) cpu.slice_length = 0;  // a slice of one instruction, and the interrupt after it
    } else if (pending) {
        const int vector = cpu.intr_ack();
        if (vector >= 0) accept_interrupt(cpu, vector);
    }
}

int next_slice_target(const z80_cpu& cpu, unsigned states_run) {
    const unsigned request = z80_run_request;
    // If a stop sets the request to 1 after 100 states, the difference becomes -99 as an int, a
    // target that is already reached.
    return request == 0 ? cpu.slice_length
                        : std::min(cpu.slice_length, static_cast<int>(request - states_run));
}

bool request_is_met(unsigned states_run) {
    const unsigned request = z80_run_request;
    return request != 0 && states_run >= request;
}

}  // namespace

void z80_cpu_reset(z80_cpu& cpu) {
    cpu.af = cpu.bc = cpu.de = cpu.hl = cpu.ix = cpu.iy = cpu.sp = 0xFFFF;
    cpu.alt_af = cpu.alt_bc = cpu.alt_de = cpu.alt_hl = 0xFFFF;
    cpu.pc = cpu.last_pc = 0;
    cpu.i = cpu.r = cpu.r7 = cpu.iff = cpu.iff2 = cpu.im = cpu.halt = 0;
    cpu.intr_line = cpu.slice_length = cpu.state_count = cpu.ei_delay = 0;
}

unsigned z80_cpu_run(z80_cpu& cpu, int states) {
    z80_run_request = states;
    unsigned states_run = 0;
    do {
        z80_slice_target = next_slice_target(cpu, states_run);
        z80_run_slice(cpu);
        cpu.intr_update();
        states_run += cpu.state_count;
        // Not cleared on entry to the function, because an interrupt accepted at the end of the
        // last call has left its states here.
        cpu.state_count = 0;
        poll_interrupt(cpu);
    } while (!request_is_met(states_run));
    return states_run;
}
