// A Z80 on 64 KB of RAM that records what it does.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "bytes.h"
#include "cpu/z80.h"
#include "text.h"

/// The callbacks have no context, so they serve the machine that was made last.
struct flat_machine {
    static constexpr uint8_t PORT_VALUE = 0x5A;
    // Only the newest machine may run: making a second one redirects the callbacks of the first,
    // and destroying either leaves this null.
    static inline flat_machine* current = nullptr;

    // The program lies at address 0 and must fit the memory. The zeros behind it execute as NOPs
    // of 4 states.
    explicit flat_machine(const byte_vector& program) {
        current = this;
        std::copy(program.begin(), program.end(), memory.begin());
        z80_cpu_reset(cpu);
        cpu.fetch = [](uint16_t address) { return current->note('F', address, current->memory[address]); };
        cpu.mem_read = [](uint16_t address) { return current->note('R', address, current->memory[address]); };
        cpu.mem_write = [](uint16_t address, uint8_t value) {
            // The note returns the value it was given, so one expression both records and stores
            // it.
            current->memory[address] = current->note('W', address, value);
        };
        cpu.io_read = [](uint8_t port) { return current->note('I', port, PORT_VALUE); };
        cpu.io_write = [](uint8_t port, uint8_t value) {
            current->note('O', port, value);
            current->on_output();
        };
        // Called at the end of a slice, when the count holds the states of that slice.
        cpu.intr_update = [] { current->slices.push_back(current->cpu.state_count); };
        cpu.intr_ack = [] { return current->vector; };
    }
    flat_machine(const flat_machine&) = delete;
    flat_machine& operator=(const flat_machine&) = delete;
    ~flat_machine() { current = nullptr; }

    // Asking for one state still executes a whole instruction, and the result is the states it
    // really took.
    unsigned step() { return z80_cpu_run(cpu, 1); }
    [[nodiscard]] uint16_t stack_top() const { return read_le16(memory, cpu.sp); }

    uint8_t note(char kind, int address, uint8_t value) {
        if (!tracing) return value;
        // A fetch at 0 and then a write of 20h to 7FFFh give "F0 W7FFF=20".
        trace += text_format("%s%c%X", trace.empty() ? "" : " ", kind, address);
        if (kind == 'W' || kind == 'O') trace += text_format("=%02X", value);
        return value;
    }

    z80_cpu cpu;
    byte_vector memory = byte_vector(0x10000);
    int vector = 0;
    std::function<void()> on_output = [] {};
    std::vector<int> slices;  ///< the states of each
    bool tracing = true;
    std::string trace;  ///< Fetches, Reads, Writes, Inputs and Outputs
};
