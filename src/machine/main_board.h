// The main board as a whole: its CPU, the settings that it boots with, and power-on and reset.
#pragma once

#include "cpu/z80.h"
#include "range.h"

enum board_init_kind {
    BOARD_INIT_POWER_ON = 0,
    BOARD_INIT_RESET = 1,
    BOARD_INIT_AFTER_LOAD = 2,  ///< keeps the loaded registers and latches
};

enum { BASIC_AUTO = -1, BASIC_N = 0, BASIC_V1S = 1, BASIC_V1H = 2, BASIC_V2 = 3 };

constexpr int BOOT_AUTO = -1;
constexpr int CRT_15K = 2;

constexpr value_range BOOT_BASIC_RANGE{BASIC_AUTO, BASIC_V2};
constexpr value_range BOOT_DIPSW_RANGE = WORD_RANGE;
constexpr value_range BOOT_FROM_ROM_RANGE{BOOT_AUTO, 1};
constexpr value_range CRT_15K_RANGE{0, CRT_15K};

inline int boot_basic = BASIC_AUTO;
inline int boot_dipsw = 0x391A;  ///< the low byte for port 30h, the high one for 31h
inline int boot_from_rom = BOOT_AUTO;
inline int boot_clock_4mhz = 1;
inline int crt_15k = 0;  ///< CRT_15K, or 0 for a 24 kHz monitor

inline int highspeed_mode = 0;  ///< the last reset was into V1H or V2

inline z80_cpu main_cpu;

void main_board_init(board_init_kind kind);

[[nodiscard]] bool statesave_main();
[[nodiscard]] bool stateload_main();
