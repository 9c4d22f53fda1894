// The whole emulator, started afresh for an input and run for a bounded time.
#pragma once

#include <string>
#include <vector>

#include "fuzz/harness.h"

using fuzz_words = std::vector<std::string>;

/// Writes the demo ROMs, "game.d88" with two images and "tape.cmt", and notes what a fresh emulator is like.
void fuzz_machine_prepare();

/// Starts as the program does, and stops when it goes, putting the settings and the devices back.
class fuzz_machine {
public:
    /// "-nowait" comes before `arguments`.
    explicit fuzz_machine(const fuzz_words& arguments);
    fuzz_machine(const fuzz_machine&) = delete;
    fuzz_machine& operator=(const fuzz_machine&) = delete;
    ~fuzz_machine();

    /// False when the options were refused, or the set-up failed.
    [[nodiscard]] bool started() const { return ready; }

private:
    bool set_up = false;
    bool ready = false;
};

/// Puts the settings and the devices of a stopped emulator back.
void fuzz_machine_restore();

/// Serves a request to run, for `frames` at most; for less when the clocks make frames costly.
void fuzz_run_request(int frames);
void fuzz_run_frames(int frames);

/// Keys, mouse and joystick, as SDL's events. The next frame takes them.
void fuzz_queue_events(fuzz_input input);

/// Draws every page of the menu, and leaves it.
void fuzz_visit_menu();

/// Requires that the state, if it can be saved, loads again.
void fuzz_reload_state();
