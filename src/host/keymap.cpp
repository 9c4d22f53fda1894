/*
 * Translates SDL key symbols and scancodes into KEY88 codes through two tables, one indexed by
 * each. keymap_init clears both and fills them from the key file or a built-in layout; it must run
 * before any lookup, since an unfilled scancode table holds zeros, not BY_SYMBOL. keymap_key asks
 * the scancode table first and falls back on the symbol table. The software NumLock has no table
 * of its own: it overwrites entries of these two and later puts the normal codes back.
 */
#include "host/keymap.h"

#include <SDL.h>

#include <array>
#include <numeric>
#include <span>
#include <vector>

#include "host/keyconf.h"
#include "machine/key88.h"
#include "text.h"

namespace {

struct symbol_row {
    SDLKey symbol;
    int code;
};

/// A key that has no symbol of its own. The hosts number it in two ways.
struct scancode_row {
    int pc_scancode;
    int code;
    int x_keycode;
};

// What a layout changes in the defaults. The spans only point to the constant tables above.
struct keymap_override {
    std::span<const symbol_row> symbols;
    std::span<const scancode_row> scancodes;
};

// clang-format off

/// Besides the printable characters and the numbered keys.
constexpr symbol_row keysym_default[] = {
    {SDLK_BACKSPACE, KEY88_INS_DEL}, {SDLK_INSERT, KEY88_INS}, {SDLK_DELETE, KEY88_DEL},
    {SDLK_TAB, KEY88_TAB}, {SDLK_RETURN, KEY88_RETURNL}, {SDLK_ESCAPE, KEY88_ESC},
    {SDLK_UP, KEY88_UP}, {SDLK_DOWN, KEY88_DOWN}, {SDLK_RIGHT, KEY88_RIGHT}, {SDLK_LEFT, KEY88_LEFT},
    {SDLK_HOME, KEY88_HOME}, {SDLK_CLEAR, KEY88_HOME}, {SDLK_END, KEY88_HELP}, {SDLK_HELP, KEY88_HELP},
    {SDLK_PAGEUP, KEY88_ROLLDOWN}, {SDLK_PAGEDOWN, KEY88_ROLLUP},
    {SDLK_PAUSE, KEY88_STOP}, {SDLK_BREAK, KEY88_STOP}, {SDLK_PRINT, KEY88_COPY},
    {SDLK_KP_PERIOD, KEY88_KP_PERIOD}, {SDLK_KP_DIVIDE, KEY88_KP_DIVIDE}, {SDLK_KP_MINUS, KEY88_KP_SUB},
    {SDLK_KP_MULTIPLY, KEY88_KP_MULTIPLY}, {SDLK_KP_PLUS, KEY88_KP_ADD}, {SDLK_KP_ENTER, KEY88_RETURNR},
    {SDLK_KP_EQUALS, KEY88_KP_EQUAL},
    {SDLK_CAPSLOCK, KEY88_CAPS}, {SDLK_SCROLLOCK, KEY88_KANA},
    {SDLK_LSHIFT, KEY88_SHIFTL}, {SDLK_RSHIFT, KEY88_SHIFTR}, {SDLK_LCTRL, KEY88_CTRL}, {SDLK_RCTRL, KEY88_CTRL},
    {SDLK_LALT, KEY88_GRAPH}, {SDLK_RALT, KEY88_GRAPH}, {SDLK_LMETA, KEY88_GRAPH}, {SDLK_RMETA, KEY88_GRAPH},
};

// These rows go over the defaults: the backquote loses the code that load_defaults gave it, and
// the right ALT changes from KEY88_GRAPH to KEY88_ZENKAKU.
constexpr symbol_row SYMBOLS_106[] = {
    {SDLK_BACKQUOTE, KEY88_INVALID}, {SDLK_EQUALS, KEY88_CARET}, {SDLK_LEFTBRACKET, KEY88_AT},
    {SDLK_RIGHTBRACKET, KEY88_BRACKETLEFT}, {SDLK_QUOTE, KEY88_COLON},
    {SDLK_LSUPER, KEY88_KANA}, {SDLK_RALT, KEY88_ZENKAKU}, {SDLK_MENU, KEY88_SYS_MENU},
};
constexpr scancode_row SCANCODES_106[] = {
    {125, KEY88_YEN, 132}, {43, KEY88_BRACKETRIGHT, 51}, {115, KEY88_UNDERSCORE, 97},
    {123, KEY88_KETTEI, 102}, {121, KEY88_HENKAN, 100},
};

constexpr symbol_row SYMBOLS_101[] = {
    {SDLK_BACKQUOTE, KEY88_YEN}, {SDLK_EQUALS, KEY88_CARET}, {SDLK_BACKSLASH, KEY88_AT},
    {SDLK_QUOTE, KEY88_COLON}, {SDLK_RCTRL, KEY88_UNDERSCORE},
    {SDLK_LSUPER, KEY88_KANA}, {SDLK_RALT, KEY88_ZENKAKU}, {SDLK_MENU, KEY88_SYS_MENU},
};

constexpr symbol_row SYMBOLS_106_DIRECTX[] = {
    {SDLK_BACKSLASH, KEY88_UNDERSCORE},
    {SDLK_LMETA, KEY88_KANA}, {SDLK_RALT, KEY88_ZENKAKU}, {SDLK_MENU, KEY88_SYS_MENU},
};
// The rows leave out `x_keycode`, which is then 0. load_builtin passes false for this driver, so
// that column is not read.
constexpr scancode_row SCANCODES_106_DIRECTX[] = {
    {144, KEY88_CARET}, {125, KEY88_YEN}, {145, KEY88_AT}, {146, KEY88_COLON},
    {123, KEY88_KETTEI}, {121, KEY88_HENKAN}, {112, KEY88_KANA},
};

constexpr symbol_row SYMBOLS_101_DIRECTX[] = {
    {SDLK_BACKQUOTE, KEY88_YEN}, {SDLK_EQUALS, KEY88_CARET}, {SDLK_BACKSLASH, KEY88_AT},
    {SDLK_QUOTE, KEY88_COLON}, {SDLK_RCTRL, KEY88_UNDERSCORE},
    {SDLK_LMETA, KEY88_KANA}, {SDLK_RALT, KEY88_ZENKAKU}, {SDLK_MENU, KEY88_SYS_MENU},
};
constexpr scancode_row SCANCODES_101_DIRECTX[] = {
    {148, KEY88_YEN}, {144, KEY88_CARET}, {145, KEY88_AT}, {146, KEY88_COLON}, {125, KEY88_YEN},
};

/// The keypad of a notebook computer, but for its "/", which is on a key that the hosts name differently.
constexpr symbol_row numlock_builtin[] = {
    {SDLK_5, KEY88_HOME}, {SDLK_6, KEY88_HELP}, {SDLK_MINUS, KEY88_KP_SUB},
    {SDLK_7, KEY88_KP_7}, {SDLK_8, KEY88_KP_8}, {SDLK_9, KEY88_KP_9}, {SDLK_0, KEY88_KP_MULTIPLY},
    {SDLK_u, KEY88_KP_4}, {SDLK_i, KEY88_KP_5}, {SDLK_o, KEY88_KP_6}, {SDLK_p, KEY88_KP_ADD},
    {SDLK_j, KEY88_KP_1}, {SDLK_k, KEY88_KP_2}, {SDLK_l, KEY88_KP_3}, {SDLK_SEMICOLON, KEY88_KP_EQUAL},
    {SDLK_m, KEY88_KP_0}, {SDLK_COMMA, KEY88_KP_COMMA}, {SDLK_PERIOD, KEY88_KP_PERIOD},
    {SDLK_SLASH, KEY88_RETURNR},
};

// An emulated code and a SHIFT state, which must both match, and the character that romaji input
// gets for them.
struct spelling_row {
    int code;
    bool shifted;
    int character;
};

/// Where the keyboards of the two layouts have the characters that romaji input takes besides letters and
/// the unshifted marks. A file names the emulated keys, which lie as on the Japanese keyboard.
constexpr spelling_row SPELLINGS_106[] = {
    {KEY88_7, true, KEY88_APOSTROPHE}, {KEY88_BRACKETLEFT, true, KEY88_BRACELEFT},
    {KEY88_BRACKETRIGHT, true, KEY88_BRACERIGHT},
};
constexpr spelling_row SPELLINGS_101[] = {
    {KEY88_COLON, false, KEY88_APOSTROPHE},  // the quote key, on the place of the emulated colon
    {KEY88_BRACKETLEFT, true, KEY88_BRACELEFT}, {KEY88_BRACKETRIGHT, true, KEY88_BRACERIGHT},
};

// clang-format on

constexpr keymap_override keymap_106{SYMBOLS_106, SCANCODES_106};
// Without scancode rows, every key of this layout goes by its symbol.
constexpr keymap_override keymap_101{SYMBOLS_101, {}};
constexpr keymap_override keymap_106_directx{SYMBOLS_106_DIRECTX, SCANCODES_106_DIRECTX};
constexpr keymap_override keymap_101_directx{SYMBOLS_101_DIRECTX, SCANCODES_101_DIRECTX};

constexpr int DIRECTX_CARET_SCANCODE = 144;
constexpr int X_BRACKETLEFT_KEYCODE = 35;

/// In `scancode_to_key88`: the key's symbol decides.
constexpr int BY_SYMBOL = -1;

// One change that NumLock makes. `entry` points into a global array of fixed size, so it stays
// valid, and several remaps may share an entry.
struct numlock_remap {
    int* entry;  ///< in one of the two tables
    int numlock_code;
    int normal_code;
};

// Holds the codes of the current NumLock state, which are not always the normal ones.
std::array<int, SDLK_LAST> keysym_to_key88{};
std::array<int, 256> scancode_to_key88{};
std::vector<numlock_remap> numlock_remap_list;

// Gives consecutive codes to the symbols from `first` to `last`, both included. SDLK_KP3, for
// example, gets KEY88_KP_0 + 3.
void number_symbols(SDLKey first, SDLKey last, int first_code) {
    std::iota(&keysym_to_key88[first], &keysym_to_key88[last + 1], first_code);
}

void set_symbols(std::span<const symbol_row> rows) {
    for (const auto& [symbol, code] : rows) keysym_to_key88[symbol] = code;
}

// `normal_code` stays 0 for now, because later rows may still change the entry. keymap_init fills
// it in at the end.
void add_numlock(int& entry, int code) { numlock_remap_list.push_back({&entry, code}); }

void load_defaults(SDLKey numlock_divide) {
    // The printable characters have the same numbers as symbols and as codes, so each maps to
    // itself.
    for (int code = KEY88_SPACE; code <= KEY88_TILDE; ++code) keysym_to_key88[code] = code;
    number_symbols(SDLK_KP0, SDLK_KP9, KEY88_KP_0);
    // In groups of five, so the codes need to be consecutive only within a group.
    number_symbols(SDLK_F1, SDLK_F5, KEY88_F1);
    number_symbols(SDLK_F6, SDLK_F10, KEY88_F6);
    number_symbols(SDLK_F11, SDLK_F15, KEY88_F11);
    set_symbols(keysym_default);

    // This only registers the changes; the entries keep their normal codes until event_numlock_on.
    for (const auto& [symbol, code] : numlock_builtin) add_numlock(keysym_to_key88[symbol], code);
    add_numlock(keysym_to_key88[numlock_divide], KEY88_KP_DIVIDE);
}

/// The last two drivers are those of SDL 2, whose compatibility layer numbers the keys as X does. A display
/// that is not ready yet, and so has no name, is an X server too.
bool reports_x_keycodes(const std::string& driver) {
    const std::string name = text_lower(driver);
    return name.empty() || name == "x11" || name == "dga" || name == "wayland" || name == "kmsdrm";
}

void apply_override(const keymap_override& keymap, bool x_keycodes) {
    set_symbols(keymap.symbols);
    for (const scancode_row& row : keymap.scancodes) {
        // The two numberings differ: the yen key of the 106 layout is entry 132 under X and entry
        // 125 elsewhere. The wrong column would give the code to some other key.
        scancode_to_key88[x_keycodes ? row.x_keycode : row.pc_scancode] = row.code;
    }
}

void load_builtin(const std::string& driver) {
    load_defaults(SDLK_EQUALS);
    const bool japanese = keyboard_type == KEYBOARD_TYPE_106;
    if (driver == "directx") {
        apply_override(japanese ? keymap_106_directx : keymap_101_directx, false);
        // This scancode has a code of its own, so keymap_key never gets to the key's symbol. The
        // remap of SDLK_EQUALS would not reach it, and NumLock has to change the scancode's entry
        // too.
        add_numlock(scancode_to_key88[DIRECTX_CARET_SCANCODE], KEY88_KP_DIVIDE);
    } else {
        const bool x_keycodes = reports_x_keycodes(driver);
        // This comes after load_defaults, so that the rows of the layout win over the general
        // ones.
        apply_override(japanese ? keymap_106 : keymap_101, x_keycodes);
        // X names a key by its top. In the Japanese layout this one would pass for the US "[", which is "@".
        if (japanese && x_keycodes) scancode_to_key88[X_BRACKETLEFT_KEYCODE] = KEY88_BRACKETLEFT;
    }
}

void load_file(const std::string& driver) {
    const auto lines = event_read_keyconf(driver);
    // No layout rows follow here to turn SDLK_EQUALS into the caret, so the keypad's "/" goes on
    // the caret's own symbol.
    if (!lines) return load_defaults(SDLK_CARET);

    // A section that was found is the whole keymap, without the defaults: a symbol it does not
    // name keeps KEY88_INVALID, and an empty list leaves every key without a code.
    for (const auto& [key, code, numlock_code] : *lines) {
        int& entry = key.kind == HOST_KEY_SYMBOL ? keysym_to_key88[key.index] : scancode_to_key88[key.index];
        entry = code;
        // If a key has two lines, the later code stands, but the NumLock codes of both are
        // registered. event_numlock_on applies them in order, so the last one given wins.
        if (numlock_code) add_numlock(entry, *numlock_code);
    }
}

}  // namespace

// Can be called again after a change of `keyboard_type` or driver. The tables are rebuilt in the
// normal state, so a NumLock that was on has to be applied again.
void keymap_init(const std::string& driver) {
    keysym_to_key88.fill(KEY88_INVALID);
    scancode_to_key88.fill(BY_SYMBOL);
    // Remaps left from an earlier layout would go on changing keys that the new one does not
    // remap.
    numlock_remap_list.clear();

    if (keyboard_type == KEYBOARD_TYPE_FILE) load_file(driver);
    if (keyboard_type == KEYBOARD_TYPE_106 || keyboard_type == KEYBOARD_TYPE_101) load_builtin(driver);
    // Only now are the entries final. With the 101 layout, SDLK_EQUALS was registered while it
    // still mapped to itself, and the layout then made it KEY88_CARET. That is the code
    // event_numlock_off must restore.
    for (numlock_remap& remap : numlock_remap_list) remap.normal_code = *remap.entry;
}

int keymap_symbol(int symbol) {
    return symbol >= 0 && symbol < SDLK_LAST ? keysym_to_key88[symbol] : KEY88_INVALID;
}

int keymap_key(int symbol, uint8_t scancode) {
    // The table has 256 entries, so a uint8_t cannot go past its end.
    const int code = scancode_to_key88[scancode];
    return code == BY_SYMBOL ? keymap_symbol(symbol) : code;
}

// In the 106 layout KEY88_7 with SHIFT gives KEY88_APOSTROPHE. In the 101 layout that pair has no
// row, and KEY88_7 comes back unchanged.
int keymap_spelling(int code, bool shifted) {
    std::span<const spelling_row> rows = SPELLINGS_106;
    if (keyboard_type == KEYBOARD_TYPE_101) rows = SPELLINGS_101;
    for (const spelling_row& row : rows) {
        if (row.code == code && row.shifted == shifted) return row.character;
    }
    return code;
}

void event_numlock_on() {
    for (const numlock_remap& remap : numlock_remap_list) *remap.entry = remap.numlock_code;
}

// Harmless when NumLock is already off, since remaps that share an entry also share its normal
// code.
void event_numlock_off() {
    for (const numlock_remap& remap : numlock_remap_list) *remap.entry = remap.normal_code;
}
