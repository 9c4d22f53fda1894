/*
 * Runs the emulator's screen refresh and reads the result back from the SDL surface. Most tests go
 * through the fixture: start brings up a graphics-only screen, write_vram sets eight dots and
 * marks them dirty, a refresh or forced redraw follows, and displayed picks out single pixels. The
 * last two tests need no display and cover the blink period and the saved state. Machine registers
 * and screen settings are globals, so each test sets those it depends on.
 */
#include "screen/screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>

#include "host/graph.h"
#include "host/wait.h"
#include "machine/crtc.h"
#include "machine/main_io.h"
#include "machine/memory.h"
#include "screen/draw.h"
#include "screen/palette.h"
#include "state.h"
#include "support/emulator.h"

namespace {

constexpr host_pixel BLUE = 0x001F;

host_pixel displayed(int x, int y) {
    const SDL_Surface* display = SDL_GetVideoSurface();
    // The pitch is in bytes and a pixel takes two, hence the division.
    return static_cast<const host_pixel*>(display->pixels)[y * display->pitch / 2 + x];
}

void write_vram(int address, int plane) {
    // The planes are interleaved, four bytes to an address, and 0xFF sets all eight dots of one
    // plane.
    main_vram[address * 4 + plane] = 0xFF;
    screen_dirty_map[address] = 1;
}

class Screen : public testing::Test {
protected:
    void start(const std::vector<std::string>& arguments, uint8_t graphics = 0x19) {
        emulator.start(arguments);
        grph_ctrl = graphics;
        text_display = TEXT_DISABLE;
        // A dot set in plane B alone has colour 1, which is therefore BLUE on the display.
        vram_palette[1] = {.blue = 7};
        screen_force_redraw();
        screen_reset_frame_count();
    }

    test_emulator emulator;
};

TEST_F(Screen, OnlyDueFramesReachTheDisplay) {
    start({"-frameskip", "3"});
    std::string seen;
    for (int frame = 0; frame < 7; ++frame) {
        write_vram(199 * 80 + frame, VRAM_PLANE_B);
        screen_vsync_refresh();
        seen += displayed(frame * 8 + 7, 399) == BLUE ? '#' : '.';
    }
    EXPECT_EQ(seen, "#..#..#");
    // Frame 1 was not due, so its byte at x = 8 must have come along with frame 3.
    EXPECT_EQ(displayed(8, 398), BLUE);
}

TEST_F(Screen, ALateFrameIsDroppedButBlinksAndIsCaughtUp) {
    start({"-frameskip", "1"});
    crtc_blink_cycle = 1;
    screen_set_blink_period();
    write_vram(0, VRAM_PLANE_B);
    draw_skip_next = true;
    no_wait = 0;
    screen_vsync_refresh();
    EXPECT_TRUE(draw_skipped);
    EXPECT_EQ(blink_counter, 1);
    EXPECT_EQ(displayed(0, 0), black_pixel);

    no_wait = 1;
    // The counter has to wrap to 0 here instead of overflowing.
    blink_counter = INT_MAX;
    screen_vsync_refresh();
    EXPECT_EQ(displayed(0, 0), BLUE);
    EXPECT_EQ(blink_counter, 0);
}

TEST_F(Screen, AWriteReachesTheLowerHalfOfA400LinePicture) {
    start({"-frameskip", "1"}, 0x08);
    write_vram(3 * 80, VRAM_PLANE_R);
    screen_vsync_refresh();
    EXPECT_EQ(displayed(0, 203), 0xFFDF);
    EXPECT_EQ(displayed(0, 3), black_pixel);
}

TEST_F(Screen, A400LinePictureLeavesNothingInTheSkippedLines) {
    start({"-skipline"}, 0x08);
    write_vram(80, VRAM_PLANE_B);
    screen_force_redraw();
    ASSERT_EQ(displayed(0, 1), 0xFFDF);

    grph_ctrl = 0x19;
    screen_force_redraw();
    EXPECT_EQ(displayed(0, 1), black_pixel);
    EXPECT_EQ(displayed(0, 2), BLUE);
}

TEST_F(Screen, MixedColoursFollowThePaletteUntilOtherDrawersAreChosen) {
    start({"-half"});
    write_vram(0, VRAM_PLANE_B);

    // As after a loaded state, when the window opens again for the status line.
    use_interp = 0;
    graph_check_interp();
    vram_palette[1] = {.red = 7};
    screen_force_redraw();
    // All dots of the byte have colour 1, so mixing two of them still gives that colour. It must
    // be the new red; a mix kept from the old palette would be blue.
    EXPECT_EQ(displayed(0, 0), 0xF800);
}

TEST_F(Screen, SetUpChoosesTheSizeAndTheLineStyle) {
    start({});
    write_vram(0, VRAM_PLANE_B);
    const struct {
        int size;
        int style;
        std::string lines;
    } cases[] = {
        {SCREEN_SIZE_FULL, SCREEN_FILLLINE, "##..."},    {SCREEN_SIZE_FULL, SCREEN_SKIPLINE, "#...."},
        {SCREEN_SIZE_DOUBLE, SCREEN_FILLLINE, "####."},  {SCREEN_SIZE_DOUBLE, SCREEN_SKIPLINE, "#...."},
        {SCREEN_SIZE_DOUBLE, SCREEN_INTERLACE, "##..."}, {SCREEN_SIZE_HALF, SCREEN_INTERLACE, "#...."},
    };
    for (const auto& [size, style, lines] : cases) {
        screen_size = size;
        interlace_mode = style;
        graph_resize();
        screen_setup_draw_tables();
        screen_force_redraw();
        std::string seen;
        // One VRAM row covers one line at half size, two at full and four at double size. The
        // column is the last pixel of the byte: 3, 7 or 15.
        for (int y = 0; y < 5; ++y) seen += displayed((4 << size) - 1, y) == BLUE ? '#' : '.';
        EXPECT_EQ(seen, lines) << "size " << size << ", style " << style;
    }
}

TEST(ScreenBlink, PeriodIsTheCycleInDueFramesRounded) {
    // Halves round up, as 24 / 16 = 1.5 gives 2, and the period never drops below 1, even for 8 /
    // 65536.
    const int cases[][3] = {{24, 4, 6}, {8, 3, 3}, {8, 16, 1}, {8, 65536, 1}, {32, 10, 3}, {24, 16, 2}};
    for (const auto& [cycle, frameskip, period] : cases) {
        crtc_blink_cycle = cycle;
        frameskip_rate = frameskip;
        EXPECT_EQ(screen_set_blink_period(), period) << cycle << " / " << frameskip;
    }
}

TEST(ScreenState, HasItsLayoutAndRefusesAZeroFrameskip) {
    const temp_dir dir;
    const std::string path = dir / "state";
    vram_bg_palette = {.blue = 1, .red = 2, .green = 3};
    vram_palette[7].green = 4;
    sys_ctrl = 5;
    grph_ctrl = 6;
    grph_pile = 7;
    frameskip_rate = 8;
    crt_analog = 0;
    interlace_mode = SCREEN_SKIPLINE;
    ASSERT_TRUE(statesave_to(path, statesave_scrn));

    byte_vector block(50);
    ASSERT_TRUE(stateload_from(path, [&] { return stateload_block("SCRN", block) == STATE_OK; }));
    EXPECT_EQ(read_le32(block, 0), 0x030201U);
    // Three background bytes and seven palette entries of three bytes come first, so the green
    // level of entry 7 is at 3 + 21 + 2 = 26.
    EXPECT_EQ(byte_vector(block.begin() + 26, block.end()),
              (byte_vector{4, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 255, 255, 255, 255, 1, 0, 0, 0}));

    interlace_mode = SCREEN_FILLLINE;
    EXPECT_TRUE(stateload_from(path, stateload_scrn));
    EXPECT_EQ(interlace_mode, SCREEN_SKIPLINE);

    // Byte 30 is the low byte of the frameskip rate; clearing it turns the saved 8 into 0.
    block[30] = 0;
    ASSERT_TRUE(statesave_to(path, [&] { return statesave_block("SCRN", block) == STATE_OK; }));
    EXPECT_FALSE(stateload_from(path, stateload_scrn));
}

}  // namespace
