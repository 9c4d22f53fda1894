// The Z80's instruction set, for the run loop.
#pragma once

#include <cstdint>

#include "cpu/z80.h"

/// Executes one instruction, and more until `state_count` reaches `z80_slice_target`.
void z80_run_slice(z80_cpu& cpu);

/// Executes an opcode that comes from the bus, not from memory, and counts its states.
void z80_execute(z80_cpu& cpu, uint8_t opcode);
