// The window, and the screen as a picture or as text.
#include <algorithm>
#include <cstdio>

#include "host/graph.h"
#include "hotkey.h"
#include "machine/main_io.h"
#include "monitor/argument.h"
#include "monitor/commands.h"
#include "monitor/stream.h"
#include "screen/screen.h"
#include "screen/snapshot.h"
#include "screen/text_cells.h"

namespace {

constexpr int SHORT_SCREEN_ROWS = 20;

std::string characters_of(const text_row& row) {
    // With 40 columns every second cell is skipped, so a row yields half as many characters.
    const size_t stride = sys_ctrl & SYS_80_COLUMNS ? 1 : 2;
    std::string characters;
    // The character is the upper byte of a cell: 4107h gives 41h, an 'A'.
    for (size_t x = 0; x < row.size(); x += stride) characters += static_cast<char>(row[x] >> 8);
    return characters;
}

void apply_resize(int keyword) {
    switch (keyword) {
        case KEYWORD_HALF: screen_size = SCREEN_SIZE_HALF; break;
        case KEYWORD_FULL: screen_size = SCREEN_SIZE_FULL; break;
        case KEYWORD_DOUBLE: screen_size = SCREEN_SIZE_DOUBLE; break;
        // Takes the keywords that are not sizes: FULLSCREEN sets the flag, any other clears it,
        // and screen_size stays as it is.
        default: use_fullscreen = keyword == KEYWORD_FULLSCREEN; break;
    }
}

}  // namespace

void monitor_cmd_redraw() { screen_force_redraw(); }

void monitor_cmd_resize() {
    const auto keyword = monitor_take_optional_arg(ARG_RESIZE);
    monitor_end_args();

    if (keyword) {
        apply_resize(*keyword);
    } else {
        ++screen_size;
    }
    // Closes the cycle after the largest size, and also turns a typed size above the maximum into
    // HALF.
    if (screen_size > screen_size_max) screen_size = SCREEN_SIZE_HALF;
    hotkey_resize();
}

void monitor_cmd_snapshot() {
    monitor_end_args();
    if (!snapshot_save()) std::printf("save-snapshot failed\n");
}

void monitor_cmd_textscr() {
    // Uses the first byte of the word and keeps it for later calls.
    if (monitor_has_arg()) textscr_char = monitor_arg_str.front();

    const int rows = grph_ctrl & GRPH_25_ROWS ? TEXT_ROWS : SHORT_SCREEN_ROWS;
    // Grows but never shrinks: after a row of 30 characters a row of 12 is padded to 30, while
    // rows already printed stay as they are. Starting at 1 makes an empty first row a single
    // space.
    size_t width = 1;  // of the longest row so far
    for (int y = 0; y < rows; ++y) {
        std::string line = characters_of(screen_shown_text()[y]);
        if (const size_t last = line.find_last_not_of('\0'); last != std::string::npos) {
            width = std::max(width, last + 1);
        }
        line.resize(width);
        // Has to follow resize(), which pads with '\0': gaps inside the row and the padding become
        // spaces together.
        std::ranges::replace(line, '\0', ' ');
        monitor_print_text(stdout, line + '\n', textscr_char);
    }
}
