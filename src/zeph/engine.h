// What the toolkit's modules share while a menu is open: the window stack, the mouse and pending work.
#pragma once

#include <cstddef>
#include <vector>

#include "zeph/widget.h"

constexpr size_t MAX_WINDOW_LEVEL = 8;

struct zeph_level {
    zeph_ref window;
    zeph_ref focus;
};

/// From the bottom; the last is the current level.
inline std::vector<zeph_level> zeph_window_level;

inline bool zeph_redraw_pending = false;

inline zeph_point zeph_mouse_cell;
inline bool zeph_mouse_cursor_shown = false;

/// The loop presses the left button again and again while this is set.
inline bool zeph_mouse_repeat = false;

/// The adjustment whose slider the mouse holds.
inline zeph_ref zeph_drag_widget;

/// Counts rounds while a text cursor is on the screen.
inline int zeph_blink_count = 0;
inline bool zeph_cursor_drawn = false;

/// The widgets of the current level that can take the focus, in the order of TAB, as of the last redraw.
inline std::vector<zeph_ref> zeph_tab_ring;

/// The focus of the current level, if any.
zeph_widget* zeph_focus();

/// Runs the accelerator that the top window has for `key`, if any.
void zeph_accel_run(int key);

bool zeph_cursor_visible();

/// Holds the picture for a moment, so that a pressed button is seen pressed.
void zeph_button_feedback();

/// Asks that the widget be scrolled into view when it is next drawn.
void zeph_scroll_request_add(zeph_widget* widget);
void zeph_scroll_requests_clear();
