/*
 * Builds the controls that assign the machine's keys to directions and buttons. A radio group
 * picks the mode, and a cross of combo boxes beside it edits the caller's key codes, shown only
 * while the custom mode is chosen. The combos share one list of key names, put together from code
 * ranges and a table.
 */
#include "menu/key_combos.h"

#include "machine/keyboard.h"
#include "text.h"

namespace {

// Positions in the caller's key span, which therefore needs four elements for the directions and
// up to six when both buttons have labels.
enum { UP, DOWN, LEFT, RIGHT, FIRST_BUTTON, SECOND_BUTTON };

// The machine's font has its arrows at 1Ch to 1Fh.
// clang-format off
constexpr struct { const char* name; int code; } NAMED_KEYS[] = {
    {"0     ", '0'}, {"1 (!) ", '1'}, {"2 (\") ", '2'}, {"3 (#) ", '3'}, {"4 ($) ", '4'},
    {"5 (%) ", '5'}, {"6 (&) ", '6'}, {"7 (') ", '7'}, {"8 (() ", '8'}, {"9 ()) ", '9'},
    {", (<) ", ','}, {"- (=) ", '-'}, {". (>) ", '.'}, {"/ (?) ", '/'}, {": (*) ", ':'}, {"; (+) ", ';'},
    {"@ (~) ", '@'}, {"[ ({) ", '['}, {"\\ (|) ", '\\'}, {"] (}) ", ']'}, {"^     ", '^'}, {"  (_) ", '_'},
    {"space ", KEY88_SPACE},   {"RETURN", KEY88_RETURN},   {"SHIFT ", KEY88_SHIFT},   {"CTRL  ", KEY88_CTRL},
    {"CAPS  ", KEY88_CAPS},    {"kana  ", KEY88_KANA},     {"GRPH  ", KEY88_GRAPH},   {"HM-CLR", KEY88_HOME},
    {"HELP  ", KEY88_HELP},    {"DELINS", KEY88_INS_DEL},  {"STOP  ", KEY88_STOP},    {"COPY  ", KEY88_COPY},
    {"ESC   ", KEY88_ESC},     {"TAB   ", KEY88_TAB},
    {"\x1E     ", KEY88_UP}, {"\x1F     ", KEY88_DOWN}, {"\x1D     ", KEY88_LEFT}, {"\x1C     ", KEY88_RIGHT},
    {"ROLLUP", KEY88_ROLLUP},  {"ROLLDN", KEY88_ROLLDOWN},
    {"f1    ", KEY88_F1},      {"f2    ", KEY88_F2},       {"f3    ", KEY88_F3},      {"f4    ", KEY88_F4},
    {"f5    ", KEY88_F5},      {"f6    ", KEY88_F6},       {"f7    ", KEY88_F7},      {"f8    ", KEY88_F8},
    {"f9    ", KEY88_F9},      {"f10   ", KEY88_F10},
    {"BS    ", KEY88_BS},      {"INS   ", KEY88_INS},      {"DEL   ", KEY88_DEL},
    {"henkan", KEY88_HENKAN},  {"kettei", KEY88_KETTEI},   {"PC    ", KEY88_PC},      {"zenkak", KEY88_ZENKAKU},
    {"RET  L", KEY88_RETURNL}, {"RET  R", KEY88_RETURNR},  {"SHIFTL", KEY88_SHIFTL},  {"SHIFTR", KEY88_SHIFTR},
};
// clang-format on

zeph_widget* menu_key_direction_combos(std::span<int> keys, const char* first_button,
                                       const char* second_button) {
    // Built once and shared by the combos, which offer the same choices.
    const menu_choices names = menu_key_names();
    // A null label yields a null widget, and keys[index] is then not touched, so a caller without
    // buttons may pass a shorter span. The combo works on the span's element itself, so the array
    // behind it must outlive the widgets.
    const auto key = [&](const char* label, int index) {
        return label ? menu_hbox({menu_label(label), menu_combo(names, keys[index], MENU_KEY_NAME_WIDTH)})
                     : nullptr;
    };
    return menu_vbox({
        menu_hbox(
            {key(menu_say("              \x1E ", "             ↑ "), UP), key(first_button, FIRST_BUTTON)}),
        menu_hbox({key(menu_say(" \x1D ", "← "), LEFT),
                   key(menu_say("               \x1C ", "              → "), RIGHT)}),
        menu_hbox({key(menu_say("              \x1F ", "             ↓ "), DOWN),
                   key(second_button, SECOND_BUTTON)}),
    });
}

}  // namespace

// The names are six characters wide, like the table's, to line up in the combo. KEY88_INVALID
// comes first and stands for no key.
menu_choices menu_key_names() {
    menu_choices names{{"(none)", KEY88_INVALID}};
    for (int code = KEY88_KP_0; code <= KEY88_KP_DIVIDE; ++code) {
        // KEY88_KEYPAD is read in step with the codes, its index 0 belonging to KEY88_KP_0, so the
        // two must keep the same order.
        names.push_back({text_format("%c (10)", KEY88_KEYPAD[code - KEY88_KP_0]), code});
    }
    for (int code = KEY88_a; code <= KEY88_z; ++code) {
        // Only the shown name is put in upper case and padded, as in "A     "; the stored code
        // stays KEY88_a.
        names.push_back({text_upper(text_format("%-6c", code)), code});
    }
    for (const auto& [name, code] : NAMED_KEYS) names.push_back({name, code});
    return names;
}

// Keeps a reference to mode inside the handler, so the caller's variable must live as long as the
// widgets.
zeph_widget* menu_key_assignment(const char* none_text, const char* builtin_text, int& mode,
                                 std::span<int> keys, const char* first_button, const char* second_button) {
    zeph_widget* combos = menu_key_direction_combos(keys, first_button, second_button);
    const auto follow_mode = [combos, &mode] { menu_shown(combos, mode == KEY_MODE_CUSTOM); };
    // Sets the initial visibility from the stored mode, as the radio group is given the same
    // function only for later changes.
    follow_mode();

    const menu_choices modes{
        {none_text, KEY_MODE_NONE},
        {builtin_text, KEY_MODE_BUILTIN},
        {menu_say(" Assign following \x1C", " 右のように割り当て "), KEY_MODE_CUSTOM},
    };
    return menu_hbox({menu_vbox(menu_radios(modes, mode, follow_mode)), menu_vseparator(), combos});
}
