// The host's display: a window or the full screen, and the offscreen surface that the screen is drawn into.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "range.h"

/// Red, green and blue in 5, 6 and 5 bits. Green's lowest bit is always clear.
using host_pixel = uint16_t;

struct rgb_color {
    uint8_t red;
    uint8_t green;
    uint8_t blue;

    bool operator==(const rgb_color&) const = default;
};

constexpr int PALETTE_COLORS = 16;
using palette_rgb = std::array<rgb_color, PALETTE_COLORS>;

constexpr host_pixel graph_pixel(rgb_color color) {
    return (color.red >> 3) << 11 | (color.green >> 3) << 6 | (color.blue >> 3);
}

enum { SCREEN_SIZE_HALF, SCREEN_SIZE_FULL, SCREEN_SIZE_DOUBLE };

/// The entries of `status_pixel`.
enum {
    STATUS_PIXEL_BG,
    STATUS_PIXEL_FG,
    STATUS_PIXEL_BLACK,
    STATUS_PIXEL_WHITE,
    STATUS_PIXEL_RED,
    STATUS_PIXEL_GREEN,
};

constexpr int STATUS_AREA_HEIGHT = 20;
constexpr int STATUS_PANES = 3;

constexpr value_range WINDOW_SIZE_RANGE{1, 65536};
constexpr value_range STATUS_COLOR_RANGE{0, 0xFFFFFF};

// What the user wishes.
inline int screen_size = SCREEN_SIZE_FULL;
inline int use_fullscreen = 0;
inline int show_status = 1;
inline int use_interp = 1;  ///< mix neighbouring colours at half size
inline int hwsurface = 1;
inline int doublebuf = 0;
inline int menucursor = 1;  ///< in full screen, only the toolkit's own pointer shows
inline int hide_mouse = 0;
inline int grab_mouse = 0;
inline int use_joy = 1;
inline int status_bg = 0xD6D6D6;
inline int status_fg = 0x000000;

// The wished size until the display opens. From then on the surface's row stride in pixels, and its height
// above the status area.
inline int window_width = 0;
inline int window_height = 0;

// What the display is and allows.
inline int screen_size_now = SCREEN_SIZE_FULL;
inline int screen_size_max = SCREEN_SIZE_DOUBLE;
inline int fullscreen_switchable = 1;  ///< -1 when the video driver has no windows
inline bool graph_is_fullscreen = false;
inline bool hide_mouse_available = true;
inline bool status_shown = false;
inline bool half_interp_active = false;
inline bool mouse_relative = false;  ///< the pointer is hidden and grabbed, so only its motion counts

// Where things lie in the offscreen surface. All of it changes when the display is opened again.
inline int screen_area_width = 0;
inline int screen_area_height = 0;
inline int screen_offset_x = 0;
inline int screen_offset_y = 0;
inline host_pixel* surface_top = nullptr;
inline host_pixel* screen_top = nullptr;
inline host_pixel* status_area_top = nullptr;
inline std::array<host_pixel*, STATUS_PANES> status_pane_top{};
inline std::array<int, STATUS_PANES> status_pane_width{};
inline std::array<int, STATUS_PANES> status_pane_height{};

constexpr host_pixel black_pixel = 0;
inline std::array<host_pixel, 6> status_pixel{};
inline std::array<host_pixel, PALETTE_COLORS> color_pixel{};

/// The mixture of two colours, for the half size.
inline std::array<std::array<host_pixel, PALETTE_COLORS>, PALETTE_COLORS> color_mix_pixel{};

/// A failure is reported, and shows again in `graph_init`.
void graph_sdl_init();
void graph_sdl_quit();

/// SDL's name for its video driver; empty when there is none.
std::string graph_driver_name();

[[nodiscard]] bool graph_init();
void graph_term();

/// Applies `screen_size` and `use_fullscreen`. True when the display was opened again, and so is blank.
/// Failing to open it is fatal.
bool graph_resize();

enum graph_status_change { GRAPH_STATUS_SAME, GRAPH_STATUS_RECORDED, GRAPH_STATUS_REOPENED };

/// Applies `show_status`. Failing to open the display again is fatal.
graph_status_change graph_change_status();

/// Applies `use_interp`, and returns `half_interp_active`.
bool graph_check_interp();

void graph_set_palette(const palette_rgb& palette);

/// Shows the whole offscreen surface.
void graph_update_all();

/// Shows a rectangle of the 640x400 screen (ends exclusive; none when `x0` is negative) and status panes.
void graph_update_rects(int x0, int y0, int x1, int y1, bool pane0, bool pane1, bool pane2);

void graph_set_caption(const std::string& text);

/// Sets key repeat, pointer and grab for the current mode. True when the system's pointer shows.
bool graph_set_mouse_mode();
