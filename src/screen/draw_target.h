// Where the screen is drawn: the host's surface at its three sizes, and the snapshot image.
//
// The drawers compose the eight dots of a VRAM column at once, as a vector of a target's colours. The target
// says what a colour is, and turns the dots into its pixels: WIDTH of them, on LINES lines for each line of
// the 200-line picture.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "host/graph.h"
#include "machine/main_io.h"
#include "screen/snapshot.h"
#include "screen/text_cells.h"

using dot_vector [[gnu::vector_size(16)]] = uint16_t;

inline dot_vector dots_all(uint16_t color) { return dot_vector{} + color; }

/// The dots of `set` where `bits` has a one, and those of `clear` elsewhere. Bit 7 is the leftmost dot.
[[gnu::always_inline]] inline dot_vector dots_select(uint8_t bits, dot_vector set, dot_vector clear) {
    alignas(dot_vector) static constexpr auto MASKS = [] {
        std::array<std::array<uint16_t, 8>, 256> masks{};
        for (int byte = 0; byte < 256; ++byte) {
            for (int dot = 0; dot < 8; ++dot) masks[byte][dot] = byte & (0x80 >> dot) ? 0xFFFF : 0;
        }
        return masks;
    }();
    return clear ^ ((set ^ clear) & std::bit_cast<dot_vector>(MASKS[bits]));
}

struct surface_target {
    using pixel = host_pixel;

    static pixel* top() { return screen_top; }
    static ptrdiff_t pitch() { return window_width; }
    static const text_page& cells() { return screen_text_buf[screen_text_page]; }
    static uint16_t color(int slot) { return color_pixel[slot]; }
    static uint16_t black() { return black_pixel; }

    /// The dots that a line of a glyph takes from the graphics.
    static uint8_t cover(uint8_t pattern) { return pattern; }
};

struct full_target : surface_target {
    static constexpr int WIDTH = 8;
    static constexpr int LINES = 2;

    static void put(pixel* out, dot_vector dots) { std::memcpy(out, &dots, sizeof dots); }
};

struct double_target : surface_target {
    static constexpr int WIDTH = 16;
    static constexpr int LINES = 4;

    static void put(pixel* out, dot_vector dots) {
        full_target::put(out, __builtin_shufflevector(dots, dots, 0, 0, 1, 1, 2, 2, 3, 3));
        full_target::put(out + 8, __builtin_shufflevector(dots, dots, 4, 4, 5, 5, 6, 6, 7, 7));
    }
};

/// Shows the left dot of each pair. Text in either dot takes the pair, so that thin strokes survive.
struct half_target : surface_target {
    static constexpr int WIDTH = 4;
    static constexpr int LINES = 1;

    static uint8_t cover(uint8_t pattern) { return pattern | pattern << 1; }

    static void put(pixel* out, dot_vector dots) {
        for (int x = 0; x < WIDTH; ++x) out[x] = dots[2 * x];
    }
};

/// Mixes each pair of dots. Its colours are palette slots.
struct half_interp_target : surface_target {
    static constexpr int WIDTH = 4;
    static constexpr int LINES = 1;

    static uint16_t color(int slot) { return slot; }

    /// A slot that no palette port can change in the present mode.
    static uint16_t black() { return grph_ctrl & GRPH_COLOR ? 8 : 7; }

    static void put(pixel* out, dot_vector dots) {
        for (int x = 0; x < WIDTH; ++x) out[x] = color_mix_pixel[dots[2 * x]][dots[2 * x + 1]];
    }
};

struct snapshot_target {
    using pixel = uint8_t;

    static constexpr int WIDTH = 8;
    static constexpr int LINES = 2;

    static pixel* top() { return snapshot_image.data(); }
    static ptrdiff_t pitch() { return SNAPSHOT_WIDTH; }
    static const text_page& cells() { return screen_shown_text(); }
    static uint16_t color(int slot) { return slot; }
    static uint16_t black() { return SNAPSHOT_BLACK; }
    static uint8_t cover(uint8_t pattern) { return pattern; }

    static void put(pixel* out, dot_vector dots) {
        for (int x = 0; x < WIDTH; ++x) out[x] = dots[x];
    }
};
