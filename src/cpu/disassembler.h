// Shows a Z80's program and registers on standard output. Memory is read as the CPU itself reads it, through
// its `peek`, so that looking at it stops at no breakpoint.
#pragma once

#include <cstdint>
#include <string_view>

#include "cpu/z80.h"

/// Prints the address, the bytes and the text of one instruction, without a newline. Returns its length.
int z80_disassemble(const z80_cpu& cpu, uint16_t address);

/// Prints `message`, the registers, and the previous, the next and the following instruction.
void z80_print_registers(const z80_cpu& cpu, std::string_view message = {});
