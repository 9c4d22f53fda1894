/*
 * Builds the row under the menu's pages and folds its quick part in and out. Building the row also
 * fills the static pointers, through which show_fold later reaches the widgets; it is called once
 * at the end of building and again at each click on the fold button. EXIT and MONITOR leave the
 * menu directly, while QUIT asks first.
 */
#include "menu/bottom_bar.h"

#include "host/graph.h"
#include "hotkey.h"
#include "machine/key88.h"
#include "machine/main_board.h"
#include "menu/builders.h"
#include "menu/menu.h"
#include "menu/visit.h"
#include "message/dialog.h"
#include "monitor/monitor.h"

namespace {

/// With its separator.
constexpr int QUICK_BAR_WIDTH = 19;

// Kept apart from the widgets, so a bar that is built again comes up as it was left.
bool menu_quick_bar_folded = true;

zeph_widget* quick_bar = nullptr;
zeph_widget* quick_separator = nullptr;
zeph_widget* fold_label = nullptr;
zeph_widget* fold_filler = nullptr;

// The filler is shown exactly when the quick part is hidden. It has the same width, so the buttons
// to the right stay in place.
void show_fold() {
    menu_shown(quick_bar, !menu_quick_bar_folded);
    menu_shown(quick_separator, !menu_quick_bar_folded);
    menu_shown(fold_filler, menu_quick_bar_folded);
    zeph_label_set_text(fold_label, menu_quick_bar_folded ? ">>" : "<<");
}

void menu_quick_bar_fold() {
    menu_quick_bar_folded = !menu_quick_bar_folded;
    show_fold();
}

// The screen has three rows left for the bar, so the fourth BASIC mode goes beside the third.
zeph_widget* menu_create_quick_bar() {
    // The choices only go into the menu_quick_ variables; no handler acts on them until RST is
    // clicked.
    const menu_widgets modes = menu_radios(
        {{"V2 ", BASIC_V2}, {"V1H", BASIC_V1H}, {"V1S", BASIC_V1S}, {"N", BASIC_N}}, menu_quick_basic);
    const menu_widgets clocks = menu_radios({{"4MHz", 1}, {"8MHz", 0}}, menu_quick_clock_4mhz);
    return menu_hbox({
        menu_vbox({modes[0], modes[1], modes[2]}),
        menu_vbox({clocks[0], clocks[1], modes[3]}),
        menu_button("RST", menu_quick_bar_reset),
    });
}

/// The blanks that bring the bar to the width of the screen.
int padding() {
    // The MONITOR button accounts for the difference: 17 - 6 = 11 cells in English, 13 - 1 = 12 in
    // Japanese. A label of another length needs new numbers here.
    if (menu_lang == MENU_ENGLISH) return monitor_enabled ? 6 : 17;
    return monitor_enabled ? 1 : 13;
}

void ask_to_quit() {
    menu_dialog_create();
    menu_dialog_add_label(menu_say(" *** QUIT NOW, REALLY ? *** ", "本当に終了して、よろしいか？"));
    menu_dialog_add_separator();
    menu_dialog_add_button(menu_say("   OK   (F12) ", " 終了 (F12) "), [] { menu_leave(MODE_QUIT); });
    // F12 also opens this dialog, so pressing it twice quits.
    menu_dialog_add_accel(KEY88_F12);
    menu_dialog_finish(menu_say(" CANCEL (ESC) ", " 取消 (ESC) "));
}

zeph_widget* with_key(zeph_widget* keys, int key, zeph_widget* button) {
    zeph_accel_group_add(keys, key, button, "clicked");
    return button;
}

}  // namespace

zeph_widget* menu_create_bottom_bar(zeph_widget* keys) {
    zeph_widget* bar = menu_hbox({
        quick_bar = menu_create_quick_bar(),
        quick_separator = menu_vseparator(),
        menu_button_around(fold_label = menu_label(), menu_quick_bar_fold),
        fold_filler = menu_blanks(QUICK_BAR_WIDTH),
        menu_blanks(padding()),
        menu_centered(menu_switch(menu_say("Status(F11)", "ステータス(F11)"), status_shown,
                                  [](int) { hotkey_status(); })),
        monitor_enabled ? menu_button(menu_say(" MONITOR ", " モニター "), [] { menu_leave(MODE_MONITOR); })
                        : nullptr,
        with_key(keys, KEY88_F12, menu_button(menu_say(" QUIT(F12) ", " 終了(F12) "), ask_to_quit)),
        with_key(keys, KEY88_ESC,
                 menu_button(menu_say(" EXIT(ESC) ", " 戻る(ESC) "), [] { menu_leave(EXEC_GO); })),
    });
    // Needed last: the builders have shown every part, and the fold button has no text yet.
    show_fold();
    return menu_at_right(bar);
}
