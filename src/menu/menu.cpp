/*
 * Runs one visit to the menu, from letting go of the held keys to putting the chosen settings into
 * effect. menu_main stages the settings, builds a window with a notebook and a bottom bar, and
 * stays in zeph_main until the menu is left. A single table supplies the pages, their tab titles
 * and their shortcut keys, and its order is the order of the tabs. One accelerator group serves
 * both the notebook and the bottom bar. The number of the open page outlives the window, so the
 * next visit starts where the last one ended.
 */
#include "menu/menu.h"

#include <iterator>

#include "emu.h"
#include "host/graph.h"
#include "machine/keyboard.h"
#include "menu/bottom_bar.h"
#include "menu/builders.h"
#include "menu/pages.h"
#include "menu/visit.h"
#include "screen/draw.h"
#include "screen/screen.h"
#include "screen/status.h"

namespace {

// One tab: the function that builds its page, its title in both languages and the key that jumps
// to it.
struct menu_page_entry {
    zeph_widget* (*build)();
    const char* english;
    const char* japanese;
    int key;
};

// clang-format off
constexpr menu_page_entry menu_page_table[] = {
    {menu_page_reset,  " RESET ",  " リセット ", KEY88_F1},
    {menu_page_cpu,    " CPU ",    " CPU  ",     KEY88_F2},
    {menu_page_screen, " SCREEN ", " 画面 ",     KEY88_F3},
    {menu_page_volume, " VOLUME ", " 音量 ",     KEY88_F4},
    {menu_page_disk,   " DISK ",   " ディスク ", KEY88_F5},
    {menu_page_key,    " KEY ",    " キー ",     KEY88_F6},
    {menu_page_mouse,  " MOUSE ",  " マウス ",   KEY88_F7},
    {menu_page_tape,   " TAPE ",   " テープ ",   KEY88_F8},
    {menu_page_misc,   " MISC ",   "  他  ",     KEY88_F9},
    {menu_page_about,  " ABOUT ",  "※",         KEY88_F10},
};
// clang-format on

constexpr int PAGE_COUNT = std::size(menu_page_table);

int menu_current_page = 0;

// The machine will not hear of the keys that come up meanwhile.
void release_keys_but_locks() {
    // Both locks are read before keyboard_release_all, which would otherwise wipe out what has to
    // be restored.
    const bool kana = keyboard_is_pressed(KEY88_KANA);
    const bool caps = keyboard_is_pressed(KEY88_CAPS);
    keyboard_release_all();
    if (kana) keyboard_press(KEY88_KANA);
    if (caps) keyboard_press(KEY88_CAPS);
}

void show_status_hint() {
    status_set_message(STATUS_LEFT, STATUS_KEEP, " MENU ");
    status_set_message(STATUS_CENTER, STATUS_KEEP, "<ESC> key to return");
    status_set_message(STATUS_RIGHT, STATUS_KEEP);
    screen_refresh_status();
}

void turn_pages(zeph_widget* notebook, int count) {
    // Adding PAGE_COUNT keeps the dividend from going negative, as % would then give a negative
    // page. From page 0 a step of -1 gives (0 - 1 + 10) % 10 = 9, and from page 9 a step of +1
    // gives 20 % 10 = 0.
    zeph_notebook_set_page(notebook,
                           (zeph_notebook_get_current_page(notebook) + count + PAGE_COUNT) % PAGE_COUNT);
}

zeph_widget* create_notebook(zeph_widget* keys) {
    zeph_widget* notebook = menu_shown(zeph_notebook_new());
    for (int page = 0; page < PAGE_COUNT; ++page) {
        const menu_page_entry& entry = menu_page_table[page];
        zeph_notebook_append_page(notebook, entry.build(), menu_say(entry.english, entry.japanese));
        // The table index doubles as the notebook's page number, which holds because the pages are
        // appended in table order and nothing else is added. It is captured by value, as the loop
        // variable is gone when the key is pressed.
        zeph_accel_group_add(keys, entry.key, [notebook, page] { zeph_notebook_set_page(notebook, page); });
    }
    zeph_accel_group_add(keys, KEY88_HOME, [notebook] { turn_pages(notebook, -1); });
    zeph_accel_group_add(keys, KEY88_HELP, [notebook] { turn_pages(notebook, +1); });
    return notebook;
}

/// Returns the notebook.
zeph_widget* menu_create_window() {
    zeph_widget* window = menu_shown(zeph_window_new(ZEPH_WINDOW_TOPLEVEL));
    zeph_widget* menu_accel_group = zeph_accel_group_new();
    zeph_accel_group_attach(menu_accel_group, window);

    zeph_widget* notebook = create_notebook(menu_accel_group);
    zeph_container_add(window, menu_vbox({notebook, menu_create_bottom_bar(menu_accel_group)}));
    return notebook;
}

}  // namespace

void menu_main() {
    release_keys_but_locks();
    // Staging comes before the window is built, because the pages read the menu_ variables while
    // they are being created.
    menu_stage_settings();
    show_status_hint();

    zeph_init();
    zeph_set_mouse_cursor(!graph_set_mouse_mode());
    zeph_widget* notebook = menu_create_window();
    zeph_notebook_set_page(notebook, menu_current_page);
    zeph_main();
    // The page has to be asked for before zeph_term shuts down the toolkit that the notebook
    // belongs to.
    menu_current_page = zeph_notebook_get_current_page(notebook);
    zeph_term();

    menu_apply_cpu_settings();
    // The SCREEN page may have changed interlace_mode or the monitor settings, so the draw tables
    // are set up again, except when the program is about to quit.
    if (emu_get_request() != MODE_QUIT) screen_setup_draw_tables();
}
