// The whole emulator inside the test's own process, on SDL's dummy drivers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "bytes.h"
#include "support/files.h"

class test_emulator {
public:
    /// Makes `home` the current directory and the only one that the emulator knows.
    test_emulator();
    ~test_emulator();

    /// Z80 source for the main ROM and the disk unit's. Without one, that CPU idles in a loop.
    void set_main_rom(const std::string& source);
    void set_sub_rom(const std::string& source);

    /// Starts up as the program does, up to its main loop. "-nowait -nosound" come before `arguments`.
    void start(const std::vector<std::string>& arguments = {});
    void stop();

    /// Runs the machine to the end of the `count`th real frame from now, or until it leaves MODE_EXEC.
    void run_frames(int count);

    /// Runs frame by frame. False when `done` does not hold within `frame_limit` frames.
    [[nodiscard]] bool run_until(const std::function<bool()>& done, int frame_limit = 600);

    const temp_dir home;

private:
    bool started = false;
};
