/*
 * Finds the colour of one dot of a status icon from pictures drawn as text. A table ties each
 * icon's character codes to a sheet, a place in it and a filling, so an idle and a busy drive
 * share one picture. status_icon_dot searches the table for the code, works out the column in the
 * sheet and maps the character found there to a palette index.
 */
#include "screen/status_icons.h"

#include <array>

#include "host/graph.h"

namespace {

/// Pictures side by side, a space between them: # is the foreground, + white, and o the icon's filling.
using icon_sheet = std::array<std::string_view, 16>;

// clang-format off
constexpr icon_sheet DEVICES{
    "........................ ........................ ........................",
    "........................ ........................ ++++++++++++++++++++++++",
    "........................ ........................ ++####################++",
    "...###.................. ....#................... +#oooooooooooooooooooo#+",
    "..#...#..++++++++++++++. ...##....++++++++++++++. +#oooooooooooooooooooo#+",
    "......#.+oooooooooooooo+ ..#.#...+oooooooooooooo+ +#ooo##############ooo#+",
    "......#.+oooooooooooooo+ ....#...+oooooooooooooo+ +#oo#+++#++++++#+++#oo#+",
    ".....#..+oooooooooooooo+ ....#...+oooooooooooooo+ +#oo#+#+#++++++#+#+#oo#+",
    "....#...+oooooooooooooo+ ....#...+oooooooooooooo+ +#oo#+++#++++++#+++#oo#+",
    "...#....+oooooooooooooo+ ....#...+oooooooooooooo+ +#ooo##############ooo#+",
    "..#......++++++++++++++. ....#....++++++++++++++. +#oooooooooooooooooooo#+",
    "..#####................. ..#####................. +#oooo############oooo#+",
    "........................ ........................ +#ooo#............#ooo#+",
    "........................ ........................ ++####################++",
    "........................ ........................ ++++++++++++++++++++++++",
    "........................ ........................ ........................",
};

// These pictures are 16 dots wide, two codes each, so one begins every 17 columns. None contains
// an o, so their table entries can leave out the filling.
constexpr icon_sheet KEYS{
    "................ ................ ................ ................",
    "..#############. ..#############. ..#############. ..#############.",
    ".#.............# .#.............# .#.............# .#.............#",
    ".#.....###.....# .#.....##......# .#...######....# .#......##.....#",
    ".#....##.##....# .#.....##......# .#...##...##...# .#.....###.....#",
    ".#...##...##...# .#..#########..# .#...##...##...# .#....####.....#",
    ".#...##...##...# .#.....##..##..# .#...##...##...# .#......##.....#",
    ".#...##...##...# .#.....##..##..# .#...######....# .#......##.....#",
    ".#...#######...# .#.....##..##..# .#...##.##.....# .#......##.....#",
    ".#...##...##...# .#....##...##..# .#...##..##....# .#......##.....#",
    ".#...##...##...# .#...##....##..# .#...##...##...# .#......##.....#",
    ".#...##...##...# .#..##...###...# .#...##...##...# .#....######...#",
    ".#.............# .#.............# .#.............# .#.............#",
    "..#############. ..#############. ..#############. ..#############.",
    "................ ................ ................ ................",
    "................ ................ ................ ................",
};
// clang-format on

constexpr struct {
    // One code for each 8 dots from left to right, so the length also gives the picture's width.
    std::string_view codes;
    const icon_sheet& sheet;
    // Counted in pictures, not dots, which works only while all pictures of a sheet are equally
    // wide.
    size_t place;
    uint8_t filling = STATUS_PIXEL_BG;
} status_icon_glyphs[] = {
    {ICON_DRIVE2_IDLE, DEVICES, 0, STATUS_PIXEL_BLACK},
    {ICON_DRIVE2_BUSY, DEVICES, 0, STATUS_PIXEL_RED},
    {ICON_DRIVE1_IDLE, DEVICES, 1, STATUS_PIXEL_BLACK},
    {ICON_DRIVE1_BUSY, DEVICES, 1, STATUS_PIXEL_RED},
    {ICON_TAPE_SET, DEVICES, 2},
    {ICON_TAPE_LOADING, DEVICES, 2, STATUS_PIXEL_FG},
    {ICON_TAPE_SAVING, DEVICES, 2, STATUS_PIXEL_RED},
    {ICON_CAPS, KEYS, 0},
    {ICON_KANA, KEYS, 1},
    {ICON_ROMAJI, KEYS, 2},
    {ICON_NUMLOCK, KEYS, 3},
};

}  // namespace

// Neither coordinate is checked: `x` must be 0 to 7 and `y` 0 to 15.
uint8_t status_icon_dot(uint8_t code, int x, int y) {
    for (const auto& icon : status_icon_glyphs) {
        // No code belongs to two icons, so the first hit is the only one.
        const size_t part = icon.codes.find(static_cast<char>(code));
        if (part == std::string_view::npos) continue;
        switch (icon.sheet[y][icon.place * (icon.codes.size() * 8 + 1) + part * 8 + x]) {
            case '#': return STATUS_PIXEL_FG;
            case '+': return STATUS_PIXEL_WHITE;
            case 'o': return icon.filling;
            default: return STATUS_PIXEL_BG;
        }
    }
    return STATUS_PIXEL_BG;
}
