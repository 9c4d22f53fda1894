// The adjustment, a value in a range with the bar that moves it, and the two widgets that show one: the
// scale and the scrolled window.
#include <algorithm>
#include <cmath>
#include <utility>

#include "machine/key88.h"
#include "zeph/engine.h"

namespace {

// An automatic bar is shorter than this.
constexpr int HORIZONTAL_LIMIT = 64;
constexpr int VERTICAL_LIMIT = 20;

enum bar_action { STEP_BACK, STEP_FORWARD, PAGE_BACK, PAGE_FORWARD };

// One variable serves every bar. It changes only in press, which compares it with the new action
// to notice a held button about to reverse.
bar_action last_action = STEP_BACK;

zeph_adjustment_data& bar_of(zeph_widget* adjustment) { return adjustment->as<zeph_adjustment_data>(); }

// -1 and `length` are the arrows.
int cell_along(const zeph_adjustment_data& bar, zeph_point cell) {
    // Taking off the back arrow makes cell 0 the first cell of the bar itself, so the result can
    // be compared directly with `slider` and `length`.
    return (bar.horizontal ? cell.x - bar.origin.x : cell.y - bar.origin.y) - (bar.arrows ? 1 : 0);
}

// Emits only when the value differs after clamping, so a press against the end of the range stays
// silent. Mouse and keys come through here, while zeph_adjustment_set_value alone emits nothing.
void move_to(zeph_widget* adjustment, int value) {
    const int before = bar_of(adjustment).value;
    zeph_adjustment_set_value(adjustment, value);
    if (bar_of(adjustment).value != before) zeph_signal_emit(adjustment, "value_changed");
}

// The result may lie outside the range. press needs it unclamped to see that a bound is reached,
// and move_to clamps it afterwards.
int value_after(const zeph_adjustment_data& bar, bar_action action) {
    const int amount = action == STEP_BACK || action == STEP_FORWARD ? bar.step : bar.page;
    return bar.value + (action == STEP_BACK || action == PAGE_BACK ? -amount : amount);
}

// A held button repeats up to a bound, or until the slider has passed the mouse and would turn back.
void press(zeph_widget* adjustment, bar_action action) {
    const bar_action previous = std::exchange(last_action, action);
    // minmax puts both pairs in the same order, so one test catches paging back after forward and
    // forward after back. With `zeph_mouse_repeat` clear, the opposite page goes through.
    if (zeph_mouse_repeat && std::minmax(previous, action) == std::minmax(PAGE_BACK, PAGE_FORWARD)) {
        zeph_mouse_repeat = false;
        return;
    }
    const auto& bar = bar_of(adjustment);
    const int value = value_after(bar, action);
    // Judged by the unclamped target: in a range of 0 to 10, a step from 8 to 9 keeps repeating,
    // while a step to 10 is the last one.
    zeph_mouse_repeat = value > bar.lower && value < bar.upper;
    move_to(adjustment, value);
}

void on_button(zeph_widget* adjustment) {
    const auto& bar = bar_of(adjustment);
    if (!bar.movable()) return;
    const int cell = cell_along(bar, zeph_mouse_cell);
    // `slider` and `length` date from the last zeph_bar_lay_out, so a click is judged by the laid
    // out bar. The slider's own cell starts a drag, and the cells on either side of it page.
    if (cell == bar.slider) {
        zeph_drag_widget = adjustment;
    } else if (cell < bar.slider) {
        press(adjustment, cell < 0 ? STEP_BACK : PAGE_BACK);
    } else {
        press(adjustment, cell >= bar.length ? STEP_FORWARD : PAGE_FORWARD);
    }
}

// Only a vertical bar has page keys. Any key that does not fit the bar's direction yields nullopt.
std::optional<bar_action> key_action(const zeph_adjustment_data& bar, int key) {
    if (key == (bar.horizontal ? KEY88_LEFT : KEY88_UP)) return STEP_BACK;
    if (key == (bar.horizontal ? KEY88_RIGHT : KEY88_DOWN)) return STEP_FORWARD;
    if (!bar.horizontal && key == KEY88_ROLLDOWN) return PAGE_BACK;
    if (!bar.horizontal && key == KEY88_ROLLUP) return PAGE_FORWARD;
    return std::nullopt;
}

void on_key(zeph_widget* adjustment, int key) {
    const auto& bar = bar_of(adjustment);
    const auto action = key_action(bar, key);
    // Any key that arrives here ends the repeating of a held button, even one that moves nothing.
    zeph_mouse_repeat = false;
    if (action && bar.movable()) move_to(adjustment, value_after(bar, *action));
}

// Of the values that a cell stands for, one on the even grid over the whole bar is preferred.
int value_of_cell(const zeph_adjustment_data& bar, int cell) {
    // The end cells stand for exactly the two bounds, so both can be reached by dragging. It also
    // means that `length` is at least 3 when `length - 1` divides below.
    if (cell == 0) return bar.lower;
    if (cell == bar.length - 1) return bar.upper;
    const float low = bar.lower + (cell - 1) * bar.value_per_cell();
    const float high = bar.lower + cell * bar.value_per_cell();
    const float grid = static_cast<float>(bar.upper - bar.lower) / (bar.length - 1);
    // The largest grid value not above `high`. For a cell that spans 22 to 33 on a grid of 10, 33
    // / 10 truncates to 3 and gives 30, which lies inside and is taken. Without a grid value
    // inside, the middle of the cell is used.
    const float on_grid = std::trunc(std::trunc(high / grid) * grid);
    return static_cast<int>(low < on_grid && on_grid <= high ? on_grid : (low + high) / 2);
}

// The inverse of value_of_cell: the first and last cells are kept for the exact bounds, and the
// values between share the cells from 1 to `length - 2`. With `lower` 0 and 10 values per cell, 25
// falls in cell 3.
int slider_cell(const zeph_adjustment_data& bar) {
    if (bar.value == bar.lower) return 0;
    if (bar.value == bar.upper) return bar.length - 1;
    if (!bar.movable()) return 0;
    // The min keeps a value just below `upper` out of the last cell.
    return std::min(static_cast<int>((bar.value - bar.lower) / bar.value_per_cell() + 1.0), bar.length - 2);
}

// A missing adjustment is created here and belongs to the scrolled window. A given one is only
// linked by `parent`, and `owns_adjustment` remembers the difference for set_axis_size.
zeph_scroll_axis make_axis(zeph_widget* scrolled, zeph_widget* given, bool horizontal) {
    zeph_widget* adjustment = given ? given : zeph_own(scrolled, zeph_adjustment_new(0, 0, 7, 1, 10));
    adjustment->parent = scrolled;
    bar_of(adjustment).horizontal = horizontal;
    bar_of(adjustment).arrows = true;
    return {.adjustment = adjustment, .owns_adjustment = !given};
}

void set_axis_size(zeph_scroll_axis& axis, int size) {
    axis.size = size;
    // Only an adjustment made by make_axis follows the size: 20 cells give a page of 17, 8 cells
    // the minimum of 10. A given one keeps the increments of its creator.
    if (axis.owns_adjustment) zeph_adjustment_set_increments(axis.adjustment, 1, std::max(size - 3, 10));
}

// A click on the scrolled window passes the focus to a list box inside it. An absent child or one
// of another type leaves the focus alone.
void focus_list(zeph_widget* scrolled) {
    zeph_widget* child = scrolled->child();
    if (child && child->type == ZEPH_TYPE_LISTBOX) zeph_widget_set_focus(child);
}

}  // namespace

zeph_widget* zeph_adjustment_new(int value, int lower, int upper, int step, int page) {
    zeph_widget* adjustment = zeph_widget_alloc(ZEPH_TYPE_ADJUSTMENT, zeph_adjustment_data{});
    adjustment->on_button = on_button;
    adjustment->on_key = on_key;
    // The range has to be set before the value, which is clamped to the range in force at that
    // moment.
    zeph_adjustment_set_range(adjustment, lower, upper);
    zeph_adjustment_set_value(adjustment, value);
    zeph_adjustment_set_increments(adjustment, step, page);
    return adjustment;
}

int zeph_adjustment_get_value(const zeph_widget* adjustment) {
    return adjustment->as<zeph_adjustment_data>().value;
}

void zeph_adjustment_set_value(zeph_widget* adjustment, int value) {
    auto& bar = bar_of(adjustment);
    value = std::clamp(value, bar.lower, bar.upper);
    // exchange stores the new value and returns the old one, so an unchanged value costs no
    // redraw.
    if (std::exchange(bar.value, value) != value) zeph_redraw_pending = true;
}

void zeph_adjustment_set_range(zeph_widget* adjustment, int lower, int upper) {
    auto& bar = bar_of(adjustment);
    bar.lower = lower;
    // An upper bound below the lower one collapses the range to `lower`, since clamp requires
    // ordered bounds. The value is pulled into the new range without a signal.
    bar.upper = std::max(upper, lower);
    bar.value = std::clamp(bar.value, bar.lower, bar.upper);
    zeph_redraw_pending = true;
}

void zeph_adjustment_set_arrows(zeph_widget* adjustment, bool on) {
    if (std::exchange(bar_of(adjustment).arrows, on) != on) zeph_redraw_pending = true;
}

// A length of 2 or less leaves the choice to zeph_bar_natural_length.
void zeph_adjustment_set_length(zeph_widget* adjustment, int cells) {
    if (std::exchange(bar_of(adjustment).fixed_length, cells) != cells) zeph_redraw_pending = true;
}

void zeph_adjustment_set_increments(zeph_widget* adjustment, int step, int page) {
    bar_of(adjustment).step = step;
    bar_of(adjustment).page = page;
}

void zeph_adjustment_drag(zeph_widget* adjustment, zeph_point cell) {
    const auto& bar = bar_of(adjustment);
    const int along = cell_along(bar, cell);
    // Positions on the arrows or beyond are ignored, so the value stays where the drag last put
    // it.
    if (bar.movable() && along >= 0 && along < bar.length) move_to(adjustment, value_of_cell(bar, along));
}

int zeph_bar_natural_length(const zeph_adjustment_data& bar) {
    if (bar.fixed_length > 2) return bar.fixed_length;
    const int span = bar.upper - bar.lower + 1;
    // Rounds the values per cell up far enough to stay under the limit. A horizontal range of 0 to
    // 99 has a span of 100, so 100 / 64 + 1 makes 2 values per cell and a bar of 50 cells.
    const int values_per_cell = span / (bar.horizontal ? HORIZONTAL_LIMIT : VERTICAL_LIMIT) + 1;
    return span / values_per_cell;
}

void zeph_bar_lay_out(zeph_adjustment_data& bar, int length) {
    // The length must be stored first, because slider_cell reads it.
    bar.length = length;
    bar.slider = slider_cell(bar);
}

zeph_widget* zeph_hscale_new(zeph_widget* adjustment) {
    zeph_widget* scale = zeph_widget_alloc(ZEPH_TYPE_HSCALE, zeph_scale_data{});
    // Without an adjustment the scale gets one from 0 to 10. Either kind is made horizontal below,
    // whatever it was before.
    if (!adjustment) adjustment = zeph_adjustment_new(0, 0, 10, 1, 2);
    adjustment->parent = scale;
    bar_of(adjustment).horizontal = true;
    scale->as<zeph_scale_data>().adjustment = adjustment;
    return scale;
}

void zeph_scale_set_value_pos(zeph_widget* scale, zeph_position position) {
    scale->as<zeph_scale_data>().value_position = position;
    zeph_redraw_pending = true;
}

void zeph_scale_set_draw_value(zeph_widget* scale, bool on) {
    scale->as<zeph_scale_data>().draw_value = on;
    zeph_redraw_pending = true;
}

zeph_widget* zeph_scrolled_window_new(zeph_widget* horizontal, zeph_widget* vertical) {
    zeph_widget* scrolled = zeph_widget_alloc(ZEPH_TYPE_SCROLLED_WINDOW);
    // The data is filled in after the allocation because make_axis needs the finished widget as
    // the parent of both adjustments.
    scrolled->data =
        zeph_scrolled_data{make_axis(scrolled, horizontal, true), make_axis(scrolled, vertical, false)};
    scrolled->on_button = focus_list;
    return scrolled;
}

void zeph_scrolled_window_set_policy(zeph_widget* scrolled, zeph_policy horizontal, zeph_policy vertical) {
    scrolled->as<zeph_scrolled_data>().horizontal.policy = horizontal;
    scrolled->as<zeph_scrolled_data>().vertical.policy = vertical;
    zeph_redraw_pending = true;
}

void zeph_scrolled_window_set_size(zeph_widget* scrolled, int width, int height) {
    set_axis_size(scrolled->as<zeph_scrolled_data>().horizontal, width);
    set_axis_size(scrolled->as<zeph_scrolled_data>().vertical, height);
}
