// The screen's work of each frame: whether it is drawn at all, the blinking, and the way from the machine's
// memories to the host's display.
#pragma once

#include <array>
#include <cstdint>

#include "range.h"

constexpr value_range FRAMESKIP_RANGE{1, 65536};

/// The values of `frameskip_rate` that the hot keys and the menu offer: the divisors of the nominal rate.
inline constexpr std::array FRAME_PERIODS{1, 2, 3, 4, 5, 6, 10, 12, 15, 20, 30, 60};
constexpr int FRAMES_A_SECOND = 60;

inline int frameskip_rate = 4;  ///< one real frame in so many is due for drawing
inline int use_autoskip = 1;    ///< the frame pacing may drop due frames

inline bool draw_skip_next = false;  ///< the frame pacing is late: drop the next due frame
inline bool draw_skipped = false;    ///< one was dropped; the frame pacing clears this

// What has changed since the last drawn frame.
inline bool screen_full_redraw = true;
inline bool screen_palette_dirty = true;

/// Non-zero for each graphic VRAM address that was written. In the 640x400 mode the refresh repeats lines
/// 0-199 as lines 200-399.
inline std::array<uint8_t, 0x8000> screen_dirty_map{};

/// Blink steps since power-on. Any value will do.
inline int blink_counter = 0;

/// Called at the start of the display phase of every real frame.
void screen_vsync_refresh();

/// Draws everything now, whatever the frame counters say.
void screen_force_redraw();

/// Draws the status fields that have changed.
void screen_refresh_status();

/// Repaints the background of the status area.
void screen_refresh_status_area();

/// Fits the CRTC's blink cycle to `frameskip_rate`. Returns the due frames of one blink step.
int screen_set_blink_period();

/// Makes the next frame a due one.
void screen_reset_frame_count();

[[nodiscard]] bool statesave_scrn();
[[nodiscard]] bool stateload_scrn();
