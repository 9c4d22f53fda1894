/*
 * Runs the emulator in the test's process and gives control back after a number of frames. After
 * start has read the options and set up the machine, run_frames hooks the interrupt callbacks of
 * both CPUs and enters the emulator's loop, which the hooks leave when the frames are used up. The
 * counters, the saved callback and the current directory belong to the process, so two of these
 * objects must not be in use at once.
 */
#include "support/emulator.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "config.h"
#include "dir.h"
#include "emu.h"
#include "host/graph.h"
#include "machine/intr.h"
#include "machine/main_board.h"
#include "machine/sub_board.h"
#include "run.h"
#include "support/assembler.h"
#include "support/process.h"

namespace {

constexpr const char* MAIN_ROM = "N88.ROM";
constexpr const char* SUB_ROM = "N88SUB.ROM";

int frames_left = 0;
/// The disk unit may keep the thread for a long time, but the main board's frames stand still meanwhile.
constexpr int64_t SUB_STATES_LIMIT = 40'000'000;
// Summed over the sub CPU's slices and cleared by a main slice, so only an unbroken stretch of the
// disk unit counts against the limit.
int64_t sub_states = 0;

// The sub CPU's own callback: saved by run_frames, called from watch_sub_slice and put back at the
// end.
void (*sub_update)() = nullptr;

void stop_run() {
    emu_step_count = 1;
    z80_stop_run();
}

void watch_slices();

void watch_main_slice() {
    // Taken before intr_update, which moves the frame's count on. A count that is lower than this
    // afterwards has wrapped, so a frame has ended.
    const int64_t position = int64_t{frame_state_count} + main_cpu.state_count;
    intr_update();
    const bool frame_ended = frame_state_count < position && boost_frame_index == 0;
    if (frame_ended && --frames_left <= 0) stop_run();
    sub_states = 0;
    watch_slices();
}

void watch_sub_slice() {
    sub_states += sub_cpu.state_count;
    sub_update();
    if (sub_states > SUB_STATES_LIMIT) stop_run();
    watch_slices();
}

// Again after every slice, since a reset installs the boards' own callbacks.
void watch_slices() {
    main_cpu.intr_update = watch_main_slice;
    sub_cpu.intr_update = watch_sub_slice;
}

}  // namespace

test_emulator::test_emulator() {
    std::filesystem::current_path(home.path());
    forget_velmora_variables();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    // JR -2: the two-byte jump goes back to its own start.
    const byte_vector idle_loop{0x18, 0xFE};
    write_file(home / MAIN_ROM, idle_loop);
    write_file(home / SUB_ROM, idle_loop);
}

test_emulator::~test_emulator() {
    stop();
    // Leaves home before the member's destructor removes it; otherwise the process would stand in
    // a deleted directory.
    std::filesystem::current_path(std::filesystem::temp_directory_path());
}

void test_emulator::set_main_rom(const std::string& source) { write_file(home / MAIN_ROM, assemble(source)); }
void test_emulator::set_sub_rom(const std::string& source) { write_file(home / SUB_ROM, assemble(source)); }

void test_emulator::start(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{"velmora", "-nowait", "-nosound"};
    command.insert(command.end(), arguments.begin(), arguments.end());

    // A second start without a stop takes the old machine down before new options are read.
    stop();
    graph_sdl_init();
    if (!dir_init() || !config_init(command)) throw std::runtime_error("the options were refused");
    // Set before run_set_up, so that stop also cleans up after a set-up that failed.
    started = true;
    if (!run_set_up()) throw std::runtime_error("the emulator did not start");
}

void test_emulator::stop() {
    if (!started) return;
    started = false;
    run_tear_down();
    graph_sdl_quit();
}

void test_emulator::run_frames(int count) {
    if (count <= 0) return;
    frames_left = count;
    sub_states = 0;
    sub_update = sub_cpu.intr_update;
    watch_slices();
    emu_request_mode(EXEC_GO);
    emu_run_mode();
    // With the boards' callbacks back, code that drives the CPUs outside run_frames does not count
    // frames or stop a run.
    main_cpu.intr_update = intr_update;
    sub_cpu.intr_update = sub_update;
}

bool test_emulator::run_until(const std::function<bool()>& done, int frame_limit) {
    for (int frame = 0; frame < frame_limit && !done(); ++frame) run_frames(1);
    return done();
}
