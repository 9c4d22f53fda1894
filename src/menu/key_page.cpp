// The KEY page: what the host's function keys, cursor keys and digits do.
#include "hotkey.h"
#include "machine/keyboard.h"
#include "menu/builders.h"
#include "menu/key_combos.h"
#include "menu/pages.h"
#include "menu/softkey.h"
#include "text.h"

namespace {

// These numbers index function_f directly, with no offset, so the row for f6 edits function_f[6]
// and the last one function_f[10].
constexpr int FIRST_FREE_KEY = 6;
constexpr int LAST_FREE_KEY = 10;

// The name is padded to eleven columns, the length of IMAGE-NEXT1 and VOLUME-DOWN, so that the
// colons line up; a longer name would push its own colon to the right. The wording is picked by
// menu_say here, once, and stays as it is for as long as the list lives.
menu_text action(fkey_action value, const char* name, const char* english, const char* japanese) {
    return {text_format("%-11s : %s", name, menu_say(english, japanese)), value};
}

// FKEY_NONE has to stay the first entry, because fkey_row takes functions.front() as the text to
// show when a key has no action.
menu_choices actions() {
    return {
        action(FKEY_NONE, "-----------", "function or another key", "ファンクションまたは任意キー"),
        action(FKEY_FRATE_UP, "FRATE-UP", "Frame Rate  Up", "フレームレート 上げる "),
        action(FKEY_FRATE_DOWN, "FRATE-DOWN", "Frame Rate  Down", "フレームレート 下げる "),
        action(FKEY_VOLUME_UP, "VOLUME-UP", "Volume  Up", "音量 上げる"),
        action(FKEY_VOLUME_DOWN, "VOLUME-DOWN", "Volume  Down", "音量 下げる"),
        action(FKEY_PAUSE, "PAUSE", "Pause", "一時停止"),
        action(FKEY_RESIZE, "RESIZE", "Resize", "画面サイズ変更"),
        action(FKEY_NOWAIT, "NOWAIT", "No-Wait", "ウエイトなし"),
        action(FKEY_SPEED_UP, "SPEED-UP", "Speed Up", "速度 上げる "),
        action(FKEY_SPEED_DOWN, "SPEED-DOWN", "Speed Down", "速度 下げる "),
        action(FKEY_FULLSCREEN, "FULLSCREEN", "Full Screen Mode", "フルスクリーン切替"),
        action(FKEY_SNAPSHOT, "SNAPSHOT", "Save Screen Snapshot", "スクリーンスナップショット"),
        action(FKEY_IMAGE_NEXT1, "IMAGE-NEXT1", "Drive 1:  Next Image", "Drive 1:  次イメージ"),
        action(FKEY_IMAGE_PREV1, "IMAGE-PREV1", "Drive 1:  Prev Image", "Drive 1:  前イメージ"),
        action(FKEY_IMAGE_NEXT2, "IMAGE-NEXT2", "Drive 2:  Next Image", "Drive 2:  次イメージ"),
        action(FKEY_IMAGE_PREV2, "IMAGE-PREV2", "Drive 2:  Prev Image", "Drive 2:  前イメージ"),
        action(FKEY_NUMLOCK, "NUMLOCK", "Software NUM Lock", "ソフトウェア NUM Lock"),
        action(FKEY_RESET, "RESET", "Reset switch", "リセット スイッチ"),
        action(FKEY_KANA, "KANA", "KANA key", "カナ キー"),
        action(FKEY_ROMAJI, "ROMAJI", "KANA(ROMAJI) Key", "カナ(ローマ字入力) キー"),
        action(FKEY_CAPS, "CAPS", "CAPS Key", "CAPS キー"),
        action(FKEY_MAX_SPEED, "MAX-SPEED", "Max Speed", "速度最大設定値"),
        action(FKEY_MAX_CLOCK, "MAX-CLOCK", "Max CPU-Clock", "CPUクロック最大設定値"),
        action(FKEY_MAX_BOOST, "MAX-BOOST", "Max Boost", "ブースト最大設定値"),
        action(FKEY_STATUS, "STATUS", "Display status", "ステータス表示のオン／オフ"),
        action(FKEY_MENU, "MENU", "Go Menu-Mode", "メニュー"),
    };
}

// A function key has either an action or a key, so a choice in one combo clears the other.
zeph_widget* fkey_row(int number, const menu_choices& functions, const menu_choices& keys) {
    // function_f keeps actions and key codes in the same int and tells them apart by size: from
    // KEY88_SPACE up it is a key, below that an action. A new FKEY_ value must therefore stay
    // below KEY88_SPACE, or it would be shown as a key.
    const int assigned = function_f[number];
    const bool is_key = assigned >= KEY88_SPACE;
    // Each combo shows its own kind of assignment and the empty choice for the other kind. With
    // FKEY_PAUSE assigned, the key combo is given KEY88_INVALID; with KEY88_SPACE assigned, this
    // one is given FKEY_NONE.
    zeph_widget* function_combo = menu_combo_showing(functions, is_key ? FKEY_NONE : assigned, 42);
    zeph_widget* key_combo = menu_combo_showing(keys, is_key ? assigned : KEY88_INVALID, MENU_KEY_NAME_WIDTH);

    // Makes the handler for one combo, given the other combo and its empty entry. The handler runs
    // long after fkey_row has returned, so it holds copies of the number, the pointer and the
    // entry; a reference to the entry would dangle once the lists in menu_key_fkey_rows are gone.
    const auto assign_and_clear = [number](zeph_widget* other, const menu_text& nothing) {
        return [number, other, nothing](int value) {
            // One write replaces whatever was assigned before, action or key, so only the text of
            // the other combo is left to correct. Choosing PAUSE for f8 stores FKEY_PAUSE in
            // function_f[8] and turns the key combo to "(none)".
            function_f[number] = value;
            zeph_combo_set_text(other, nothing.text);
        };
    };
    // Both combos must exist before either handler is made, since each handler needs the pointer
    // to the other.
    menu_on_choice(function_combo, functions, assign_and_clear(key_combo, keys.front()));
    menu_on_choice(key_combo, keys, assign_and_clear(function_combo, functions.front()));
    return menu_hbox({
        menu_label(text_format(menu_say("   f%-2d key ", "   f%-2d キー "), number)),
        function_combo,
        menu_blanks(3),
        key_combo,
    });
}

zeph_widget* menu_key_fkey_rows() {
    const menu_choices functions = actions();
    const menu_choices keys = menu_key_names();
    menu_widgets rows;
    // The upper bound is included, which gives five rows, f6 to f10.
    for (int number = FIRST_FREE_KEY; number <= LAST_FREE_KEY; ++number) {
        rows.push_back(fkey_row(number, functions, keys));
    }
    return menu_vbox(rows);
}

// No button labels are passed, so cursor_key_assign supplies just the four directions, in the
// order up, down, left, right.
zeph_widget* cursor_keys() {
    return menu_key_assignment(menu_say(" Default(CursorKey) ", " 標準(カーソルキー) "),
                               menu_say(" Assign to 2,4,6,8 ", " 2,4,6,8 を割り当て "), cursor_key_mode,
                               cursor_key_assign);
}

zeph_widget* keypad_switches() {
    return menu_vbox({
        menu_check(
            menu_say("Set numeric key to TEN-key (-tenkey) ", "数字キーをテンキーに割り当てる   (-tenkey)  "),
            tenkey_emu),
        menu_check(
            menu_say("software NUM-Lock ON       (-numlock)", "ソフトウェア NUM Lock をオンする (-numlock) "),
            numlock_emu),
    });
}

}  // namespace

zeph_widget* menu_page_key() {
    return menu_vbox({
        menu_frame(menu_say(" Function key Config ", " ファンクションキー設定 "), menu_key_fkey_rows()),
        menu_frame(menu_say(" Curosr Key Config ", " カーソルキー設定 "), cursor_keys()),
        menu_hbox({
            menu_frame(menu_say(" Another Key Config ", " その他のキー設定 "), keypad_switches()),
            menu_centered(
                menu_frame(menu_say(" Software Keyboard ", "ソフトウェアキーボード"),
                           menu_centered(menu_button(menu_say("Setting", " 設定 "), menu_softkey_open)))),
        }),
    });
}
