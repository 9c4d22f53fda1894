/*
 * Brings the emulator up in stages, runs it and takes it down again. `run_set_up` walks `STAGES`
 * and leaves `run_stage` at the stage that failed, or at RUN_STAGE_RUN; `run_tear_down` reads it
 * to decide what to undo. Reset and state loading act on the running machine through the same
 * media and board helpers.
 */
#include "run.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "cpu_driver.h"
#include "emu.h"
#include "file.h"
#include "filename.h"
#include "host/event.h"
#include "host/graph.h"
#include "host/wait.h"
#include "machine/drive.h"
#include "machine/key_record.h"
#include "machine/main_board.h"
#include "machine/memory.h"
#include "machine/sound_board.h"
#include "machine/sub_board.h"
#include "media.h"
#include "menu/menu.h"
#include "monitor/signals.h"
#include "screen/draw.h"
#include "screen/snapshot.h"
#include "screen/status.h"
#include "sound/sound.h"
#include "state_file.h"
#include "verbose.h"

namespace {

constexpr int FATAL_EXIT_STATUS = -1;

// The ROM versions from which on the machine had these.
constexpr uint8_t VERSION_WITH_V2_AND_SOUND = '4';
constexpr uint8_t VERSION_WITH_SOUND_BOARD_II = '8';

enum { RUN_STAGE_MEMORY, RUN_STAGE_GRAPHIC, RUN_STAGE_SOUND, RUN_STAGE_TIMER, RUN_STAGE_RUN };

/// The stage whose set-up is under way, or has failed.
int run_stage = RUN_STAGE_MEMORY;

void (*exit_hook)() = nullptr;

void report(const char* progress) {
    if (verbose_proc) std::fputs(progress, stdout);
    file_flush();
}

// Version '3' gets only A8_AD, whatever the board. With a board other than SOUND_BOARD_I, '4' gets
// 44_45 and A8_AD, and '8' gets 44_45 and 46_47.
int sound_ports_of(uint8_t version) {
    if (version < VERSION_WITH_V2_AND_SOUND) return SOUND_PORTS_A8_AD;
    if (sound_board == SOUND_BOARD_I) return SOUND_PORTS_44_45;
    return SOUND_PORTS_44_45 |
           (version >= VERSION_WITH_SOUND_BOARD_II ? SOUND_PORTS_46_47 : SOUND_PORTS_A8_AD);
}

void run_apply_rom_version() {
    uint8_t& version = main_rom[ROM_VERSION_OFFSET];
    // The replacement goes into the ROM image before anything else, because the BASIC mode and the
    // sound ports below are chosen by the version.
    if (setver_value != 0) version = setver_value;
    if (boot_from_rom == BOOT_AUTO) boot_from_rom = drives[0].fp ? 0 : 1;
    if (boot_basic == BASIC_AUTO) boot_basic = version < VERSION_WITH_V2_AND_SOUND ? BASIC_V1S : BASIC_V2;
    sound_port_mask = sound_ports_of(version);
}

void open_media() {
    // Disks go in first: an automatic boot choice looks at whether drive 0 has an open file.
    run_insert_disks();
    run_apply_rom_version();
    media_open_devices();
}

void close_media() {
    media_close_devices();
    for (int drive = 0; drive < DRIVE_COUNT; ++drive) drive_eject(drive);
}

void init_boards(board_init_kind kind) {
    main_board_init(kind);
    sub_board_init(kind);
}

bool set_up_memory() {
    stateload_init();
    snapshot_init();
    status_init();
    drive_init();
    event_init_key_tables();
    if (!memory_alloc()) return false;
    if (!kanji_rom_present) menu_lang = MENU_ENGLISH;  // the Japanese texts are drawn from that ROM
    return true;
}

// The state is loaded before the window opens, since it holds settings of the screen.
bool set_up_graphic() {
    monitor_install_signals();
    if (resume_flag) {
        if (!stateload_file()) {
            std::fprintf(stderr, "stateload: Failed ! (filename = %s)\n", file_state.c_str());
            // `run_stage` is still RUN_STAGE_GRAPHIC here, so the teardown frees the memory and
            // does not touch the window or the sound.
            run_fatal_exit();
        }
        report("stateload...OK\n\n");
    }
    return graph_init();
}

bool set_up_sound() {
    screen_setup_draw_tables();
    return sound_start();
}

bool set_up_timer() {
    open_media();
    keyboard_record_open();
    init_boards(resume_flag ? BOARD_INIT_AFTER_LOAD : BOARD_INIT_POWER_ON);
    return wait_init();
}

struct stage_row {
    bool (*set_up)();
    const char* failure;
};

// Indexed by `run_stage`, so the rows must keep the order of the RUN_STAGE values.
constexpr std::array<stage_row, RUN_STAGE_RUN> STAGES{{
    {set_up_memory, "memory allocate failed!\n"},
    {set_up_graphic, "graphic system initialize failed!\n"},
    {set_up_sound, "sound system initialize failed!\n"},
    {set_up_timer, "timer initialize failed!\n"},
}};

// A disk that the user has set aside stays so.
void reset_drives() {
    // Noted before the reset and put back after it. There are two entries, so DRIVE_COUNT must not
    // exceed 2.
    const std::array was_empty{drive_check_empty(0), drive_check_empty(1)};
    drive_reset();
    for (int drive = 0; drive < DRIVE_COUNT; ++drive) {
        if (was_empty[drive]) drive_set_empty(drive);
    }
}

}  // namespace

bool run_set_up() {
    verbose_split_level();
    for (run_stage = RUN_STAGE_MEMORY; run_stage < RUN_STAGE_RUN; ++run_stage) {
        report("\n");
        if (!STAGES[run_stage].set_up()) return false;
    }
    report("\n");
    return true;
}

// Reaching a stage means that the ones before it succeeded. If the sound fails, the window is
// closed and the memory freed, but `sound_stop` is not called. The timer stage opens the media
// before `wait_init`, so its own failure has to close them as well.
void run_tear_down() {
    if (run_stage >= RUN_STAGE_TIMER) {
        close_media();
        keyboard_record_close();
        sound_stop();
    }
    if (run_stage >= RUN_STAGE_SOUND) graph_term();
    if (run_stage >= RUN_STAGE_GRAPHIC) memory_free();
}

bool run_emulation() {
    const bool ready = run_set_up();
    if (ready) {
        report("Running VELMORA...\n");
        if (resume_flag) {
            status_show_state_loaded();
        } else {
            status_show_title();
        }
        emu_main_loop();
        report("Shutting down.....\n");
    }
    run_tear_down();
    // `STAGES` has no row for RUN_STAGE_RUN, so the index is valid only after a failed set-up. The
    // teardown leaves `run_stage` as it was.
    if (!ready && !verbose_proc) std::fputs(STAGES[run_stage].failure, stdout);
    return ready;
}

void run_set_exit_hook(void (*hook)()) { exit_hook = hook; }

void run_fatal_exit() {
    run_tear_down();
    if (exit_hook) exit_hook();
    std::exit(FATAL_EXIT_STATUS);
}

void run_machine_reset() {
    run_apply_rom_version();
    init_boards(BOARD_INIT_RESET);
    reset_drives();
    sound_reset();
    emu_reset_cpu_run();
}

void run_restart_sound() {
    sound_resume_output();
    sound_stop();
    sound_start();
}

bool run_stateload() {
    close_media();
    run_machine_reset();

    const int board_before = sound_board;
    const bool loaded = stateload_file();
    // Compared before `loaded` is looked at, so the sound output follows the board even if a load
    // changed it and then failed.
    if (sound_board != board_before) run_restart_sound();
    if (!loaded) {
        media_forget_names();
        // A failed load may have left part of its state behind, hence the second reset.
        run_machine_reset();
        return false;
    }
    open_media();
    // The boards come after the media, as in `set_up_timer`, and with the kind that marks a loaded
    // state.
    init_boards(BOARD_INIT_AFTER_LOAD);
    return true;
}
