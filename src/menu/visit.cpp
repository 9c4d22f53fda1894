/*
 * Moves settings between the machine and the menu's copies, and returns control to the machine.
 * `menu_stage_settings` fills the copies; `menu_reset_now` writes them back, while the quick bar
 * applies only its own BASIC mode and clock. Both resets pass through `reset_into` and end in
 * `menu_leave`. `running_cpu_timing` is the baseline that shows `menu_apply_cpu_settings` whether
 * the timing was changed.
 */
#include "menu/visit.h"

#include "cpu_driver.h"
#include "machine/intr.h"
#include "machine/main_board.h"
#include "machine/memory.h"
#include "machine/sio.h"
#include "machine/sound_board.h"
#include "monitor/breakpoints.h"
#include "run.h"
#include "sound/sound.h"
#include "zeph/zeph.h"

namespace {

/// The `cpu_timing` under which the CPUs came to where they are.
int running_cpu_timing = 0;

// Stores the settings first, so that they are in place when the reset runs.
void reset_into(int basic, int clock_4mhz) {
    boot_basic = basic;
    boot_clock_4mhz = clock_4mhz;
    if (!menu_clock_async) cpu_clock_mhz = clock_4mhz ? CLOCK_4MHZ : CLOCK_8MHZ;
    run_machine_reset();
}

}  // namespace

void menu_stage_settings() {
    running_cpu_timing = cpu_timing;
    menu_boot_basic = menu_quick_basic = boot_basic;
    menu_boot_clock_4mhz = menu_quick_clock_4mhz = boot_clock_4mhz;
    menu_boot_dipsw = boot_dipsw;
    menu_boot_from_rom = boot_from_rom;
    menu_boot_baudrate = boot_baudrate;
    menu_rom_version = main_rom[ROM_VERSION_OFFSET];
    menu_sound_board = sound_board;
    menu_use_kelda = use_kelda;
}

void menu_leave(emu_mode mode) {
    emu_request_mode(mode);
    zeph_main_quit();
}

void menu_reset_now() {
    // Compared here because the assignments below overwrite the old values.
    const bool sound_changed = use_kelda != menu_use_kelda || sound_board != menu_sound_board;
    boot_dipsw = menu_boot_dipsw;
    boot_from_rom = menu_boot_from_rom;
    boot_baudrate = menu_boot_baudrate;
    // The version was staged from a byte of `main_rom`, but goes back through `setver_value`, not
    // into the ROM.
    setver_value = menu_rom_version;
    sound_board = menu_sound_board;
    use_kelda = menu_use_kelda;

    // The memory for the new sound choice has to exist before the reset.
    if (sound_changed && !memory_alloc_optional()) run_fatal_exit();
    reset_into(menu_boot_basic, menu_boot_clock_4mhz);
    if (sound_changed) run_restart_sound();
    menu_leave(EXEC_GO);
}

void menu_quick_bar_reset() {
    reset_into(menu_quick_basic, menu_quick_clock_4mhz);
    menu_leave(EXEC_GO);
}

bool menu_load_machine() {
    const bool loaded = run_stateload();
    // Takes the baseline again, so that a timing that differs after the load does not count as a
    // change made on the pages.
    running_cpu_timing = cpu_timing;
    return loaded;
}

void menu_apply_cpu_settings() {
    if (cpu_timing != running_cpu_timing) emu_reset_cpu_run();
    main_set_accessors();
    sub_set_accessors();
}
