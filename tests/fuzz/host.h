// The host as the fuzz targets see it: no window, no audio thread, and clocks that move only when they are
// used. So an input never waits, and does the same every time.
#pragma once

#include <functional>

void fuzz_host_init();
void fuzz_host_reset_clock();

/// Called in place of every pause.
inline std::function<void()> fuzz_host_on_delay;
