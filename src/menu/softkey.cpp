/*
 * Shows a keyboard on the screen whose buttons hold down keys of the emulated machine.
 * menu_softkey_open chooses one of two layouts by the version of the loaded ROM, and both are put
 * together from small row builders that end in key(). Each button starts in the present state of
 * its key and passes a toggle on at once, so closing the window has nothing left to apply. There
 * are two ways out: one releases all keys, the other leaves them as they were set.
 */
#include "menu/softkey.h"

#include <string_view>

#include "machine/keyboard.h"
#include "machine/memory.h"
#include "menu/builders.h"
#include "text.h"

namespace {

// A character, like the ROM's version byte it is compared with; versions from '8' on get the newer
// layout.
constexpr uint8_t LAST_VERSION_WITH_OLD_KEYBOARD = '7';

zeph_widget* key(const zeph_text& label, int code) {
    zeph_widget* button = zeph_toggle_button_new_with_label(label);
    // The state is set before the handler is connected, so opening the window only reflects the
    // keys and does not press any.
    zeph_button_set_active(button, keyboard_is_pressed(code));
    // A click leaves the key down until the next click, which makes combinations such as CTRL with
    // a letter possible using one pointer.
    zeph_signal_connect(button, "toggled", [button, code] {
        (zeph_button_is_active(button) ? keyboard_press : keyboard_release)(code);
    });
    return menu_shown(button);
}

zeph_widget* gap(int width) { return menu_blanks(width); }

/// Keys that bear their own character.
zeph_widget* typing(std::string_view characters) {
    menu_widgets keys;
    for (const char character : characters) {
        // The character itself is the key code. The strings are therefore in small letters, and
        // only the label is raised: 'q' shows Q and presses the key with code 'q'.
        keys.push_back(key(text_upper(text_format(" %c ", character)), character));
    }
    return menu_hbox(keys);
}

zeph_widget* keypad(std::string_view characters) {
    menu_widgets keys;
    for (const char character : characters) {
        // The character's place in KEY88_KEYPAD is its distance from KEY88_KP_0, so the codes have
        // to follow the order of that string. A character missing from it would give npos and a
        // meaningless code.
        keys.push_back(key(text_format(" %c ", character), KEY88_KP_0 + KEY88_KEYPAD.find(character)));
    }
    return menu_hbox(keys);
}

// The codes of the five keys must follow one another from first_code. `margin` is the number of
// blanks on each side of the name, printed as an empty string padded to that width: 1 gives " f6 "
// and 3 gives "   f1   ".
zeph_widget* five_function_keys(int first_number, int first_code, int margin) {
    menu_widgets keys;
    for (int i = 0; i < 5; ++i) {
        keys.push_back(
            key(text_format("%*sf%d%*s", margin, "", first_number + i, margin, ""), first_code + i));
    }
    return menu_hbox(keys);
}

// The last gap of each row brings the keypad's keys under one another.
// clang-format off
zeph_widget* older_keyboard() {
    // This layout has f1 to f5 only and one code for insert and delete. Both SHIFT buttons send
    // KEY88_SHIFT, and both return keys send KEY88_RETURN.
    return menu_vbox({
        menu_hbox({key("STOP", KEY88_STOP), key("COPY", KEY88_COPY), gap(1), five_function_keys(1, KEY88_F1, 3),
                   gap(3), key("R-UP", KEY88_ROLLUP), key("R-DN", KEY88_ROLLDOWN), gap(3),
                   key(" \x1E ", KEY88_UP), key(" \x1F ", KEY88_DOWN), key(" \x1D ", KEY88_LEFT),
                   key(" \x1C ", KEY88_RIGHT)}),
        menu_hbox({key(" ESC ", KEY88_ESC), typing("1234567890-^\\"), key(" BS ", KEY88_INS_DEL), gap(3),
                   key("CLR", KEY88_HOME), key("HLP", KEY88_HELP), keypad("-/")}),
        menu_hbox({key("  TAB  ", KEY88_TAB), typing("qwertyuiop@["), key("RETURN ", KEY88_RETURN), gap(3),
                   keypad("789*")}),
        menu_hbox({key("CTRL", KEY88_CTRL), key("CAPS", KEY88_CAPS), typing("asdfghjkl;:]"), gap(9),
                   keypad("456+")}),
        menu_hbox({key("    SHIFT   ", KEY88_SHIFT), typing("zxcvbnm,./_"), key(" SHIFT ", KEY88_SHIFT), gap(3),
                   keypad("123=")}),
        menu_hbox({gap(7), key("KANA", KEY88_KANA), key("GRPH", KEY88_GRAPH),
                   key(std::string(16, ' '), KEY88_SPACE), gap(44), keypad("0,."), key("RET", KEY88_RETURN)}),
    });
}

zeph_widget* newer_keyboard() {
    // Here the paired keys have codes of their own, such as KEY88_SHIFTL and KEY88_SHIFTR, and BS,
    // DEL and INS are separate. f6 to f10 come from a second call, so their codes need not follow
    // on from f5.
    return menu_vbox({
        menu_hbox({key("STOP", KEY88_STOP), key("COPY", KEY88_COPY), gap(2), five_function_keys(1, KEY88_F1, 1),
                   gap(3), five_function_keys(6, KEY88_F6, 1), gap(3), key("ROLUP", KEY88_ROLLUP),
                   key("ROLDN", KEY88_ROLLDOWN)}),
        menu_hbox({key(" ESC ", KEY88_ESC), typing("1234567890-^\\"), key(" BS ", KEY88_BS), gap(3),
                   key(" DEL ", KEY88_DEL), key(" INS ", KEY88_INS), gap(2), key("CLR", KEY88_HOME),
                   key("HLP", KEY88_HELP), keypad("-/")}),
        menu_hbox({key("  TAB  ", KEY88_TAB), typing("qwertyuiop@["), key("RETURN ", KEY88_RETURNL), gap(19),
                   keypad("789*")}),
        menu_hbox({key("CTRL", KEY88_CTRL), key("CAPS", KEY88_CAPS), typing("asdfghjkl;:]"), gap(13),
                   key(" \x1E ", KEY88_UP), gap(7), keypad("456+")}),
        menu_hbox({key("    SHIFT   ", KEY88_SHIFTL), typing("zxcvbnm,./_"), key(" SHIFT ", KEY88_SHIFTR),
                   gap(2), key(" \x1D ", KEY88_LEFT), key(" \x1F ", KEY88_DOWN), key(" \x1C ", KEY88_RIGHT),
                   gap(2), keypad("123=")}),
        menu_hbox({gap(7), key("KANA", KEY88_KANA), key("GRPH", KEY88_GRAPH), key(" KETTEI ", KEY88_KETTEI),
                   key(std::string(11, ' '), KEY88_SPACE), key("  HENKAN  ", KEY88_HENKAN),
                   key("PC ", KEY88_PC), key("ZEN", KEY88_ZENKAKU), gap(33), keypad("0,."),
                   key("RET", KEY88_RETURNR)}),
    });
}
// clang-format on

void menu_softkey_release_all() {
    // The buttons are not reset to match, as the window that holds them closes right after.
    keyboard_release_all();
    menu_window_close();
}

void menu_softkey_quit() {
    // Nothing is released on this way out, so keys that were toggled on stay down when the window
    // is gone.
    keyboard_ghosting();
    menu_window_close();
}

}  // namespace

void menu_softkey_open() {
    // The version is read from main_rom, the ROM in use, and not from menu_rom_version, which may
    // already hold a choice for the next reset.
    const bool newer = main_rom[ROM_VERSION_OFFSET] > LAST_VERSION_WITH_OLD_KEYBOARD;
    // Built ahead of the content because it is needed twice, once in the button row and once as
    // the second argument of menu_window_open.
    zeph_widget* back = menu_button(menu_say(" QUIT ", " 戻る "), menu_softkey_quit);
    zeph_widget* content = menu_vbox({
        menu_scrolled(80, 21, ZEPH_POLICY_AUTOMATIC, ZEPH_POLICY_NEVER,
                      newer ? newer_keyboard() : older_keyboard()),
        menu_label(),
        menu_centered(menu_hbox({
            menu_button(menu_say("All key release & QUIT", " 全てオフにして戻る "), menu_softkey_release_all),
            back,
        })),
    });
    menu_window_open(content, back);
}
