/*
 * Checks how characters and attributes in main memory become text cells. The fixture lays out 25
 * rows of 80 characters, each followed by four attribute pairs, and points the CRTC and DMA
 * settings at them. Tests change some bytes or registers, call build, and look at the resulting
 * page. A cell holds the character in its high byte and the attribute in its low byte, with the
 * colour in the top three bits.
 */
#include "screen/text_cells.h"

#include <gtest/gtest.h>

#include <map>

#include "machine/crtc.h"
#include "machine/main_io.h"
#include "machine/memory.h"
#include "screen/screen.h"

namespace {

/// The attribute from each column on where it changes.
using attribute_runs = std::map<int, int>;

class TextCells : public testing::Test {
protected:
    // The first row straddles the end of the memory.
    static constexpr int START = 0xFFAE;

    TextCells() {
        dmac_address[2] = START;
        crtc_rows = crtc_display_rows = 25;
        crtc_attr_pairs = 4;
        crtc_row_bytes = 88;
        // At 1, blinking characters and the cursor are both visible.
        blink_counter = 1;
        for (int row = 0; row < 25; ++row) {
            for (int column = 0; column < 80; ++column) at(row, column) = 'A' + row;
            set_pairs(row, {});
        }
    }

    // The mask wraps addresses at 64 KB. Row 0 reaches the end at offset 82, so its first
    // attribute pair lies at the top of memory and the other three at the bottom.
    static uint8_t& at(int row, int offset) { return main_ram[(START + row * 88 + offset) & 0xFFFF]; }

    static void set_pairs(int row, byte_vector pairs) {
        // Unused pairs are filled with FFh, which leaves the current attribute as it is.
        pairs.resize(8, 0xFF);
        for (int i = 0; i < 8; ++i) at(row, 80 + i) = pairs[i];
    }

    static const text_page& build() {
        screen_build_text_cells();
        return screen_text_buf[screen_text_page];
    }

    static attribute_runs runs(const text_row& row) {
        attribute_runs result;
        for (int x = 0; x < 80; ++x) {
            if (x == 0 || (row[x] & 0xFF) != (row[x - 1] & 0xFF)) result[x] = row[x] & 0xFF;
        }
        return result;
    }
};

// A pair is a column and an attribute; with colour on, bit 3 marks a colour instead of a
// decoration. Columns are normally where an attribute starts, but in the end positions case they
// are where it stops: 28h rules columns 0 to 9, 48h columns 10 to 19, and 68h the rest.
TEST_F(TextCells, AttributePairsRuleTheirColumnsAndCarryOn) {
    const struct {
        const char* what;
        bool color;
        byte_vector pairs;
        attribute_runs expected;
    } cases[] = {
        {"colour, then decoration", true, {0, 0x48, 10, 0x04}, {{0, 0x40}, {10, 0x41}}},
        {"colour keeps the decoration", true, {0, 0x30, 10, 0x38}, {{0, 0xEC}, {10, 0x3C}}},
        {"mono", false, {0, 0x20, 5, 0x94, 9, 0x00}, {{0, 0xE8}, {5, 0xF5}, {9, 0xE0}}},
        {"80h in the first pair", true, {0x80, 0x28, 0, 0x48}, {{0, 0x20}}},
        {"the earlier pair wins", true, {7, 0x28, 7, 0x48, 81, 0x68}, {{0, 0xE0}, {7, 0x20}}},
        {"end positions",
         true,
         {10, 0x28, 20, 0x48, 0, 0x68, 0x80, 0x88},
         {{0, 0x20}, {10, 0x40}, {20, 0x60}}},
        {"an end at 80", true, {10, 0x28, 80, 0x48, 0x80, 0x68}, {{0, 0x20}, {10, 0x40}}},
        {"a pending zero", false, {10, 0x04, 0, 0x00}, {{0, 0xE1}, {10, 0xE0}}},
    };
    for (const auto& [what, color, pairs, expected] : cases) {
        crtc_attr_color = color;
        set_pairs(0, pairs);
        const text_page& page = build();
        EXPECT_EQ(runs(page[0]), expected) << what;
        // Row 1 has no pairs of its own, so it carries on with the last attribute of row 0.
        EXPECT_EQ(page[1][0], 'B' << 8 | expected.rbegin()->second) << what;
    }
}

TEST_F(TextCells, HiddenCellsLoseOnlyTheirGlyph) {
    set_pairs(0, {0, 0xA5, 1, 0xA2});
    for (blink_counter = 0; blink_counter < 8; ++blink_counter) {
        EXPECT_EQ(build()[0][0], 0x00E9);
        // A blinking character is hidden for one count in four. Its code and bit 10h go, while the
        // underline bit 08h stays.
        EXPECT_EQ(build()[0][1], blink_counter % 4 == 0 ? 0x00E8 : 0x41F8) << blink_counter;
    }
}

TEST_F(TextCells, PairedRowsTakeTheAttributeFromEverySecondCharacter) {
    crtc_attr_bit7 = crtc_attr_color = 1;
    at(0, 1) = 0xAC;
    EXPECT_EQ(build()[0][0], 0x41F9);
    // Column 1 supplies the attribute for both cells and is still shown as a character itself. Bit
    // 3 of ACh does not make it a colour here, although colour is on.
    EXPECT_EQ(build()[0][1], 0xACF9);
}

TEST_F(TextCells, SkippedAndMissingRowsAreBlank) {
    set_pairs(0, {0, 0x04});
    crtc_rows = 24;
    EXPECT_EQ(build()[23][0], 'X' << 8 | 0xE1);
    EXPECT_EQ(build()[24][0], 0xE1);
    crtc_rows = 25;
    crtc_skip_line = 1;
    EXPECT_EQ(build()[23][79], 0xE1);
    // With line skipping, only every second row shows text, so row 24 holds memory row 12, an 'M'.
    EXPECT_EQ(build()[24][79], 'M' << 8 | 0xE1);
}

TEST_F(TextCells, CursorAndReverseNeedTheTextLayer) {
    crtc_attr_color = crtc_reverse = crtc_cursor_blink = 1;
    set_pairs(0, {0, 0x48});
    crtc_cursor_x = 3;
    crtc_cursor_y = 2;
    crtc_cursor_style = CRTC_CURSOR_UNDERLINE;
    const struct {
        int display;
        // The cursor adds the underline bit 08h at count 1 but not at 2, and screen reverse adds
        // bit 01h only with GRPH_COLOR set.
        uint8_t graphics;
        int blink;
        text_cell cell;
    } cases[] = {
        {TEXT_ENABLE, 0, 1, 0x4348},           {TEXT_ENABLE, 0, 2, 0x4340},
        {TEXT_ENABLE, GRPH_COLOR, 1, 0x4349},  {TEXT_ATTR_ONLY, GRPH_COLOR, 1, 0x0040},
        {TEXT_DISABLE, GRPH_COLOR, 1, 0x00E0},
    };
    for (const auto& [display, graphics, blink, cell] : cases) {
        text_display = display;
        grph_ctrl = graphics;
        blink_counter = blink;
        EXPECT_EQ(build()[2][3], cell);
    }
}

}  // namespace
