// What the emulator takes from the host while it runs at the machine's own speed, and over a long time.
#include <SDL.h>
#include <malloc.h>

#include <ctime>
#include <stdexcept>
#include <thread>

#include "emu.h"
#include "figure.h"
#include "run.h"
#include "state_file.h"
#include "support/emulator.h"
#include "support/paths.h"
#include "support/process.h"

using namespace std::chrono_literals;

namespace {

constexpr int BOOT_FRAMES = 10;
constexpr int TUNE_FRAMES = 220;
// 1000 visits with 200 frames each are 200,000 frames, which at about 55 a second is an hour of
// the machine's time.
constexpr int VISITS = 1000;
constexpr int FRAMES_BETWEEN_VISITS = 200;  // an hour in all

/// Of one core, with SDL's threads.
template <class Action>
double percent_of_core(Action action) {
    // std::clock counts the processor time of the process, seconds_of the time that passes. 0.12 s
    // of the first within 4 s of the second gives 3 %.
    const std::clock_t before = std::clock();
    const double seconds = seconds_of(action);
    return 100.0 * static_cast<double>(std::clock() - before) / CLOCKS_PER_SEC / seconds;
}

// Runs the first BOOT_FRAMES frames itself, so that they stay out of what the caller measures
// afterwards.
void start_demo(test_emulator& emulator, const char* pace, const char* frameskip) {
    emulator.start(
        {"-romdir", build_path("firmware"), "-sound", "-full", "-cpu", "0", pace, "-frameskip", frameskip});
    emulator.run_frames(BOOT_FRAMES);
}

// Queues the key as if it had been typed. SDL allows SDL_PushEvent from any thread, which
// `standing` depends on.
void press_escape() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&event);
}

void running(benchmark::State& state) {
    test_emulator emulator;
    start_demo(emulator, "-wait", "1");
    double load = 0;
    for (auto _ : state) load = percent_of_core([&] { emulator.run_frames(TUNE_FRAMES); });
    report_figure(state, "The demo at real speed, with its tune", load, AT_MOST, 3, "% of a core");
}
BENCHMARK(running)->Iterations(1);

void standing(benchmark::State& state, emu_mode mode, const char* work) {
    test_emulator emulator;
    start_demo(emulator, "-wait", "1");
    double load = 0;
    for (auto _ : state) {
        // emu_run_mode does not come back from the menu or the pause by itself, so a second thread
        // presses Escape after five seconds. It sleeps until then and adds next to nothing to the
        // load. The jthread is joined at the end of each iteration.
        const std::jthread user([] {
            std::this_thread::sleep_for(5s);
            press_escape();
        });
        emu_request_mode(mode);
        load = percent_of_core(emu_run_mode);
    }
    report_figure(state, work, load, AT_MOST, 1, "% of a core");
}
BENCHMARK_CAPTURE(standing, menu, MODE_MENU, "The menu, left open")->Iterations(1);
BENCHMARK_CAPTURE(standing, pause, MODE_PAUSE, "The pause")->Iterations(1);

// VmHWM is the kernel's record of the highest resident size, in kB, hence the division by 1024.
// The process must still be running when this is called.
double peak_megabytes(pid_t process) {
    const std::string field = "VmHWM:";
    const std::string status = read_text("/proc/" + std::to_string(process) + "/status");
    return std::stod(status.substr(status.find(field) + field.size())) / 1024;
}

void peak_memory(benchmark::State& state) {
    const temp_dir home;
    double peak = 0;
    for (auto _ : state) {
        const child_process program = start_velmora(home, {"-romdir", build_path("firmware")});
        std::this_thread::sleep_for(2s);
        peak = peak_megabytes(program.id());
    }
    report_figure(state, "Peak resident memory", peak, AT_MOST, 20, "MB");
}
BENCHMARK(peak_memory)->Iterations(1);

// The Escape is queued before the menu opens, so it is already waiting there and no second thread
// is needed. The state must have been saved beforehand, or the load fails and the benchmark
// throws.
void visit_menu_and_load(test_emulator& emulator) {
    emulator.run_frames(FRAMES_BETWEEN_VISITS);
    press_escape();
    emu_request_mode(MODE_MENU);
    emu_run_mode();
    if (!run_stateload()) throw std::runtime_error("the state did not load");
}

// Large blocks are mapped separately by malloc and counted in hblkhd, not in uordblks, so growth
// could be missed without the sum of both.
double heap_kilobytes() {
    const auto heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd) / 1024;
}

// The first visits make what is kept for good, such as the converter of the texts.
void memory_growth(benchmark::State& state) {
    test_emulator emulator;
    start_demo(emulator, "-nowait", "4");
    if (!statesave_file()) throw std::runtime_error("the state was not saved");
    for (int visit = 0; visit < 10; ++visit) visit_menu_and_load(emulator);

    const double before = heap_kilobytes();
    for (auto _ : state) visit_menu_and_load(emulator);
    report_figure(state, "Growth in an hour, 1000 menu visits and loads", heap_kilobytes() - before, AT_MOST,
                  0, "KB of heap");
}
BENCHMARK(memory_growth)->Iterations(VISITS);

}  // namespace
