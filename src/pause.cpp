/*
 * Keeps the emulator paused by handling host events and idling until the requested mode is no
 * longer MODE_PAUSE; the functions after pause_main only change that request.
 */
#include "pause.h"

#include "emu.h"
#include "host/event.h"
#include "host/wait.h"
#include "screen/screen.h"
#include "screen/status.h"

namespace {

bool pause_by_focus = false;

void pause_show_status() {
    status_set_message(STATUS_LEFT, STATUS_KEEP, " PAUSE ");
    status_set_message(STATUS_CENTER, STATUS_KEEP, "<ESC> key to return");
    status_set_message(STATUS_RIGHT, STATUS_KEEP);
    screen_force_redraw();
}

}  // namespace

void pause_main() {
    pause_show_status();
    while (emu_get_request() == MODE_PAUSE) {
        event_update();
        wait_idle();
    }
    // Cleared however the pause ended, so that regaining the focus later does not request EXEC_GO,
    // for example while the menu is open.
    pause_by_focus = false;
}

void pause_resume() { emu_request_mode(EXEC_GO); }

void pause_to_menu() { emu_request_mode(MODE_MENU); }

void pause_on_focus_lost() {
    if (!need_focus) return;
    pause_by_focus = true;
    emu_request_mode(MODE_PAUSE);
}

void pause_on_focus_gained() {
    if (pause_by_focus) emu_request_mode(EXEC_GO);
}
