// One visit of the menu: the settings that wait for a reset, and the ways back to the machine.
#pragma once

#include "emu.h"

// Copies of the machine's settings. Leaving without a reset discards them.
inline int menu_boot_basic = 0;
inline int menu_boot_clock_4mhz = 0;
inline int menu_boot_dipsw = 0;
inline int menu_boot_from_rom = 0;
inline int menu_boot_baudrate = 0;
inline int menu_rom_version = 0;
inline int menu_sound_board = 0;
inline int menu_use_kelda = 0;

// The quick bar has copies of its own.
inline int menu_quick_basic = 0;
inline int menu_quick_clock_4mhz = 0;

/// A reset keeps the clock of the CPU page. This one lasts from visit to visit.
inline int menu_clock_async = 0;

void menu_stage_settings();

/// Ends the visit once the running handler has returned.
void menu_leave(emu_mode mode);

/// Each applies its copies, resets the machine and leaves.
void menu_reset_now();
void menu_quick_bar_reset();

/// `run_stateload`, for a visit that goes on afterwards.
[[nodiscard]] bool menu_load_machine();

/// Puts into force what the pages have changed about the way the CPUs run.
void menu_apply_cpu_settings();
