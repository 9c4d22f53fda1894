// The screen's sixteen colour slots: 0-7 for graphic dots, 8-15 for text.
#pragma once

#include "host/graph.h"

/// An analog monitor shows eight levels of each colour, a digital one only on and off.
inline int crt_analog = 1;

/// The colours that the machine's latches ask for now.
palette_rgb screen_build_palette();

/// The eight fixed colours, twice.
palette_rgb screen_digital_palette();
