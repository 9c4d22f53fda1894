// The mode that has the thread: the running machine, the monitor, the menu or the pause screen.
#pragma once

#include <csignal>

enum emu_mode : int {
    MODE_EXEC = 0,
    // Only requests: MODE_EXEC, run in that way.
    EXEC_GO = 1,
    EXEC_TRACE = 2,
    EXEC_STEP = 3,
    EXEC_TRACE_CHANGE = 4,

    MODE_MONITOR = 5,
    MODE_MENU = 6,
    MODE_PAUSE = 7,
    MODE_QUIT = 8,
};

/// Steps left in the current run of the CPUs; 0 is no limit. A request to leave MODE_EXEC makes it 1.
inline volatile std::sig_atomic_t emu_step_count = 0;

/// Records the wish and stops the running CPU after its instruction. A wish to quit stays. Safe in a signal
/// handler.
void emu_request_mode(emu_mode mode);

emu_mode emu_get_mode();
emu_mode emu_get_request();
emu_mode emu_get_exec_sub_mode();

/// Adopts the requested mode and runs its body until that returns. False once the mode is MODE_QUIT.
bool emu_run_mode();

/// Runs one mode after the other, until MODE_QUIT.
void emu_main_loop();
