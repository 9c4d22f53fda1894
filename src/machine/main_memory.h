// The main CPU's address space: the banks, the text window and the graphic VRAM with its ALU.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t EXT_ROM_START = 0x6000;
constexpr size_t WINDOW_START = 0x8000;
constexpr size_t WINDOW_END = 0x8400;
constexpr size_t VRAM_START = 0xC000;
constexpr size_t HIGH_RAM_START = 0xF000;

inline int memory_wait = 0;  ///< count the wait states of opcode fetches
inline int use_hsbasic = 0;  ///< run some routines of the BASIC ROM in no emulated time

inline bool hsbasic_active = false;  ///< one of those routines is running

// Plane p is byte p of both, from the low end.
inline uint32_t alu_latch = 0;         ///< the address last read through the ALU
inline uint32_t alu_compare_mask = 0;  ///< FFh for each plane that the compare colour lacks

uint8_t main_read(uint16_t address);
void main_write(uint16_t address, uint8_t data);

/// `main_read` with the effects of `memory_wait` and `use_hsbasic`.
uint8_t main_fetch(uint16_t address);

// Each maps its region by the latches of "machine/main_io.h".
void main_map_low();     ///< 0000h-7FFFh
void main_map_window();  ///< 8000h-83FFh
void main_map_high();    ///< C000h-FFFFh
void main_map_all();

/// What the RAM chips hold at power-on.
void main_ram_init_pattern();

/// For when `hsbasic_active`: gives the slice its own end again, and drops the states beyond it.
void main_end_hsbasic();

/// Has the event timing run after the current instruction, unless `hsbasic_active`.
void main_end_slice();
