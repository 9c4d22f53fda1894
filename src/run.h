// Bringing the emulator up in stages and down again, and what touches the whole machine in between.
#pragma once

/// The digit that replaces the version byte of the main ROM; 0 leaves it alone.
inline int setver_value = 0;

/// Sets up, runs the main loop and tears down. False when the set-up failed.
[[nodiscard]] bool run_emulation();

/// The two ends of `run_emulation`. The teardown undoes as much as the set-up reached.
[[nodiscard]] bool run_set_up();
void run_tear_down();

void run_set_exit_hook(void (*hook)());

/// Tears down, calls the exit hook and ends the process with status -1.
[[noreturn]] void run_fatal_exit();

/// The reset button: memory and the inserted disks stay.
void run_machine_reset();

/// After a change of the sound board or the engine.
void run_restart_sound();

/// Loads `file_state` into the running machine. On failure the machine is reset, without any media.
[[nodiscard]] bool run_stateload();
