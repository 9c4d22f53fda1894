/*
 * Opens the SDL display and copies to it from a 16-bit offscreen surface that other code draws
 * into. `graph_open_screen` does the whole job in order: it starts the video, sets a mode,
 * allocates the surface, and works out pointers and status colours from the resulting geometry.
 * `graph_resize` and `graph_change_status` run it again when the wishes no longer match the open
 * display. Pixels drawn offscreen stay unseen until one of the update functions copies them.
 * Reopening replaces the surface, so pointers into it must be read afresh afterwards.
 */
#include "host/graph.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <span>
#include <string>

#include "emu.h"
#include "host/event.h"
#include "run.h"
#include "text.h"
#include "verbose.h"
#include "version.h"

namespace {

constexpr int SCREEN_DEPTH = 16;
// The status area is 20 rows high, so 3 rows stay free above the panes.
constexpr int STATUS_PANE_HEIGHT = 17;
constexpr int KEY_REPEAT_DELAY_MS = 500;
constexpr int KEY_REPEAT_INTERVAL_MS = 30;

/// The least margin in full screen: the status area lies in the lower one.
constexpr int LEAST_MARGIN_Y = STATUS_AREA_HEIGHT;

struct screen_size_row {
    int width;
    int height;
    int margin_y;  ///< in full screen, where it makes up a common video mode
};

// Indexed by the SCREEN_SIZE values. With both margins the full screen modes are 320x240, 640x480
// and 1280x1024.
constexpr screen_size_row screen_size_table[] = {{320, 200, 20}, {640, 400, 40}, {1280, 800, 112}};

struct surface_deleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

SDL_Surface* display_surface = nullptr;  ///< SDL's own
std::unique_ptr<SDL_Surface, surface_deleter> offscreen_surface;

// Set once by `graph_init` from the wished window size, and used again whenever a window is
// opened.
int window_margin_x = 0;
int window_margin_y = 0;

/// That of the mode. A window opened anew has none, and a restarted video subsystem has forgotten it.
std::string caption = VELMORA_TITLE;

void report(const std::string& text) {
    if (verbose_proc) std::fputs(text.c_str(), stdout);
}

bool report_result(bool success) {
    report(success ? "OK\n" : "FAILED\n");
    return success;
}

uint32_t video_flags(bool fullscreen) {
    return SDL_HWPALETTE | (fullscreen ? SDL_FULLSCREEN : 0) | (doublebuf ? SDL_DOUBLEBUF : 0) |
           (hwsurface ? SDL_HWSURFACE : 0);
}

bool driver_forces_fullscreen(const std::string& driver) {
    return driver == "dga" || driver == "svgalib" || driver == "DSp";
}

// Finds the largest size that some mode can hold with the least margins, that is 1280x840, 640x440
// or 320x240. If 1024x768 is the largest mode, the answer is SCREEN_SIZE_FULL, which also serves
// when nothing fits or no list is given.
int largest_fullscreen_size() {
    SDL_Rect** const modes = SDL_ListModes(nullptr, video_flags(true));
    if (!modes) return SCREEN_SIZE_FULL;
    // SDL returns -1 in place of a list when any size will do, so this must be tested before the
    // pointer is followed.
    if (reinterpret_cast<intptr_t>(modes) == -1) return SCREEN_SIZE_DOUBLE;

    for (int size = SCREEN_SIZE_DOUBLE; size >= SCREEN_SIZE_HALF; --size) {
        const screen_size_row& row = screen_size_table[size];
        for (SDL_Rect** mode = modes; *mode; ++mode) {
            if ((*mode)->w >= row.width && (*mode)->h >= row.height + 2 * LEAST_MARGIN_Y) return size;
        }
    }
    return SCREEN_SIZE_FULL;
}

void force_fullscreen() {
    screen_size_max = largest_fullscreen_size();
    // The negative value makes `open_display` fail instead of falling back to a window.
    fullscreen_switchable = -1;
    use_fullscreen = 1;
    hide_mouse_available = false;
}

// Here `window_height` covers the screen and both margins. For a window the status area comes on
// top of that, while in full screen `open_fullscreen` takes it out of the lower margin afterwards.
void set_geometry(int size, int margin_x, int margin_y) {
    screen_size_now = size;
    screen_offset_x = margin_x;
    screen_offset_y = margin_y;
    screen_area_width = screen_size_table[size].width;
    screen_area_height = screen_size_table[size].height;
    window_width = screen_area_width + 2 * margin_x;
    window_height = screen_area_height + 2 * margin_y;
}

bool set_video_mode(int height, bool fullscreen) {
    // SDL keeps coordinates and the bytes of a row in 16 bits, and does not check what it is asked for.
    constexpr int LIMIT = std::numeric_limits<int16_t>::max();
    // At 2 bytes a pixel the widest row is 16383 pixels, or 32766 bytes. `height` is passed
    // separately because it may include the status area, which `window_height` leaves out.
    if (window_width * SCREEN_DEPTH / 8 > LIMIT || height > LIMIT) return false;

    display_surface = SDL_SetVideoMode(window_width, height, SCREEN_DEPTH, video_flags(fullscreen));
    // Follows the mode that was really set, so a failed attempt leaves this false.
    graph_is_fullscreen = display_surface && fullscreen;
    return display_surface != nullptr;
}

/// Takes the wished size or else the next smaller one, each with its own margins or else with the least.
bool open_fullscreen() {
    report("  Trying full screen mode ... ");
    // From SCREEN_SIZE_FULL the attempts are 640x480, 640x440 and then 320x240, which comes up
    // twice because both of its margins are 20.
    for (int size = screen_size; size >= SCREEN_SIZE_HALF; --size) {
        for (const int margin_y : {screen_size_table[size].margin_y, LEAST_MARGIN_Y}) {
            set_geometry(size, 0, margin_y);
            report(text_format("(%dx%d) ... ", window_width, window_height));
            if (set_video_mode(window_height, true)) {
                // Leaves the height above the status area, as for a window. In 640x480 it becomes
                // 460: the screen fills rows 40 to 439, and the status area rows 460 to 479.
                window_height -= STATUS_AREA_HEIGHT;
                return report_result(true);
            }
        }
    }
    return report_result(false);
}

bool open_window() {
    report("  Opening window ... ");
    set_geometry(screen_size, window_margin_x, window_margin_y);
    return report_result(set_video_mode(window_height + (show_status ? STATUS_AREA_HEIGHT : 0), false));
}

bool open_display() {
    if (use_fullscreen) {
        if (open_fullscreen()) return true;
        // Clearing the wish keeps it in step with the window opened below, or `graph_resize` would
        // see a difference and try full screen again.
        use_fullscreen = 0;
        if (fullscreen_switchable < 0) return false;
    }
    return open_window();
}

void report_video_mode() {
    const SDL_Surface& display = *display_surface;
    const SDL_PixelFormat& format = *display.format;
    report(text_format("    VideoMode %dx%d->%dx%dx%d(%d)  -%c%c%c  R:%x G:%x B:%x\n", window_width,
                       window_height, display.w, display.h, format.BitsPerPixel, format.BytesPerPixel,
                       display.flags & SDL_HWSURFACE ? 'H' : 'S', display.flags & SDL_DOUBLEBUF ? 'D' : '-',
                       display.flags & SDL_FULLSCREEN ? 'F' : '-', format.Rmask, format.Gmask, format.Bmask));
}

bool allocate_offscreen() {
    report("  Allocating screen buffer ... ");
    // The status area has its rows here even while a window hides it, so its pointers are valid
    // either way. Zero masks leave the layout to SDL, whose default at 16 bits is the 5-6-5 that
    // `graph_pixel` packs.
    offscreen_surface.reset(SDL_CreateRGBSurface(
        SDL_SWSURFACE, window_width, window_height + STATUS_AREA_HEIGHT, SCREEN_DEPTH, 0, 0, 0, 0));
    return report_result(offscreen_surface != nullptr);
}

// Takes `window_width` as the row stride, which is right only while SDL adds no padding. SDL
// rounds rows up to 4 bytes, and the widths in use are multiples of 16 pixels.
void lay_out_offscreen() {
    surface_top = static_cast<host_pixel*>(offscreen_surface->pixels);
    screen_top = surface_top + screen_offset_y * window_width + screen_offset_x;
    status_area_top = surface_top + window_height * window_width;

    // The outer panes take a fifth each and the middle one the rest, so that no column is lost:
    // 128, 384 and 128 at a width of 640.
    const int side = window_width / 5;
    host_pixel* const panes = status_area_top + (STATUS_AREA_HEIGHT - STATUS_PANE_HEIGHT) * window_width;
    status_pane_width = {side, window_width - 2 * side, side};
    status_pane_top = {panes, panes + side, panes + window_width - side};
    status_pane_height.fill(STATUS_PANE_HEIGHT);
}

host_pixel pixel_of(uint32_t rrggbb) {
    return graph_pixel({static_cast<uint8_t>(rrggbb >> 16), static_cast<uint8_t>(rrggbb >> 8),
                        static_cast<uint8_t>(rrggbb)});
}

bool start_video() { return SDL_WasInit(SDL_INIT_VIDEO) || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }

bool graph_open_screen(bool first) {
    report(first ? "Initializing Graphic System (SDL)" : "Restarting Graphic System (SDL)");
    if (!start_video()) {
        report(" ... FAILED\n");
        return false;
    }
    const std::string driver = graph_driver_name();
    report("\n  VideoDriver ... " + (driver.empty() ? "???" : driver) + "\n");
    // Asked at the first opening alone, since the settings made here last through later ones.
    if (first && driver_forces_fullscreen(driver)) force_fullscreen();

    if (!open_display()) return false;
    report_video_mode();
    graph_set_caption(caption);
    if (!allocate_offscreen()) return false;
    lay_out_offscreen();
    status_pixel = {pixel_of(status_bg), pixel_of(status_fg), pixel_of(0x000000),
                    pixel_of(0xFFFFFF),  pixel_of(0xFF0000),  pixel_of(0x00FF00)};

    // A restarted video subsystem has forgotten the keyboard's settings as well as the pointer's.
    event_switch_mode();
    // The result is ignored, as a missing joystick is no reason to fail.
    if (use_joy) event_joystick_init();
    graph_check_interp();
    status_shown = show_status;
    return true;
}

void reopen_screen() {
    if (graph_open_screen(false)) return;
    std::fprintf(stderr, "Sorry : Graphic System Fatal Error !!!\n");
    run_fatal_exit();
}

void quit_video() {
    // The surface is freed while the video subsystem still runs. The display surface belongs to
    // SDL and goes with the subsystem, so its pointer is just dropped.
    offscreen_surface.reset();
    display_surface = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SDL_Rect make_rect(int x, int y, int width, int height) {
    return {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<uint16_t>(width),
            static_cast<uint16_t>(height)};
}

/// From pixels of the 640x400 screen to those of the open size.
int scaled(int length) { return (length << screen_size_now) / 2; }

// In full screen the area lies in the lower margin and stays visible, so it is copied there even
// when the status is switched off.
bool has_status_area() { return status_shown || graph_is_fullscreen; }

bool blit(SDL_Rect source) {
    // SDL writes the clipped rectangle back into its target argument. Working on copies keeps the
    // caller's rectangles whole for the later steps in `show`.
    SDL_Rect target = source;
    return SDL_UpperBlit(offscreen_surface.get(), &source, display_surface, &target) >= 0;
}

void blit_or_warn(SDL_Rect source) {
    if (!blit(source)) std::fprintf(stderr, "SDL: Warn: Unsuccessful blitting\n");
}

void show(std::span<SDL_Rect> rects) {
    for (const SDL_Rect& rect : rects) blit_or_warn(rect);
    if (display_surface->flags & SDL_DOUBLEBUF) {
        SDL_Flip(display_surface);
        // The other buffer needs them too.
        for (const SDL_Rect& rect : rects) blit(rect);
    } else {
        SDL_UpdateRects(display_surface, static_cast<int>(rects.size()), rects.data());
    }
}

rgb_color mixture(rgb_color a, rgb_color b) {
    // Each half is rounded down, so 255 with 255 gives 254. That makes the same pixel as 255,
    // because `graph_pixel` drops the low three bits.
    const auto mean = [](uint8_t x, uint8_t y) -> uint8_t { return x / 2 + y / 2; };
    return {mean(a.red, b.red), mean(a.green, b.green), mean(a.blue, b.blue)};
}

}  // namespace

void graph_sdl_init() {
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL Error: %s\n", SDL_GetError());
    }
}

void graph_sdl_quit() { SDL_Quit(); }

std::string graph_driver_name() {
    // The video may have failed at the start of the program, and work by now.
    std::array<char, 32> name{};
    return start_video() && SDL_VideoDriverName(name.data(), name.size()) ? name.data() : "";
}

bool graph_init() {
    const screen_size_row& row = screen_size_table[screen_size];
    // Must run before the display opens, while `window_width` and `window_height` still hold the
    // wish. A wish of 700x450 at 640x400 gives margins of 30 and 25, rounded down to 24 and 24,
    // and so a window of 688x448. The multiple of 8 also keeps the row width free of padding.
    window_margin_x = std::max(window_width - row.width, 0) / 2 & ~7;
    window_margin_y = std::max(window_height - row.height, 0) / 2 & ~1;
    return graph_open_screen(true);
}

void graph_term() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_WM_GrabInput(SDL_GRAB_OFF);
    quit_video();
}

bool graph_resize() {
    // Even with nothing to reopen, `use_interp` may have changed, so it is applied here.
    if (graph_is_fullscreen == (use_fullscreen != 0) && screen_size_now == screen_size) {
        graph_check_interp();
        return false;
    }
    // The video restarts on the way into or out of full screen. A change from one window size to
    // another keeps it running.
    if (graph_is_fullscreen || use_fullscreen) quit_video();
    reopen_screen();
    return true;
}

graph_status_change graph_change_status() {
    if (status_shown == (show_status != 0)) return GRAPH_STATUS_SAME;
    // Full screen has room for the area in either case, so the wish is merely noted. A window's
    // height depends on it and needs a new opening.
    if (graph_is_fullscreen) {
        status_shown = show_status;
        return GRAPH_STATUS_RECORDED;
    }
    reopen_screen();
    return GRAPH_STATUS_REOPENED;
}

bool graph_check_interp() {
    half_interp_active = screen_size_now == SCREEN_SIZE_HALF && use_interp;
    return half_interp_active;
}

// Changes the lookup tables alone: pixels already drawn hold their colours until they are drawn
// again. The mixture of a colour with itself equals its entry in `color_pixel`.
void graph_set_palette(const palette_rgb& palette) {
    std::transform(palette.begin(), palette.end(), color_pixel.begin(), graph_pixel);
    for (int i = 0; i < PALETTE_COLORS; ++i) {
        for (int k = 0; k < PALETTE_COLORS; ++k) {
            color_mix_pixel[i][k] = graph_pixel(mixture(palette[i], palette[k]));
        }
    }
}

void graph_update_all() {
    blit_or_warn(make_rect(0, 0, window_width, window_height + (has_status_area() ? STATUS_AREA_HEIGHT : 0)));
    SDL_Flip(display_surface);
}

void graph_update_rects(int x0, int y0, int x1, int y1, bool pane0, bool pane1, bool pane2) {
    std::array<SDL_Rect, 1 + STATUS_PANES> rects{};
    size_t count = 0;
    if (x0 >= 0) {
        // Both ends are scaled before subtracting. At half size, columns 1 to 4 become 0 to 2, two
        // pixels wide, whereas scaling the length 3 would give one and lose a column.
        rects[count++] = make_rect(screen_offset_x + scaled(x0), screen_offset_y + scaled(y0),
                                   scaled(x1) - scaled(x0), scaled(y1) - scaled(y0));
    }
    const bool changed[STATUS_PANES] = {pane0, pane1, pane2};
    // `x` moves on past unchanged panes too, so each rectangle starts at its own pane.
    for (int pane = 0, x = 0; pane < STATUS_PANES; x += status_pane_width[pane++]) {
        if (changed[pane] && has_status_area()) {
            rects[count++] = make_rect(x, window_height, status_pane_width[pane], STATUS_AREA_HEIGHT);
        }
    }
    show(std::span(rects).first(count));
}

void graph_set_caption(const std::string& text) {
    caption = text;
    SDL_WM_SetCaption(caption.c_str(), caption.c_str());
}

bool graph_set_mouse_mode() {
    const bool running = emu_get_mode() == MODE_EXEC;
    const bool grabbed = graph_is_fullscreen || (running && grab_mouse);
    // While the machine runs, a grabbed pointer is also hidden. In other modes it is hidden in
    // full screen when `menucursor` is set, and then `mouse_relative` is true there as well.
    const bool hidden = running ? grabbed || hide_mouse : graph_is_fullscreen && menucursor;

    // A delay of 0 turns SDL's key repeat off, so a key held while the machine runs gives a single
    // press.
    SDL_EnableKeyRepeat(running ? 0 : KEY_REPEAT_DELAY_MS, running ? 0 : KEY_REPEAT_INTERVAL_MS);
    SDL_ShowCursor(hidden ? SDL_DISABLE : SDL_ENABLE);
    SDL_WM_GrabInput(grabbed ? SDL_GRAB_ON : SDL_GRAB_OFF);
    mouse_relative = hidden && grabbed;
    return !hidden;
}
