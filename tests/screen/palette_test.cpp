/*
 * Checks which colour a palette slot gets from the graphics mode, the misc register and the
 * monitor setting, against colours written out by hand.
 */
#include "screen/palette.h"

#include <gtest/gtest.h>

#include "machine/main_io.h"

TEST(Palette, SlotsFollowTheModeAndTheMonitor) {
    vram_bg_palette = {.blue = 1, .red = 2, .green = 3};
    vram_palette[0] = {.blue = 0, .red = 5, .green = 6};
    vram_palette[3] = {.blue = 4, .red = 7, .green = 0};
    const struct {
        uint8_t graphics;
        uint8_t misc;
        int analog;
        int slot;
        // Levels 0 to 7 are scaled to 255 and rounded: red 5 gives 182. With crt_analog at 0,
        // levels 5 and 6 both give 255.
        rgb_color color;
    } cases[] = {
        {GRPH_COLOR, 0, 1, 0, {182, 219, 0}}, {GRPH_COLOR, 0, 1, 3, {255, 0, 146}},
        {GRPH_COLOR, 0, 0, 0, {255, 255, 0}}, {GRPH_COLOR, MISC_ANALOG, 1, 11, {255, 0, 255}},
        {0, 0, 1, 0, {73, 109, 36}},          {0, 0, 1, 3, {0, 0, 0}},
        {0, 0, 1, 13, {0, 255, 255}},         {0, MISC_ANALOG, 1, 11, {255, 0, 146}},
    };
    for (const auto& row : cases) {
        grph_ctrl = row.graphics;
        misc_ctrl = row.misc;
        crt_analog = row.analog;
        EXPECT_EQ(screen_build_palette()[row.slot], row.color) << "case " << &row - cases;
    }
}
