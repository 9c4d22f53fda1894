/*
 * Fills the colour slots from the machine's palette latches, starting from the fixed digital
 * colours and replacing the slots that the present mode lets the latches set.
 */
#include "screen/palette.h"

#include "machine/main_io.h"

namespace {

constexpr int LAYER_SLOTS = 8;  ///< of the graphics, and again of the text

constexpr rgb_color digital_color(int number) {
    const auto gun = [number](int bit) -> uint8_t { return number & bit ? 255 : 0; };
    return {.red = gun(2), .green = gun(4), .blue = gun(1)};
}

uint8_t intensity(uint8_t level) {
    // Spreads 0-7 over 0-255: 7 * 73 = 511 is halved to 255, and 3 gives 109. A level above 7
    // would overflow the byte.
    if (crt_analog) return level * 73 >> 1;
    return level ? 255 : 0;
}

rgb_color monitor_color(const palette_entry& entry) {
    return {.red = intensity(entry.red), .green = intensity(entry.green), .blue = intensity(entry.blue)};
}

}  // namespace

palette_rgb screen_build_palette() {
    palette_rgb palette = screen_digital_palette();
    if (grph_ctrl & GRPH_COLOR) {
        for (int i = 0; i < LAYER_SLOTS; ++i) palette[i] = monitor_color(vram_palette[i]);
        return palette;
    }
    for (int i = 0; i < LAYER_SLOTS; ++i) {
        // Slots 1-7 have to stay black here, since half_interp_target uses slot 7 as its black in
        // this mode.
        palette[i] = i == 0 ? monitor_color(vram_bg_palette) : rgb_color{};
        if (misc_ctrl & MISC_ANALOG) palette[LAYER_SLOTS + i] = monitor_color(vram_palette[i]);
    }
    return palette;
}

palette_rgb screen_digital_palette() {
    palette_rgb palette{};
    for (int i = 0; i < PALETTE_COLORS; ++i) palette[i] = digital_color(i);
    return palette;
}
