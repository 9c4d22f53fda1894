// A frame of the screen, from the machine's memories to the pixels. SDL's blit of them is not counted.
#include <algorithm>
#include <cstring>
#include <random>

#include "figure.h"
#include "host/graph.h"
#include "machine/memory.h"
#include "screen/draw.h"
#include "screen/screen.h"
#include "screen/text_cells.h"
#include "support/emulator.h"
#include "support/paths.h"

namespace {

constexpr int RUNS = 3000;

/// The demo firmware sets the colour mode and the text up; all that they show is then made random.
void start_with_random_screen(test_emulator& emulator, const char* size) {
    emulator.start({"-romdir", build_path("firmware"), "-frameskip", "1", size});
    emulator.run_frames(30);
    // The default seed gives the same screen in every run, which keeps the figures comparable.
    std::mt19937 random;
    // std::ref lets both calls draw from one generator. Passed by value, it would be copied, and
    // the RAM would start with the same numbers as the VRAM.
    std::ranges::generate(main_vram, std::ref(random));
    std::ranges::generate(main_ram, std::ref(random));
}

void redraw() {
    screen_build_text_cells();
    screen_draw_dispatch(true);
}

// Gives the time as a multiple of a memcpy of as many pixels, so that the figure depends less on
// the speed of the host.
void whole_redraw(benchmark::State& state, const char* size) {
    test_emulator emulator;
    start_with_random_screen(emulator, size);
    std::vector<host_pixel> copy(static_cast<size_t>(screen_area_width) * screen_area_height);

    best_time drawing;
    best_time copying;
    for (auto _ : state) drawing.run(redraw);
    for (int run = 0; run < RUNS; ++run) {
        copying.run([&] {
            std::memcpy(copy.data(), surface_top, copy.size() * sizeof(host_pixel));
            // Nothing reads the copy, so the compiler could otherwise drop the memcpy.
            benchmark::DoNotOptimize(copy.data());
        });
    }
    report_figure(state, std::string("A whole redraw, ") + size, drawing.seconds / copying.seconds, AT_MOST,
                  6, "times a memcpy");
}
BENCHMARK_CAPTURE(whole_redraw, full, "-full")->Iterations(RUNS);
BENCHMARK_CAPTURE(whole_redraw, twice, "-double")->Iterations(RUNS);

// The whole redraw comes first in each iteration and nothing writes to the machine's memories
// after it, so the refresh that follows finds an unchanged screen. Timing both in the same loop
// exposes them to the same conditions.
void unchanged_frame(benchmark::State& state) {
    test_emulator emulator;
    start_with_random_screen(emulator, "-full");
    best_time whole;
    best_time unchanged;
    for (auto _ : state) {
        whole.run(redraw);
        unchanged.run(screen_vsync_refresh);
    }
    report_figure(state, "A frame in which nothing changed", unchanged.seconds / whole.seconds, AT_MOST,
                  1.0 / 3, "of a whole redraw");
}
BENCHMARK(unchanged_frame)->Iterations(RUNS);

}  // namespace
