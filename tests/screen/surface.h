// A surface of the tests' own, with a margin that shows whatever is drawn out of bounds.
#pragma once

#include <random>
#include <vector>

#include "bytes.h"
#include "host/graph.h"

/// No colour has this pixel, since green's lowest bit is set.
constexpr host_pixel UNTOUCHED = 0x0020;

class test_surface {
public:
    static constexpr int MARGIN = 6;

    test_surface(int width, int height) : pixels((width + 2 * MARGIN) * (height + 2 * MARGIN), UNTOUCHED) {
        window_width = width + 2 * MARGIN;
        screen_top = &pixels[MARGIN * window_width + MARGIN];
    }

    std::vector<host_pixel> pixels;
};

inline void randomize(byte_span bytes, std::mt19937& random) {
    for (uint8_t& byte : bytes) byte = random();
}

inline palette_rgb random_palette(std::mt19937& random) {
    palette_rgb palette{};
    for (rgb_color& color : palette) {
        for (uint8_t* level : {&color.red, &color.green, &color.blue}) *level = random();
    }
    return palette;
}
