// The functions of the draw tables: two walks over the screen, for every target, line style, display mode
// and text geometry.
#include <algorithm>
#include <type_traits>
#include <utility>

#include "machine/main_io.h"
#include "machine/memory.h"
#include "screen/draw.h"
#include "screen/draw_target.h"
#include "screen/screen.h"
#include "screen/text_cells.h"

namespace {

constexpr draw_rect WHOLE_SCREEN{0, 0, VRAM_COLUMNS, VRAM_LINES};

/// The text over one 8-dot column of a row: a cell, or half of a 40-column one.
struct column_text {
    dot_vector ink;
    cell_pattern pattern;
};

/// Composes text over graphics, eight dots at a time.
template <class Target, int Style, draw_mode Mode>
class painter {
public:
    using target = Target;

    /// The picture's lines for each line of a glyph.
    static constexpr int FINENESS = Mode == DRAW_MODE_MONO400 ? 2 : 1;

    painter() {
        for (size_t slot = 0; slot < colors.size(); ++slot) colors[slot] = dots_all(Target::color(slot));
    }

    [[gnu::always_inline]] void paint(int column, int line, uint8_t pattern, dot_vector ink) const {
        // Half size has no room for the odd lines of a 400-line picture.
        if (Target::LINES < FINENESS && line % 2 == 1) return;

        const uint8_t text = Target::cover(pattern);
        const dot_vector picture = compose(column, line, text, ink);
        const dot_vector gap = Style == SCREEN_INTERLACE ? dots_select(text, ink, black) : picture;
        auto* out = top + line * Target::LINES / FINENESS * pitch + column * Target::WIDTH;
        for (int y = 0; y < WRITTEN_LINES; ++y) {
            Target::put(out + y * pitch, 2 * y < Target::LINES ? picture : gap);
        }
    }

private:
    static constexpr int WRITTEN_LINES = Style == SCREEN_SKIPLINE ? 1 : std::max(1, Target::LINES / FINENESS);

    static const uint8_t* planes_at(int column, int line) {
        return main_vram.data() + (line * VRAM_COLUMNS + column) * VRAM_ADDRESS_BYTES;
    }

    static uint8_t dots_unless_hidden(uint8_t pile_bit) { return grph_pile & pile_bit ? 0 : 0xFF; }

    [[gnu::always_inline]] dot_vector compose(int column, int line, uint8_t text, dot_vector ink) const {
        if constexpr (Mode == DRAW_MODE_COLOR) {
            return dots_select(text, ink, color_dots(planes_at(column, line)));
        } else if constexpr (Mode == DRAW_MODE_MONO) {
            const uint8_t* planes = planes_at(column, line);
            const uint8_t lit = (planes[VRAM_PLANE_B] & shown_b) | (planes[VRAM_PLANE_R] & shown_r) |
                                (planes[VRAM_PLANE_G] & shown_g);
            return dots_select(text | lit, ink, colors[0]);
        } else if constexpr (Mode == DRAW_MODE_MONO400) {
            const uint8_t lit = line < VRAM_LINES ? planes_at(column, line)[VRAM_PLANE_B]
                                                  : planes_at(column, line - VRAM_LINES)[VRAM_PLANE_R];
            return dots_select(text | lit, ink, colors[0]);
        } else {
            return dots_select(text, ink, black);
        }
    }

    /// Each plane in turn halves the colours that a dot can have.
    [[gnu::always_inline]] dot_vector color_dots(const uint8_t* planes) const {
        const uint8_t blue = planes[VRAM_PLANE_B];
        const uint8_t red = planes[VRAM_PLANE_R];
        const dot_vector without_green = dots_select(red, dots_select(blue, colors[3], colors[2]),
                                                     dots_select(blue, colors[1], colors[0]));
        const dot_vector with_green = dots_select(red, dots_select(blue, colors[7], colors[6]),
                                                  dots_select(blue, colors[5], colors[4]));
        return dots_select(planes[VRAM_PLANE_G], with_green, without_green);
    }

    // Copies, which the compiler may keep in registers however many pixels are stored.
    std::array<dot_vector, 8> colors;
    dot_vector black = dots_all(Target::black());
    typename Target::pixel* top = Target::top();
    ptrdiff_t pitch = Target::pitch();
    uint8_t shown_b = dots_unless_hidden(PILE_HIDE_B);
    uint8_t shown_r = dots_unless_hidden(PILE_HIDE_R);
    uint8_t shown_g = dots_unless_hidden(PILE_HIDE_G);
};

constexpr uint8_t widen_nibble(int nibble) {
    return ((nibble & 1) | (nibble & 2) << 1 | (nibble & 4) << 2 | (nibble & 8) << 3) * 3;
}

/// Fills the `Span` columns of a cell.
template <class Target, int Span>
void lay_out_cell(text_cell cell, column_text* columns) {
    columns[0] = {dots_all(Target::color(screen_text_cell_slot(cell))), screen_text_cell_pattern(cell)};
    if constexpr (Span == 2) {
        columns[1] = columns[0];
        for (uint8_t& line : columns[0].pattern) line = widen_nibble(line >> 4);
        for (uint8_t& line : columns[1].pattern) line = widen_nibble(line);
    }
}

/// Goes along whole lines, the order in which memory is fastest.
template <class Painter, int Span, int Rows>
draw_rect draw_whole() {
    using target = typename Painter::target;
    constexpr int HEIGHT = VRAM_LINES / Rows * Painter::FINENESS;
    const Painter painter;
    std::array<column_text, VRAM_COLUMNS> texts;
    for (int row = 0; row < Rows; ++row) {
        const text_row& cells = target::cells()[row];
        for (int x = 0; x < VRAM_COLUMNS; x += Span) lay_out_cell<target, Span>(cells[x], &texts[x]);
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < VRAM_COLUMNS; ++x) {
                painter.paint(x, row * HEIGHT + y, texts[x].pattern[y / Painter::FINENESS], texts[x].ink);
            }
        }
    }
    return WHOLE_SCREEN;
}

/// For each column of a text row, bit n says that the graphics of its line n were written.
using line_masks = std::array<uint32_t, VRAM_COLUMNS>;

/// False, and no masks, when neither the text nor the graphics of the row have changed.
bool find_changes(int row, int height, line_masks& masks) {
    const text_row& cells = screen_text_buf[screen_text_page][row];
    const text_row& shown = screen_shown_text()[row];
    const byte_view written =
        byte_view(screen_dirty_map).subspan(row * height * VRAM_COLUMNS, height * VRAM_COLUMNS);

    uint8_t any_written = 0;
    for (const uint8_t mark : written) any_written |= mark;
    if (!any_written && cells == shown) return false;

    masks.fill(0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < VRAM_COLUMNS; ++x) masks[x] |= written[y * VRAM_COLUMNS + x] ? 1U << y : 0;
    }
    return true;
}

template <class Painter, int Span, int Rows>
draw_rect draw_changed() {
    using target = typename Painter::target;
    constexpr int ROW_LINES = VRAM_LINES / Rows;
    constexpr int HEIGHT = ROW_LINES * Painter::FINENESS;
    const Painter painter;
    draw_rect drawn;
    line_masks written;
    for (int row = 0; row < Rows; ++row) {
        if (!find_changes(row, HEIGHT, written)) continue;
        for (int x = 0; x < VRAM_COLUMNS; x += Span) {
            const text_cell cell = target::cells()[row][x];
            uint32_t lines = written[x] | written[x + Span - 1];
            if (cell != screen_shown_text()[row][x]) lines = (1U << HEIGHT) - 1;
            if (!lines) continue;

            std::array<column_text, Span> texts;
            lay_out_cell<target, Span>(cell, texts.data());
            for (; lines; lines &= lines - 1) {
                const int y = std::countr_zero(lines);
                for (int i = 0; i < Span; ++i) {
                    painter.paint(x + i, row * HEIGHT + y, texts[i].pattern[y / Painter::FINENESS],
                                  texts[i].ink);
                }
            }
            drawn.include({x, row * ROW_LINES, x + Span, (row + 1) * ROW_LINES});
        }
    }
    return drawn;
}

template <class Target, int Style, int Slot>
constexpr draw_func member() {
    constexpr auto MODE = static_cast<draw_mode>(Slot / 8);
    constexpr int GEOMETRY = Slot / 2 % 4;
    constexpr int SPAN = GEOMETRY >= DRAW_GEOM_40X25 ? 2 : 1;
    constexpr int ROWS = GEOMETRY == DRAW_GEOM_80X25 || GEOMETRY == DRAW_GEOM_40X25 ? 25 : 20;

    // Mono graphics are never mixed, wide text needs no mixing, and 400 lines leave no gaps to style.
    constexpr bool MAY_MIX = MODE == DRAW_MODE_COLOR || (MODE == DRAW_MODE_TEXT && SPAN == 1);
    using target =
        std::conditional_t<std::is_same_v<Target, half_interp_target> && !MAY_MIX, half_target, Target>;
    using slot_painter = painter<target, MODE == DRAW_MODE_MONO400 ? SCREEN_FILLLINE : Style, MODE>;

    if constexpr (Slot % 2 == 1 || std::is_same_v<Target, snapshot_target>) {
        return draw_whole<slot_painter, SPAN, ROWS>;
    } else {
        return draw_changed<slot_painter, SPAN, ROWS>;
    }
}

template <class Target, int Style = SCREEN_FILLLINE>
constexpr draw_table make_table() {
    return []<int... Slots>(std::integer_sequence<int, Slots...>) {
        return draw_table{member<Target, Style, Slots>()...};
    }
    (std::make_integer_sequence<int, std::tuple_size_v<draw_table>>());
}

/// In the order of `draw_group`.
constexpr std::array DRAW_TABLES{
    make_table<full_target>(),
    make_table<full_target, SCREEN_SKIPLINE>(),
    make_table<full_target, SCREEN_INTERLACE>(),
    make_table<half_target>(),
    make_table<half_interp_target>(),
    make_table<double_target>(),
    make_table<double_target, SCREEN_SKIPLINE>(),
    make_table<double_target, SCREEN_INTERLACE>(),
    make_table<snapshot_target>(),
    make_table<snapshot_target, SCREEN_SKIPLINE>(),
    make_table<snapshot_target, SCREEN_INTERLACE>(),
};

}  // namespace

const draw_table& draw_group_table(draw_group group) { return DRAW_TABLES[group]; }
