// The screen's sixteen colour slots: 0-7 for graphic dots, 8-15 for text.
#pragma once

#include <array>
#include <cstdint>

struct rgb_color {
    uint8_t red;
    uint8_t green;
    uint8_t blue;

    bool operator==(const rgb_color&) const = default;
};

using palette_rgb = std::array<rgb_color, 16>;

/// An analog monitor shows eight levels of each colour, a digital one only on and off.
inline int crt_analog = 1;

/// The colours that the machine's latches ask for now.
palette_rgb screen_build_palette();

/// The eight fixed colours, twice.
palette_rgb screen_digital_palette();
