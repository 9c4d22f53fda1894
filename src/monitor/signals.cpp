/*
 * Turns SIGINT and SIGTERM into mode requests, with the meaning of SIGINT fixed when the handlers
 * are installed, and ends the menu's event loop if a signal arrives there.
 */
#include "monitor/signals.h"

#include <csignal>

#include "emu.h"
#include "machine/main_board.h"
#include "machine/sub_board.h"
#include "monitor/monitor.h"
#include "platform/signals.h"
#include "zeph/event.h"

namespace {

void leave_for(emu_mode mode) {
    emu_request_mode(mode);
    if (emu_get_mode() == MODE_MENU) zeph_request_quit();
}

void monitor_on_sigint(int /*number*/) {
    // Inside the monitor Ctrl+C changes nothing.
    if (emu_get_mode() != MODE_MONITOR) leave_for(MODE_MONITOR);
}

void monitor_on_sigterm(int /*number*/) {
    leave_for(MODE_QUIT);
    main_cpu.slice_length = 0;
    sub_cpu.slice_length = 0;
}

}  // namespace

void monitor_install_signals() {
    if (monitor_enabled) {
        signal_catch(SIGINT, monitor_on_sigint);
    } else {
        signal_catch_once(SIGINT, monitor_on_sigterm);
    }
    signal_catch_once(SIGTERM, monitor_on_sigterm);
}
