/*
 * Keeps the matrix of pressed keys, in which a cleared bit is a key that is down. A layout table
 * is turned at compile time into a map from code to row and bit. Pressing or releasing a key goes
 * through that map up to twice: once for the key's own position on the newer keyboard, and once
 * for the older key that stands in for it. Ghosting is a separate step that works on the finished
 * matrix.
 */
#include "machine/key_matrix.h"

namespace {

constexpr int COLUMNS = 8;

/// The rows that every keyboard has.
constexpr int MAIN_ROWS = 12;

/// GRAPH, KANA, SHIFT and CTRL are wired apart from the other keys.
constexpr int MODIFIER_ROW = 8;
constexpr uint8_t MODIFIER_BITS = 0xF0;

/// A second code of the space bar.
constexpr int UNNAMED_SPACE = 155;

// clang-format off
constexpr int LAYOUT[KEY_ROWS][COLUMNS] = {
    {KEY88_KP_0, KEY88_KP_1, KEY88_KP_2, KEY88_KP_3, KEY88_KP_4, KEY88_KP_5, KEY88_KP_6, KEY88_KP_7},
    {KEY88_KP_8, KEY88_KP_9, KEY88_KP_MULTIPLY, KEY88_KP_ADD, KEY88_KP_EQUAL, KEY88_KP_COMMA, KEY88_KP_PERIOD,
     KEY88_RETURN},
    {'@', 'A', 'B', 'C', 'D', 'E', 'F', 'G'},
    {'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O'},
    {'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W'},
    {'X', 'Y', 'Z', '[', KEY88_YEN, ']', '^', '-'},
    {'0', '1', '2', '3', '4', '5', '6', '7'},
    {'8', '9', ':', ';', ',', '.', '/', '_'},
    {KEY88_HOME, KEY88_UP, KEY88_RIGHT, KEY88_INS_DEL, KEY88_GRAPH, KEY88_KANA, KEY88_SHIFT, KEY88_CTRL},
    {KEY88_STOP, KEY88_F1, KEY88_F2, KEY88_F3, KEY88_F4, KEY88_F5, KEY88_SPACE, KEY88_ESC},
    {KEY88_TAB, KEY88_DOWN, KEY88_LEFT, KEY88_HELP, KEY88_COPY, KEY88_KP_SUB, KEY88_KP_DIVIDE, KEY88_CAPS},
    {KEY88_ROLLUP, KEY88_ROLLDOWN},
    {KEY88_F6, KEY88_F7, KEY88_F8, KEY88_F9, KEY88_F10, KEY88_BS, KEY88_INS, KEY88_DEL},
    {KEY88_HENKAN, KEY88_KETTEI, KEY88_PC, KEY88_ZENKAKU},
    {KEY88_RETURNL, KEY88_RETURNR, KEY88_SHIFTL, KEY88_SHIFTR},
    {KEY88_STICK_UP, KEY88_STICK_DOWN, KEY88_STICK_LEFT, KEY88_STICK_RIGHT, KEY88_STICK_BUTTON1,
     KEY88_STICK_BUTTON2},
};
// clang-format on

constexpr bool is_dedicated(int code) { return code >= KEY88_F6 && code <= KEY88_SHIFTR; }

/// The key of the older keyboard that carries a code.
constexpr int main_key_of(int code) {
    // Lower case and its symbols lie 32 above their keys: 'a' becomes 'A' and '{' becomes '['.
    if (code >= '`' && code <= '~') return code - '`' + '@';
    // A shifted symbol becomes the key that carries it: '!' gives '1' and '+', ten further on,
    // gives ';'.
    if (code >= '!' && code <= '+') return code - '!' + '1';
    if (code >= '<' && code <= '?') return code - '<' + ',';
    if (code >= KEY88_F6 && code <= KEY88_F10) return code - KEY88_F6 + KEY88_F1;
    switch (code) {
        case KEY88_BS:
        case KEY88_INS:
        case KEY88_DEL: return KEY88_INS_DEL;
        case UNNAMED_SPACE:
        case KEY88_HENKAN:
        case KEY88_KETTEI: return KEY88_SPACE;
        case KEY88_RETURNL:
        case KEY88_RETURNR: return KEY88_RETURN;
        case KEY88_SHIFTL:
        case KEY88_SHIFTR: return KEY88_SHIFT;
        case KEY88_PC:
        case KEY88_ZENKAKU: return KEY88_INVALID;
        default: return code;
    }
}

// Codes that are not in the layout keep the mask 0, so setting them changes no bit and asking for
// them gives false.
constexpr auto key88_to_scan = [] {
    std::array<key_position, KEY88_COUNT> positions{};
    for (int row = 0; row < KEY_ROWS; ++row) {
        for (int column = 0; column < COLUMNS; ++column) {
            // The unfilled ends of the short rows are 0 and are skipped.
            if (const int code = LAYOUT[row][column]) positions[code] = key_position_at(row, column);
        }
    }
    return positions;
}();

key_position main_position(int code) {
    return key88_is_valid(code) ? key88_to_scan[main_key_of(code)] : key_position{};
}

}  // namespace

void keyboard_set_position(key_position position, bool pressed) {
    uint8_t& row = key_scan[position.row];
    row = pressed ? row & ~position.mask : row | position.mask;
}

void keyboard_set_key(int code, bool pressed) { keyboard_set_position(main_position(code), pressed); }

void keyboard_set_dedicated_key(int code, bool pressed) {
    if (!is_dedicated(code)) return;
    // The older keyboard has these on shared keys, so SHIFT tells them apart. F6 sets SHIFT and
    // row 12 bit 0 here, and keyboard_press() then adds F1 at row 9 bit 1.
    if (code <= KEY88_F10 || code == KEY88_INS) keyboard_set_key(KEY88_SHIFT, pressed);
    keyboard_set_position(key88_to_scan[code], pressed);
}

void keyboard_press(int code) {
    keyboard_set_dedicated_key(code, true);
    keyboard_set_key(code, true);
}

void keyboard_release(int code) {
    keyboard_set_dedicated_key(code, false);
    keyboard_set_key(code, false);
}

bool keyboard_is_pressed(int code) {
    // The shared position would not do for a dedicated key: F1 alone also holds down the one that
    // F6 maps to.
    const key_position position = is_dedicated(code) ? key88_to_scan[code] : main_position(code);
    return ~key_scan[position.row] & position.mask;
}

void keyboard_release_all() { key_scan.fill(0xFF); }

void keyboard_ghosting() {
    const uint8_t modifiers = key_scan[MODIFIER_ROW] & MODIFIER_BITS;
    // The modifiers are set to "up" for the search, so that they neither join rows nor spread to
    // others.
    key_scan[MODIFIER_ROW] |= MODIFIER_BITS;
    for (int i = 0; i < MAIN_ROWS; ++i) {
        for (int j = 0; j < MAIN_ROWS; ++j) {
            // Two rows with a pressed key in the same column are connected, and each then shows
            // the keys of both. With '@', 'A' and 'H' down, rows 2 and 3 hold FCh and FEh; both
            // become FCh, and 'I' appears.
            if ((key_scan[i] | key_scan[j]) != 0xFF) key_scan[i] = key_scan[j] = key_scan[i] & key_scan[j];
        }
    }
    key_scan[MODIFIER_ROW] = (key_scan[MODIFIER_ROW] & ~MODIFIER_BITS) | modifiers;
}
