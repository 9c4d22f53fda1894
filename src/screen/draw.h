// Drawing the machine's screen. Each size, line style, display mode and text geometry has a function of its
// own, and tables choose among them.
#pragma once

#include <algorithm>
#include <array>

#include "range.h"

/// The graphic VRAM's picture, in 8-dot columns and lines.
constexpr int VRAM_COLUMNS = 80;
constexpr int VRAM_LINES = 200;

enum { SCREEN_SKIPLINE = -1, SCREEN_FILLLINE = 0, SCREEN_INTERLACE = 1 };

constexpr value_range INTERLACE_MODE_RANGE{SCREEN_SKIPLINE, SCREEN_INTERLACE};

/// What shows between the lines of a 200-line picture. Takes effect in `screen_setup_draw_tables`.
inline int interlace_mode = SCREEN_FILLLINE;

/// What was drawn, with exclusive ends. On the machine's screen x counts 8-dot columns and y the lines of
/// the 200-line picture, at every size and in every mode; on the menu's both count cells.
struct draw_rect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    [[nodiscard]] constexpr bool empty() const { return x0 == x1; }

    constexpr void include(const draw_rect& other) {
        *this = empty() ? other
                        : draw_rect{std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1),
                                    std::max(y1, other.y1)};
    }

    bool operator==(const draw_rect&) const = default;
};

enum draw_group {
    DRAW_GROUP_FULL,
    DRAW_GROUP_FULL_SKIPLINE,
    DRAW_GROUP_FULL_INTERLACE,
    DRAW_GROUP_HALF,
    DRAW_GROUP_HALF_INTERP,
    DRAW_GROUP_DOUBLE,
    DRAW_GROUP_DOUBLE_SKIPLINE,
    DRAW_GROUP_DOUBLE_INTERLACE,
    DRAW_GROUP_SNAPSHOT,
    DRAW_GROUP_SNAPSHOT_SKIPLINE,
    DRAW_GROUP_SNAPSHOT_INTERLACE,
};

enum draw_mode { DRAW_MODE_COLOR, DRAW_MODE_MONO, DRAW_MODE_TEXT, DRAW_MODE_MONO400 };
enum text_geometry { DRAW_GEOM_80X25, DRAW_GEOM_80X20, DRAW_GEOM_40X25, DRAW_GEOM_40X20 };

using draw_func = draw_rect (*)();

/// Indexed by mode x 8 + geometry x 2 + whole.
using draw_table = std::array<draw_func, 32>;

const draw_table& draw_group_table(draw_group group);

/// The one of the three groups from `fill_line_group` on that has the line style of `interlace_mode`.
draw_group draw_styled_group(draw_group fill_line_group);

/// The slot for the machine's present mode. Without `whole` it draws only what has changed.
int draw_index(bool whole);

/// Chooses the drawers for the open display, and clears it.
void screen_setup_draw_tables();

draw_rect screen_draw_dispatch(bool whole);
