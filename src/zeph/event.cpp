#include "zeph/event.h"

#include <algorithm>
#include <csignal>
#include <new>
#include <utility>

#include "host/event.h"
#include "host/wait.h"
#include "machine/key88.h"
#include "machine/keyboard.h"
#include "zeph/engine.h"
#include "zeph/present.h"
#include "zeph/screen.h"

namespace {

// In rounds of the loop.
constexpr int FEEDBACK_ROUNDS = 6;
constexpr int REPEAT_ROUNDS = 6;
constexpr int BLINK_VISIBLE_ROUNDS = 20;
constexpr int BLINK_ROUNDS = 41;

constexpr int LEFT_BUTTON = KEY88_PTR_BUTTON1;
constexpr int WHEEL_UP = KEY88_PTR_BUTTON4;
constexpr int WHEEL_DOWN = KEY88_PTR_BUTTON5;

// Only the end of a visit clears it, so a request that comes while the menu is being built still counts.
volatile std::sig_atomic_t quit_requested = 0;

bool zeph_main_running = false;
bool zeph_shift_down = false;
int repeat_count = 0;

zeph_point cell_of(int x, int y) { return {x / ZEPH_CELL_WIDTH, y / ZEPH_CELL_HEIGHT}; }

void show() {
    zeph_redraw();
    screen_menu_draw_step();
}

// Several keys may arrive in one round. Each must meet the ring, the focus and the layout that the one
// before it left, or it could reach a widget that is hidden or under a dialog by now.
void catch_up() {
    if (!zeph_redraw_pending) return;
    zeph_redraw();
    zeph_redraw_pending = true;
}

void move_focus(bool backwards) {
    const auto& ring = zeph_tab_ring;
    if (ring.empty()) return;
    const size_t now = std::find(ring.begin(), ring.end(), zeph_focus()) - ring.begin();
    const size_t forwards = now + 1 < ring.size() ? now + 1 : 0;
    zeph_widget* next = ring[backwards ? (now + ring.size() - 1) % ring.size() : forwards];
    zeph_widget_set_focus(next);
    if (next->type != ZEPH_TYPE_ADJUSTMENT && next->type != ZEPH_TYPE_LISTBOX) zeph_scroll_request_add(next);
}

void send_key_to_focus(int key) {
    zeph_widget* focus = zeph_focus();
    if (focus && focus->on_key) focus->on_key(focus, key);
}

void click() {
    zeph_widget* target = zeph_hitmap_get(zeph_mouse_cell);
    if (target) {
        zeph_widget_set_focus(target);
    } else {
        target = zeph_window_level.back().window;
    }
    if (target->on_button) target->on_button(target);
}

// The repeat belongs to a bar: whatever has taken the bar's place under the mouse is not to be clicked.
void repeat_click() {
    repeat_count = zeph_mouse_repeat ? repeat_count + 1 : 0;
    if (repeat_count < REPEAT_ROUNDS) return;
    repeat_count = 0;
    const zeph_widget* target = zeph_hitmap_get(zeph_mouse_cell);
    if (target && target->type == ZEPH_TYPE_ADJUSTMENT) zeph_event_button_press(LEFT_BUTTON);
}

}  // namespace

void zeph_init() {
    zeph_window_level.clear();
    zeph_scroll_requests_clear();
    zeph_screen_init();
    zeph_redraw_pending = false;
    zeph_shift_down = false;
    zeph_mouse_repeat = false;
    zeph_mouse_cell = cell_of(mouse_x, mouse_y);
    wait_reset();
}

void zeph_term() {
    zeph_window_level.clear();
    zeph_widget_free_all();
    quit_requested = 0;
}

void zeph_set_mouse_cursor(bool on) {
    if (std::exchange(zeph_mouse_cursor_shown, on) != on) zeph_redraw_pending = true;
}

void zeph_main() try {
    screen_menu_set_palette_dirty();
    show();
    zeph_main_running = true;
    while (!quit_requested && zeph_main_round()) wait_idle();
    zeph_main_running = false;
} catch (const std::bad_alloc&) {
    zeph_out_of_memory();
}

bool zeph_main_round() {
    zeph_blink_count = zeph_cursor_drawn ? (zeph_blink_count + 1) % BLINK_ROUNDS : 0;
    event_update();
    repeat_click();
    const bool blinks =
        zeph_cursor_drawn && (zeph_blink_count == 0 || zeph_blink_count == BLINK_VISIBLE_ROUNDS);
    if (blinks || zeph_redraw_pending) show();
    return !quit_requested;
}

void zeph_main_quit() { quit_requested = 1; }
void zeph_request_quit() { zeph_main_quit(); }

void zeph_request_full_redraw() {
    screen_menu_set_redraw();
    screen_menu_set_palette_dirty();
    zeph_screen_init();
    zeph_redraw_pending = true;
}

bool zeph_cursor_visible() { return zeph_blink_count < BLINK_VISIBLE_ROUNDS; }

void zeph_button_feedback() {
    if (zeph_main_running) {
        show();
        for (int round = 0; round < FEEDBACK_ROUNDS; ++round) wait_idle();
    }
    zeph_redraw_pending = true;
}

void zeph_event_key_press(int code) {
    zeph_mouse_repeat = false;
    if (code == KEY88_SHIFT) zeph_shift_down = true;
    if (zeph_drag_widget || zeph_window_level.empty()) return;
    catch_up();
    if (code == KEY88_TAB) {
        move_focus(zeph_shift_down);
    } else {
        zeph_accel_run(code);
        send_key_to_focus(code);
    }
}

void zeph_event_key_release(int code) {
    zeph_mouse_repeat = false;
    if (code == KEY88_SHIFT) zeph_shift_down = false;
}

// With a redraw pending, the user aimed at a picture that no longer holds.
void zeph_event_button_press(int code) {
    if (zeph_redraw_pending || zeph_window_level.empty()) return;
    if (code == LEFT_BUTTON && !zeph_drag_widget) click();
    if (code == WHEEL_UP) send_key_to_focus(KEY88_ROLLDOWN);
    if (code == WHEEL_DOWN) send_key_to_focus(KEY88_ROLLUP);
}

void zeph_event_button_release(int code) {
    zeph_mouse_repeat = false;
    if (code == LEFT_BUTTON) zeph_drag_widget = {};
}

void zeph_event_mouse_motion(int x, int y) {
    const zeph_point cell = cell_of(x, y);
    if (std::exchange(zeph_mouse_cell, cell) == cell) return;
    zeph_mouse_repeat = false;
    if (zeph_mouse_cursor_shown) zeph_redraw_pending = true;
    if (zeph_drag_widget) zeph_adjustment_drag(zeph_drag_widget, cell);
}
