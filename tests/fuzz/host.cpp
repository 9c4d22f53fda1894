/*
 * Stands in for the clocks and the audio device, so that time is a counter which moves only when
 * it is read or waited on.
 */
#include "fuzz/host.h"

#include <SDL.h>

#include <cstdlib>
#include <ctime>

#include "host/graph.h"

namespace {

constexpr std::time_t TIME_OF_DAY = 1'000'000'000;

uint32_t ticks = 0;

}  // namespace

void fuzz_host_init() {
    // Set before graph_sdl_init, since SDL looks its drivers up when it initialises.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("TZ", "UTC0", 1);
    graph_sdl_init();
}

void fuzz_host_reset_clock() { ticks = 0; }

// The linker sends the emulator's calls here.
extern "C" {

// Each reading advances, so a loop that polls for a later tick ends.
uint32_t __wrap_SDL_GetTicks() { return ++ticks; }

void __wrap_SDL_Delay(uint32_t milliseconds) {
    ticks += milliseconds;
    if (fuzz_host_on_delay) fuzz_host_on_delay();
}

int __wrap_SDL_OpenAudio(SDL_AudioSpec* /*desired*/, SDL_AudioSpec* /*obtained*/) { return 0; }

// SDL's timers would bring a thread that polls.
uint32_t __real_SDL_WasInit(uint32_t systems);
uint32_t __wrap_SDL_WasInit(uint32_t systems) {
    return __real_SDL_WasInit(systems) | (systems & SDL_INIT_TIMER);
}

std::time_t __wrap_time(std::time_t* result) { return result ? *result = TIME_OF_DAY : TIME_OF_DAY; }
}
