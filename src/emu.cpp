/*
 * Switches the thread between the running machine and the screens that stop it. Requests are only
 * recorded by emu_request_mode(); emu_run_mode() adopts them once the current body has returned,
 * and then enters the body of the new mode. A body that returns without a new request is entered
 * again.
 */
#include "emu.h"

#include "cpu/z80.h"
#include "cpu_driver.h"
#include "host/event.h"
#include "host/graph.h"
#include "host/wait.h"
#include "machine/keyboard.h"
#include "menu/menu.h"
#include "monitor/breakpoints.h"
#include "monitor/monitor.h"
#include "pause.h"
#include "screen/screen.h"
#include "screen/status.h"
#include "sound/sound.h"
#include "version.h"

namespace {

emu_mode emu_mode_current = MODE_EXEC;

// Signal handlers write these.
volatile std::sig_atomic_t emu_mode_request = MODE_EXEC;
volatile std::sig_atomic_t emu_exec_sub_mode = EXEC_GO;

void emu_clear_status() {
    for (const int field : {STATUS_LEFT, STATUS_CENTER, STATUS_RIGHT}) {
        status_set_message(field, STATUS_RELEASE);
    }
    screen_force_redraw();
}

void run_machine() {
    graph_set_caption(VELMORA_TITLE);
    sound_resume_output();
    event_switch_mode();
    keyboard_build_assignments();
    emu_run_cpus();
}

void run_with_machine_stopped(const char* caption, void (*body)()) {
    graph_set_caption(caption);
    sound_pause_output();
    event_switch_mode();
    keyboard_reset_for_menu();
    body();
}

}  // namespace

void emu_request_mode(emu_mode mode) {
    // A signal may ask to quit at any moment, and no breakpoint or command may then undo that.
    if (emu_mode_request == MODE_QUIT) mode = MODE_QUIT;

    // Relies on the order of the enum: the values up to EXEC_TRACE_CHANGE all run the machine and
    // differ only in the way kept beside the mode. Plain MODE_EXEC counts as EXEC_GO.
    if (mode <= EXEC_TRACE_CHANGE) {
        emu_mode_request = MODE_EXEC;
        emu_exec_sub_mode = mode == MODE_EXEC ? EXEC_GO : mode;
    } else {
        emu_mode_request = mode;
        // Lets the loops of the CPU driver end after the current round, as stopping the CPU alone
        // would only start another.
        emu_step_count = 1;
    }
    // Comes last, so that the request is already in place when the CPU's run returns.
    z80_stop_run();
}

emu_mode emu_get_mode() { return emu_mode_current; }
emu_mode emu_get_request() { return static_cast<emu_mode>(emu_mode_request); }
emu_mode emu_get_exec_sub_mode() { return static_cast<emu_mode>(emu_exec_sub_mode); }

bool emu_run_mode() {
    if (const emu_mode request = emu_get_request(); request != emu_mode_current) {
        emu_mode_current = request;
        if (request == MODE_EXEC) emu_clear_status();
    }
    wait_reset();

    switch (emu_mode_current) {
        case MODE_MONITOR: run_with_machine_stopped("VELMORA (MONITOR)", monitor_main); break;
        case MODE_MENU: run_with_machine_stopped(VELMORA_TITLE, menu_main); break;
        case MODE_PAUSE: run_with_machine_stopped("VELMORA (PAUSE)", pause_main); break;
        case MODE_QUIT: return false;
        default: run_machine();
    }
    return true;
}

void emu_main_loop() {
    breakpoints_clear_all();
    while (emu_run_mode()) {
    }
}
