/*
 * Decodes the text in VRAM into a page of cells, and turns a single cell into its dots. The rows
 * are decoded from top to bottom with one running attribute, since a row may depend on where the
 * one before left off. Passes over the whole page then apply the display mode, the reversed
 * screen, the cursor and hidden characters, in that order. What they leave in a cell is what
 * screen_text_cell_pattern needs to pick a glyph and add lines and reversal.
 */
#include "screen/text_cells.h"

#include <bit>
#include <cstring>
#include <optional>
#include <span>
#include <utility>

#include "machine/crtc.h"
#include "machine/main_io.h"
#include "machine/memory.h"
#include "screen/screen.h"

namespace {

// An attribute value in text VRAM.
constexpr uint8_t ATTR_SECRET = 0x01;
constexpr uint8_t ATTR_BLINK = 0x02;
constexpr uint8_t ATTR_REVERSE = 0x04;
constexpr uint8_t ATTR_SETS_COLOR = 0x08;  ///< in the colour format: the high half is colour and semigraphic
constexpr uint8_t ATTR_UPPER_LINE = 0x10;
constexpr uint8_t ATTR_UNDERLINE = 0x20;
constexpr uint8_t ATTR_MONO_SEMIGRAPHIC = 0x80;

// Read as position 0, so after the first pair it places nothing by itself.
constexpr uint8_t POSITION_NONE = 0x80;

constexpr text_cell CELL_CHARACTER = 0xFF00;
constexpr text_cell CELL_DECORATION = CELL_REVERSE | CELL_SECRET | CELL_UPPER_LINE | CELL_UNDERLINE;
// All three colour bits, which is palette slot 15.
constexpr text_cell CELL_WHITE = CELL_COLOR;

constexpr int GLYPH_LINES = 8;

constexpr cell_pattern only_line(int line) {
    cell_pattern pattern{};
    pattern[line] = 0xFF;
    return pattern;
}

constexpr cell_pattern TOP_LINE = only_line(0);
constexpr cell_pattern BOTTOM_LINE[] = {only_line(7), only_line(9)};  ///< of 25 rows, and of 20

/// The attribute in force. It carries over from cell to cell and from row to row.
class attribute_state {
public:
    [[nodiscard]] text_cell cell(uint8_t character) const { return character << 8 | bits; }

    // The colour stays as it was, since this format cannot name one.
    void take_mono(uint8_t value) {
        bits = (bits & CELL_COLOR) | (value & ATTR_MONO_SEMIGRAPHIC ? CELL_SEMIGRAPHIC : 0);
        decorate(value);
    }

    void take(uint8_t value) {
        if (!crtc_attr_color) {
            take_mono(value);
        } else if (value & ATTR_SETS_COLOR) {
            // Colour and semigraphic have the same bits here as in a cell. 58h gives 50h:
            // semigraphic, with colour bits 40h, which is slot 10. The decorations stay.
            bits = (bits & CELL_DECORATION) | (value & (CELL_COLOR | CELL_SEMIGRAPHIC));
        } else {
            decorate(value);
        }
    }

private:
    void decorate(uint8_t value) {
        // Blinking text is hidden for one count in four, secret text for all of them.
        const uint8_t hiding = blink_counter % 4 == 0 ? ATTR_SECRET | ATTR_BLINK : ATTR_SECRET;
        // Every decoration is replaced at once, so a value of 0 ends them all.
        bits = (bits & ~CELL_DECORATION) | (value & ATTR_REVERSE ? CELL_REVERSE : 0) |
               (value & hiding ? CELL_SECRET : 0) | (value & ATTR_UPPER_LINE ? CELL_UPPER_LINE : 0) |
               (value & ATTR_UNDERLINE ? CELL_UNDERLINE : 0);
    }

    text_cell bits = CELL_WHITE;
};

/// The value that takes effect at each position; the last position is past the row's end.
using attribute_slots = std::array<std::optional<uint8_t>, TEXT_COLUMNS + 1>;

// The cast makes addresses wrap around at 64 KB.
uint8_t text_vram(int address) { return main_ram[static_cast<uint16_t>(address)]; }

/// In a row that names no value for column 0, a position is where its value ends, not where it begins.
void shift_values_left(attribute_slots& slots, uint8_t last_value) {
    // With A at 10, B at 20 and P as the last value, going from the right leaves P at 20, B at 10
    // and A at 0. Going from the left would move the values the wrong way.
    for (int position = TEXT_COLUMNS; position > 0; --position) {
        if (std::optional<uint8_t>& slot = slots[position]) std::swap(*slot, last_value);
    }
    slots[0] = last_value;
}

attribute_slots read_attribute_area(int address) {
    attribute_slots slots{};
    std::optional<uint8_t> pending;
    for (int pair = 0; pair < crtc_attr_pairs; ++pair) {
        const uint8_t named = text_vram(address + 2 * pair);
        const uint8_t value = text_vram(address + 2 * pair + 1);
        const int position = named == POSITION_NONE ? 0 : named;
        // Only the first pair can name column 0. From later pairs, the first value at position 0
        // is kept aside for the shift below.
        if (position == 0 && pair > 0) {
            if (!pending) pending = value;
        } else if (position <= TEXT_COLUMNS && !slots[position]) {
            slots[position] = value;
        }
    }
    // Without a pending value nothing moves, and column 0 goes on with the attribute of the row
    // before.
    if (!slots[0] && pending) shift_values_left(slots, *pending);
    return slots;
}

void decode_row(text_row& row, int address, attribute_state& attribute) {
    const attribute_slots slots = read_attribute_area(address + crtc_columns);
    for (int column = 0; column < TEXT_COLUMNS; ++column) {
        if (const std::optional<uint8_t>& value = slots[column]) attribute.take(*value);
        row[column] = attribute.cell(text_vram(address + column));
    }
}

/// There is no attribute area: every second character is also the attribute of itself and the one before.
void decode_paired_row(text_row& row, int address, attribute_state& attribute) {
    // Uses the monochrome format even if crtc_attr_color is set.
    for (int column = 0; column < TEXT_COLUMNS; column += 2) {
        const uint8_t second = text_vram(address + column + 1);
        attribute.take_mono(second);
        row[column] = attribute.cell(text_vram(address + column));
        row[column + 1] = attribute.cell(second);
    }
}

void decode_rows(std::span<text_row> rows) {
    attribute_state attribute;
    int address = dmac_address[DMAC_TEXT_CHANNEL];
    for (int y = 0; y < std::ssize(rows); ++y) {
        // These rows have no data and leave the address alone: with crtc_skip_line, the second row
        // in memory appears as row 2 of the screen.
        if (y >= crtc_rows || (crtc_skip_line && y % 2 == 1)) {
            rows[y].fill(attribute.cell(0) | CELL_SECRET);
            continue;
        }
        if (crtc_attr_bit7) {
            decode_paired_row(rows[y], address, attribute);
        } else {
            decode_row(rows[y], address, attribute);
        }
        address += crtc_row_bytes;
    }
}

template <class Change>
void change_cells(std::span<text_row> rows, Change change) {
    for (text_row& row : rows) {
        for (text_cell& cell : row) cell = change(cell);
    }
}

bool cursor_shows() {
    // The caller uses the position as indexes, so it has to be in range. A blinking cursor shows
    // on odd counts.
    return crtc_cursor_x >= 0 && crtc_cursor_x < crtc_columns && crtc_cursor_y >= 0 &&
           crtc_cursor_y < crtc_rows && (!crtc_cursor_blink || blink_counter % 2 != 0);
}

}  // namespace

void screen_build_text_cells() {
    text_page& page = screen_text_buf[screen_text_page];
    const std::span rows = std::span(page).first(crtc_display_rows);
    if (text_display == TEXT_DISABLE) {
        for (text_row& row : rows) row.fill(CELL_WHITE);
        return;
    }
    decode_rows(rows);
    if (text_display == TEXT_ATTR_ONLY) {
        // Without a character or decorations, the pattern of such a cell is empty.
        change_cells(rows, [](text_cell cell) { return cell & CELL_COLOR; });
        return;
    }
    if (crtc_reverse && (grph_ctrl & GRPH_COLOR)) {
        change_cells(rows, [](text_cell cell) { return cell ^ CELL_REVERSE; });
    }
    // Being toggled, a reversing cursor shows up on reversed cells too.
    if (cursor_shows()) page[crtc_cursor_y][crtc_cursor_x] ^= crtc_cursor_style;
    // Hidden cells lose their character but keep colour, reversal and lines. This also clears
    // CELL_SECRET, which would otherwise pass for content in screen_text_cell_pattern.
    change_cells(rows, [](text_cell cell) {
        return cell & CELL_SECRET ? cell & ~(CELL_CHARACTER | CELL_SECRET | CELL_SEMIGRAPHIC) : cell;
    });
}

cell_pattern screen_text_cell_pattern(text_cell cell) {
    // All lines at once: patching single bytes would stall the drawers, which read the pattern back whole.
    using line_vector [[gnu::vector_size(sizeof(cell_pattern))]] = uint64_t;
    // All ones or all zeros; the operators below apply it to both halves of the vector.
    const auto solid_if = [cell](text_cell bit) { return -static_cast<uint64_t>((cell & bit) != 0); };
    line_vector lines{};
    // Character 0 without lines or semigraphic is blank whatever the font holds, so the font is
    // not read.
    if (cell & ~(CELL_COLOR | CELL_REVERSE)) {
        const uint8_t* set = current_font + (cell & CELL_SEMIGRAPHIC ? FONT_SET_SIZE : 0);
        uint64_t glyph = 0;
        std::memcpy(&glyph, set + (cell >> 8) * GLYPH_LINES, GLYPH_LINES);
        lines = line_vector{glyph, 0};
        lines |= std::bit_cast<line_vector>(TOP_LINE) & solid_if(CELL_UPPER_LINE);
        lines |= std::bit_cast<line_vector>(BOTTOM_LINE[crtc_char_height > GLYPH_LINES]) &
                 solid_if(CELL_UNDERLINE);
    }
    // Inverts all 16 lines, so in 10-line rows the two below the glyph turn solid as well.
    return std::bit_cast<cell_pattern>(lines ^ solid_if(CELL_REVERSE));
}
