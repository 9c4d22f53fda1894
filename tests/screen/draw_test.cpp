/*
 * Compares the drawing routines with a slow model of the screen. make_screen sets up random video
 * memory, font, text and palette for one slot of a draw table, and reference works out from the
 * same globals what a pixel must be. In the surface groups, odd slots draw the whole screen, while
 * even ones redraw what changed and return the touched rectangle in units of 80 columns by 200
 * lines. The last two tests check cases worked out by hand and the choice of the slot.
 */
#include "screen/draw.h"

#include <gtest/gtest.h>

#include "machine/crtc.h"
#include "machine/main_io.h"
#include "machine/memory.h"
#include "screen/screen.h"
#include "screen/snapshot.h"
#include "screen/text_cells.h"
#include "surface.h"

namespace {

// Slots 0 to 7 are graphics colours and 8 to 15 text colours, so 16 is free for black.
constexpr int BLACK = 16;
constexpr int NOT_DRAWN = -1;

/// One for each text geometry, so that every plane is seen both shown and hidden.
constexpr uint8_t PILES[] = {0x00, 0x02, 0x04, 0x08};

struct group_case {
    const char* name;
    draw_group group;
    int width;
    int style;
};

const group_case SURFACE_GROUPS[] = {
    {"Full", DRAW_GROUP_FULL, 640, SCREEN_FILLLINE},
    {"FullSkipline", DRAW_GROUP_FULL_SKIPLINE, 640, SCREEN_SKIPLINE},
    {"FullInterlace", DRAW_GROUP_FULL_INTERLACE, 640, SCREEN_INTERLACE},
    {"Half", DRAW_GROUP_HALF, 320, SCREEN_FILLLINE},
    {"HalfInterp", DRAW_GROUP_HALF_INTERP, 320, SCREEN_FILLLINE},
    {"Double", DRAW_GROUP_DOUBLE, 1280, SCREEN_FILLLINE},
    {"DoubleSkipline", DRAW_GROUP_DOUBLE_SKIPLINE, 1280, SCREEN_SKIPLINE},
    {"DoubleInterlace", DRAW_GROUP_DOUBLE_INTERLACE, 1280, SCREEN_INTERLACE},
};

const group_case SNAPSHOT_GROUPS[] = {
    {"Fill", DRAW_GROUP_SNAPSHOT, 640, SCREEN_FILLLINE},
    {"Skipline", DRAW_GROUP_SNAPSHOT_SKIPLINE, 640, SCREEN_SKIPLINE},
    {"Interlace", DRAW_GROUP_SNAPSHOT_INTERLACE, 640, SCREEN_INTERLACE},
};

/// The screen worked out dot by dot, in the 640x400 frame.
struct reference {
    int mode;
    bool wide;
    int row_lines;
    const text_page& page;

    // y counts 400 lines but a text row is measured in 200, hence y / 2. Wide characters cover 16
    // dots and use the even cells: x = 104 reads cell 12 when wide, 13 otherwise.
    [[nodiscard]] int cell(int x, int y) const { return page[y / 2 / row_lines][wide ? x / 16 * 2 : x / 8]; }
    [[nodiscard]] int ink(int x, int y) const { return 8 + (cell(x, y) >> 5 & 7); }

    [[nodiscard]] bool is_text(int x, int y) const {
        const int bits = cell(x, y);
        const int line = y / 2 % row_lines;
        const int glyph = bits / 256 + (bits & 0x10 ? 256 : 0);
        bool set =
            (bits & 0xFF1E) && line < 8 && (current_font[glyph * 8 + line] & 0x80 >> (wide ? x / 2 : x) % 8);
        if ((bits & 0x04) && line == 0) set = true;
        if ((bits & 0x08) && line == row_lines - 1) set = true;
        return set != (bits & 1);
    }

    static int plane(int number, int x, int line) {
        return main_vram[(line * 80 + x / 8) * 4 + number] >> (7 - x % 8) & 1;
    }

    [[nodiscard]] int slot(int x, int y) const {
        if (is_text(x, y)) return ink(x, y);
        if (mode == DRAW_MODE_TEXT) return BLACK;
        if (mode == DRAW_MODE_MONO400) return plane(y / 200, x, y % 200) ? ink(x, y) : 0;
        const int color = plane(0, x, y / 2) + 2 * plane(1, x, y / 2) + 4 * plane(2, x, y / 2);
        if (mode == DRAW_MODE_COLOR) return color;
        // The bits of grph_pile hide planes: 0x04 >> 1 is 2, which takes out plane 1.
        return color & ~(grph_pile >> 1) ? ink(x, y) : 0;
    }

    /// Of a pixel at full or double size.
    [[nodiscard]] int styled_slot(int scale, int style, int x, int y) const {
        // One of 200 lines covers 2 * scale rows. Skipline draws the first of them; interlace
        // blackens the second half except for text. Neither applies to the 400-line mode, where
        // those rows hold lines of their own.
        const int line = y % (2 * scale);
        if (mode != DRAW_MODE_MONO400 && style == SCREEN_SKIPLINE && line > 0) return NOT_DRAWN;
        const bool gap = mode != DRAW_MODE_MONO400 && style == SCREEN_INTERLACE && line >= scale;
        return gap && !is_text(x / scale, y / scale) ? BLACK : slot(x / scale, y / scale);
    }

    static host_pixel pixel_of(int slot) {
        if (slot == NOT_DRAWN) return UNTOUCHED;
        return slot == BLACK ? black_pixel : color_pixel[slot];
    }

    [[nodiscard]] host_pixel pixel(const group_case& group, int x, int y) const {
        if (group.width > 320) return pixel_of(styled_slot(group.width / 640, group.style, x, y));
        // Two neighbouring dots become one pixel, and odd lines are left out. Interpolation mixes
        // the pair; without it the left dot is taken unless the right one is text, so that thin
        // strokes survive.
        const int left = slot(2 * x, 2 * y);
        const int right = slot(2 * x + 1, 2 * y);
        if (group.group == DRAW_GROUP_HALF_INTERP && (mode == DRAW_MODE_COLOR || mode == DRAW_MODE_TEXT)) {
            const int black = grph_ctrl & 0x10 ? 8 : 7;
            return color_mix_pixel[left == BLACK ? black : left][right == BLACK ? black : right];
        }
        return pixel_of(is_text(2 * x + 1, 2 * y) ? right : left);
    }
};

class Draw : public testing::TestWithParam<group_case> {
protected:
    /// A random screen in the mode and geometry of `slot`.
    reference make_screen(int slot, text_page& page) {
        // Slot 22, for example, is 16 + 4 + 2: mode 2, wide characters and ten lines to a row.
        const reference screen{slot / 8, (slot & 4) != 0, slot & 2 ? 10 : 8, page};
        crtc_char_height = screen.row_lines;
        grph_pile = PILES[slot / 2 % 4];
        grph_ctrl = slot & 2 ? GRPH_COLOR : 0;
        randomize(main_vram, random);
        randomize(font_rom, random);
        for (text_row& row : page) {
            for (text_cell& cell : row) cell = random_cell();
        }
        palette_rgb palette = random_palette(random);
        // The reference mixes with this entry wherever text mode shows black, so it has to be
        // black itself.
        if (screen.mode == DRAW_MODE_TEXT) palette[grph_ctrl ? 8 : 7] = {};
        half_interp_active = true;
        graph_set_palette(palette);
        return screen;
    }

    // One cell in four keeps just colour and reverse, so that cells without a glyph occur often
    // enough.
    text_cell random_cell() { return random() & (random() % 4 ? ~CELL_SECRET : CELL_COLOR | CELL_REVERSE); }

    static void next_frame() {
        // The new page starts as a copy of the shown text, so without further changes there is
        // nothing to draw.
        screen_text_page ^= 1;
        screen_text_buf[screen_text_page] = screen_shown_text();
        screen_dirty_map.fill(0);
    }

    void change_a_few_places() {
        for (int i = 0; i < 3; ++i) {
            screen_text_buf[screen_text_page][random() % 25][random() % 80] = random_cell();
            const int address = random() % 16000;
            randomize(byte_span(main_vram).subspan(address * 4, 3), random);
            screen_dirty_map[address] = screen_dirty_map[address + 16000] = 1;
        }
    }

    const group_case& group = GetParam();
    const draw_table& table = draw_group_table(group.group);
    const int height = group.width * 5 / 8;
    // The fixed seed makes a failure repeatable.
    std::mt19937 random{1};
};

using DrawSurface = Draw;
using DrawSnapshot = Draw;

TEST_P(DrawSurface, WholeDrawsAgreeWithTheReference) {
    for (int slot = 1; slot < 32; slot += 2) {
        const reference screen = make_screen(slot, screen_text_buf[screen_text_page]);
        const test_surface expected(group.width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < group.width; ++x) {
                screen_top[y * window_width + x] = screen.pixel(group, x, y);
            }
        }
        // screen_top belongs to the surface made last, so expected must be filled before this one
        // exists.
        const test_surface drawn(group.width, height);
        EXPECT_EQ(table[slot](), (draw_rect{0, 0, 80, 200}));
        EXPECT_TRUE(drawn.pixels == expected.pixels) << "slot " << slot;
    }
}

TEST_P(DrawSurface, ChangedDrawsKeepUpAndReportWhatTheyTouched) {
    for (int slot = 0; slot < 32; slot += 2) {
        make_screen(slot, screen_text_buf[screen_text_page]);
        const test_surface surface(group.width, height);
        table[slot + 1]();
        for (int frame = 0; frame < 6; ++frame) {
            next_frame();
            change_a_few_places();

            // What a display shows that is only sent the reported rectangle.
            std::vector<host_pixel> display = surface.pixels;
            const draw_rect rect = table[slot]();
            const int column = group.width / 80;
            for (int y = rect.y0 * height / 200; y < rect.y1 * height / 200; ++y) {
                const host_pixel* first = screen_top + y * window_width + rect.x0 * column;
                std::copy_n(first, (rect.x1 - rect.x0) * column, &display[first - surface.pixels.data()]);
            }
            // The display received only the reported part of the partial draw. If a whole draw now
            // gives a different picture, either the rectangle was too small or a pixel in it was
            // wrong.
            table[slot + 1]();
            ASSERT_TRUE(display == surface.pixels) << "slot " << slot << ", frame " << frame;
        }
        next_frame();
        EXPECT_TRUE(table[slot]().empty());
    }
}

TEST_P(DrawSnapshot, EverySlotAgreesWithTheReferenceOnThePageDrawnLast) {
    for (int slot = 0; slot < 32; ++slot) {
        // Snapshots read the other page, the one drawn last, so the random text goes there.
        const reference screen = make_screen(slot, screen_text_buf[screen_text_page ^ 1]);
        snapshot_image.fill(NOT_DRAWN);
        table[slot]();
        int wrong = 0;
        for (int i = 0; i < 640 * 400; ++i) {
            wrong += snapshot_image[i] != uint8_t(screen.styled_slot(1, group.style, i % 640, i / 640));
        }
        EXPECT_EQ(wrong, 0) << "slot " << slot;
    }
}

std::string group_name(const testing::TestParamInfo<group_case>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Groups, DrawSurface, testing::ValuesIn(SURFACE_GROUPS), group_name);
INSTANTIATE_TEST_SUITE_P(Groups, DrawSnapshot, testing::ValuesIn(SNAPSHOT_GROUPS), group_name);

TEST(DrawChanged, TouchesOnlyTheChangedLinesAndReportsTheirCell) {
    const struct {
        int slot;
        int changed_cell;
        int written_address;
        draw_rect rect;
        int pixels;
        draw_group group = DRAW_GROUP_FULL;
    } cases[] = {
        {0, 24 * 80 + 79, -1, {79, 192, 80, 200}, 8 * 16},
        {2, -1, 13 * 80 + 5, {5, 10, 6, 20}, 8 * 2},
        {4, 1, -1, {}, 0},
        {4, -1, 5, {4, 0, 6, 8}, 16 * 2},
        {24, -1, 200 * 80, {0, 96, 1, 104}, 8},
        {24, -1, 200 * 80, {0, 96, 1, 104}, 4, DRAW_GROUP_HALF},
        {24, -1, 201 * 80, {0, 96, 1, 104}, 0, DRAW_GROUP_HALF},
        {24, -1, 201 * 80, {0, 96, 1, 104}, 16 * 2, DRAW_GROUP_DOUBLE_SKIPLINE},
        {0, -1, 80, {0, 0, 1, 8}, 16, DRAW_GROUP_DOUBLE_SKIPLINE},
    };
    for (const auto& [slot, changed_cell, written_address, rect, pixels, group] : cases) {
        SCOPED_TRACE(testing::Message() << "group " << group << ", slot " << slot);
        const test_surface surface(1280, 800);
        screen_text_buf = {};
        screen_dirty_map.fill(0);
        if (changed_cell >= 0) screen_text_buf[0][changed_cell / 80][changed_cell % 80] = CELL_REVERSE;
        if (written_address >= 0) screen_dirty_map[written_address] = 1;
        EXPECT_EQ(draw_group_table(group)[slot](), rect);
        EXPECT_EQ(std::count(surface.pixels.begin(), surface.pixels.end(), 0), pixels);
    }
}

TEST(DrawIndex, FollowsTheModeLatches) {
    // The parts of a slot add up: 20 rows add 2, system 0 adds 4 and the mode counts 8 apiece, so
    // the last case is 3 * 8 + 4 + 2 = 30.
    const struct {
        uint8_t graphics;
        uint8_t system;
        int rows;
        int slot;
    } cases[] = {{0x31, 1, 25, 16}, {0x19, 1, 25, 0}, {0x18, 1, 20, 2}, {0x09, 0, 25, 12}, {0x08, 0, 20, 30}};
    for (const auto& [graphics, system, rows, slot] : cases) {
        grph_ctrl = graphics;
        sys_ctrl = system;
        crtc_display_rows = rows;
        EXPECT_EQ(draw_index(false), slot);
        EXPECT_EQ(draw_index(true), slot + 1);
    }
}

}  // namespace
