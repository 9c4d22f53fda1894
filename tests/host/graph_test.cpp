/*
 * Checks the SDL display layer under SDL's dummy video driver, so that no real screen is needed.
 * The tests write global settings such as the wished size, full screen or the status line, apply
 * them with graph_init, graph_resize or graph_change_status, and then look at SDL's state or at
 * pixels. shown_by joins the two surfaces: it marks the offscreen one, runs an update and measures
 * what arrived on the display. Settings must be written before the call that applies them, and a
 * display must be open before its surface is examined.
 */
#include "host/graph.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "emu.h"
#include "host/event.h"

namespace {

using box = std::array<int, 4>;  ///< left, top, right, bottom

class Graph : public testing::Test {
protected:
    Graph() {
        // SDL reads this variable when its video part starts, so it has to be set before a test
        // calls into graph. The 1 replaces a value that the environment may already hold.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        use_joy = 0;
    }
    ~Graph() override {
        // Runs also after tests in which graph_init failed or was not called, so both calls must
        // cope with a display that was not opened.
        graph_term();
        graph_sdl_quit();
    }

    static std::pair<int, int> display_size() { return {SDL_GetVideoSurface()->w, SDL_GetVideoSurface()->h}; }

    /// The bounds of what `update` brings from the offscreen surface to the display.
    template <class Update>
    static box shown_by(Update update) {
        SDL_Surface* const display = SDL_GetVideoSurface();
        SDL_FillRect(display, nullptr, 0);
        // 0xFFDF differs from the 0 of the cleared display, so a nonzero pixel there must have
        // been copied by `update`. The fill covers margins and status area too, which lets the
        // bounds reveal a copy that reaches too far.
        std::fill_n(surface_top, window_width * (window_height + STATUS_AREA_HEIGHT), 0xFFDF);
        update();

        // Starts as an inverted box, so the first pixel found sets the edges. Right and bottom are
        // exclusive. If nothing was copied the right edge stays 0, and the result is the empty
        // box.
        box bounds{display->w, display->h, 0, 0};
        for (int y = 0; y < display->h; ++y) {
            // The pitch counts bytes and may exceed the visible width; halving it gives the step
            // in 16-bit pixels.
            const auto* row = static_cast<const host_pixel*>(display->pixels) + y * display->pitch / 2;
            for (int x = 0; x < display->w; ++x) {
                if (!row[x]) continue;
                bounds = {std::min(bounds[0], x), std::min(bounds[1], y), std::max(bounds[2], x + 1), y + 1};
            }
        }
        return bounds[2] ? bounds : box{};
    }
};

// No graph_init comes first, so the name has to be found without a display opened by the test.
TEST_F(Graph, TheKeyTablesLearnTheDriverAlsoWhenSdlDidNotStartAtFirst) {
    EXPECT_EQ(graph_driver_name(), "dummy");
}

TEST_F(Graph, WishedSizeBecomesMarginsThatEverySizeKeeps) {
    window_width = 696;
    window_height = 410;
    ASSERT_TRUE(graph_init());
    // The wish leaves 56 columns beside 640 and 10 lines beside 400. The margins become 24 columns
    // and 4 lines on each side, giving 640 + 48 = 688 and 400 + 8 = 408, plus 20 lines of status.
    EXPECT_EQ(display_size(), std::pair(688, 428));
    EXPECT_EQ(screen_top - surface_top, 4 * 688 + 24);
    // The outer panes get a fifth of 688, rounded down to 137, and the middle one takes the
    // remaining 414. The third pane therefore starts at column 137 + 414 = 551.
    EXPECT_EQ(status_pane_width, (std::array{137, 414, 137}));
    EXPECT_EQ(status_pane_top[2] - surface_top, (408 + 3) * 688 + 551);
    EXPECT_FALSE(graph_resize());

    screen_size = SCREEN_SIZE_HALF;
    EXPECT_TRUE(graph_resize());
    EXPECT_EQ(display_size(), std::pair(368, 228));
    // Margins are not scaled, but the picture is: at half size x runs from 24 + 8/2 = 28 to 24 +
    // 24/2 = 36. At double size below it runs from 24 + 16 = 40 to 24 + 48 = 72.
    EXPECT_EQ(shown_by([] { graph_update_rects(8, 2, 24, 10, false, false, false); }), (box{28, 5, 36, 9}));

    screen_size = SCREEN_SIZE_DOUBLE;
    EXPECT_TRUE(graph_resize());
    EXPECT_EQ(shown_by([] { graph_update_rects(8, 2, 24, 10, false, false, false); }), (box{40, 8, 72, 24}));
}

TEST_F(Graph, WindowBeyondSdlsCoordinatesIsRefused) {
    // SDL keeps rectangles in 16-bit fields, where 65536 would wrap to 0 and 40000 does not fit a
    // signed coordinate. The other dimension is 0, so one value alone causes the refusal.
    for (const auto& [width, height] : {std::pair{65536, 0}, {16384, 0}, {0, 40000}}) {
        window_width = width;
        window_height = height;
        EXPECT_FALSE(graph_init()) << width << "x" << height;
    }
}

TEST_F(Graph, StatusAreaComesAndGoesInAWindowButStaysInFullScreen) {
    const auto middle_pane = [] { graph_update_rects(-1, -1, -1, -1, false, true, false); };
    ASSERT_TRUE(graph_init());
    EXPECT_EQ(shown_by(middle_pane), (box{128, 400, 512, 420}));
    EXPECT_EQ(graph_change_status(), GRAPH_STATUS_SAME);

    show_status = 0;
    // In a window the status area is part of the window's height, so hiding it means opening a
    // display of 400 instead of 420 lines.
    EXPECT_EQ(graph_change_status(), GRAPH_STATUS_REOPENED);
    EXPECT_EQ(shown_by(middle_pane), box{});
    EXPECT_EQ(shown_by(graph_update_all), (box{0, 0, 640, 400}));

    use_fullscreen = 1;
    EXPECT_TRUE(graph_resize());
    // The 400 lines are centred in 480, (480 - 400) / 2 = 40, and the status takes the last 20
    // lines even while show_status is 0. That is why the later change is merely recorded.
    EXPECT_EQ(screen_offset_y, 40);
    EXPECT_EQ(shown_by(middle_pane), (box{128, 460, 512, 480}));
    show_status = 1;
    EXPECT_EQ(graph_change_status(), GRAPH_STATUS_RECORDED);
    EXPECT_EQ(shown_by(graph_update_all), (box{0, 0, 640, 480}));
}

TEST_F(Graph, OpeningTheDisplayAgainKeepsTheCaptionOfTheMode) {
    const auto caption = [] {
        char* title = nullptr;
        SDL_WM_GetCaption(&title, nullptr);
        // SDL hands out a pointer to its own text, so the caption is copied before the display is
        // opened again. A null title must not reach the string constructor.
        return std::string(title ? title : "");
    };
    ASSERT_TRUE(graph_init());
    EXPECT_EQ(caption(), "VELMORA ver 0.6.3");
    for (const char* mode_caption : {"VELMORA (MONITOR)", "VELMORA (PAUSE)", "VELMORA ver 0.6.3"}) {
        graph_set_caption(mode_caption);
        screen_size = screen_size == SCREEN_SIZE_FULL ? SCREEN_SIZE_HALF : SCREEN_SIZE_FULL;
        ASSERT_TRUE(graph_resize());
        EXPECT_EQ(caption(), mode_caption) << "after a resize";
        use_fullscreen = !use_fullscreen;
        ASSERT_TRUE(graph_resize());
        EXPECT_EQ(caption(), mode_caption)
            << "after switching to " << (use_fullscreen ? "full screen" : "a window");
    }
}

TEST_F(Graph, ColoursHaveFiveBitsEachAndMixAtHalfSize) {
    screen_size = SCREEN_SIZE_HALF;
    status_fg = 0x0810F8;
    ASSERT_TRUE(graph_init());
    // The setting 0x0810F8 gives red 1, green 2 and blue 31 after dropping three bits each: 0x0800
    // + 0x0080 + 0x001F = 0x089F. Green starts at bit 6, so bit 5 stays 0 and white is 0xFFDF, not
    // 0xFFFF.
    EXPECT_EQ(status_pixel, (std::array<host_pixel, 6>{0xD69A, 0x089F, 0x0000, 0xFFDF, 0xF800, 0x07C0}));

    graph_set_palette({{{0, 0, 0}, {255, 255, 255}}});
    EXPECT_EQ(color_pixel[1], 0xFFDF);
    EXPECT_EQ(color_mix_pixel[1][1], 0xFFDF);
    // Black and white mix channel by channel: 31 / 2 = 15 in each gives 0x7800 + 0x03C0 + 0x000F =
    // 0x7BCF, in either order.
    EXPECT_EQ(color_mix_pixel[0][1], 0x7BCF);
    EXPECT_EQ(color_mix_pixel[1][0], 0x7BCF);
}

TEST_F(Graph, PointerAndKeyboardFollowTheModeAlsoAfterFullScreen) {
    // The MODE_EXEC rows come first because nothing in the loop asks for that mode again. While
    // running, full screen captures the mouse even without `grab`; in the other mode `grab` and
    // `hide` have no effect in a window.
    const struct {
        emu_mode mode;
        int fullscreen, grab, hide, own_pointer;
        bool shown, relative;
    } cases[] = {
        {MODE_EXEC, 0, 0, 0, 1, true, false}, {MODE_EXEC, 0, 0, 1, 1, false, false},
        {MODE_EXEC, 0, 1, 0, 1, false, true}, {MODE_EXEC, 1, 0, 0, 0, false, true},
        {MODE_QUIT, 1, 0, 0, 1, false, true}, {MODE_QUIT, 1, 0, 0, 0, true, false},
        {MODE_QUIT, 0, 1, 1, 1, true, false},
    };
    ASSERT_TRUE(graph_init());
    for (const auto& row : cases) {
        SCOPED_TRACE(&row - cases);
        // MODE_QUIT stands for the modes of the user: it is the one that can be entered without running.
        if (row.mode == MODE_QUIT) {
            emu_request_mode(MODE_QUIT);
            emu_run_mode();
        }
        grab_mouse = row.grab;
        hide_mouse = row.hide;
        menucursor = row.own_pointer;
        // Runs while use_fullscreen still holds the previous row's value, so the graph_resize
        // below has to leave the pointer right for the new one.
        event_switch_mode();
        use_fullscreen = row.fullscreen;
        graph_resize();

        int delay = 0;
        int interval = 0;
        SDL_GetKeyRepeat(&delay, &interval);
        EXPECT_EQ(delay, row.mode == MODE_EXEC ? 0 : 500);
        // An argument of -1 asks for the current state without changing it; the same goes for
        // SDL_QUERY below.
        EXPECT_EQ(SDL_EnableUNICODE(-1), row.mode != MODE_EXEC);
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), row.shown);
        EXPECT_EQ(mouse_relative, row.relative);
    }
}

}  // namespace
