// The disk unit's board: a second Z80 with its own memory, the disk controller and one end of the PIO link.
#pragma once

#include <cstdint>

#include "cpu/z80.h"
#include "machine/main_board.h"
#include "range.h"

constexpr double SUB_CLOCK_MHZ = 3.9936;
constexpr value_range SUB_LOAD_RANGE{0, 65536};

inline z80_cpu sub_cpu;

/// While the disk unit has the thread, the window is served once in so many frames' time; 0 is never.
inline int sub_load_rate = 6;

/// The fetch counts the ROM's wait state, the read does not.
uint8_t sub_fetch(uint16_t address);
uint8_t sub_read(uint16_t address);
void sub_write(uint16_t address, uint8_t data);
uint8_t sub_in(uint8_t port);
void sub_out(uint8_t port, uint8_t data);

void sub_board_init(board_init_kind kind);

[[nodiscard]] bool statesave_sub();
[[nodiscard]] bool stateload_sub();
