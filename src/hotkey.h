// What the function keys can be made to do. Each action confirms itself on the status line.
#pragma once

/// A function key's assignment is one of these, or a KEY88 code.
enum fkey_action : int {
    FKEY_NONE,
    FKEY_FRATE_UP,
    FKEY_FRATE_DOWN,
    FKEY_VOLUME_UP,
    FKEY_VOLUME_DOWN,
    FKEY_PAUSE,
    FKEY_RESIZE,
    FKEY_NOWAIT,
    FKEY_SPEED_UP,
    FKEY_SPEED_DOWN,
    FKEY_FULLSCREEN,
    FKEY_IMAGE_NEXT1,
    FKEY_IMAGE_PREV1,
    FKEY_IMAGE_NEXT2,
    FKEY_IMAGE_PREV2,
    FKEY_NUMLOCK,
    FKEY_RESET,
    FKEY_KANA,
    FKEY_ROMAJI,
    FKEY_CAPS,
    FKEY_SNAPSHOT,
    FKEY_STATUS,
    FKEY_MENU,
    FKEY_MAX_SPEED,
    FKEY_MAX_CLOCK,
    FKEY_MAX_BOOST,
};

constexpr int DEFAULT_MAX_SPEED = 1600;
constexpr double DEFAULT_MAX_CLOCK = 63.8976;
constexpr int DEFAULT_MAX_BOOST = 16;

// What the three MAX actions switch to.
inline int fn_max_speed = DEFAULT_MAX_SPEED;
inline double fn_max_clock = DEFAULT_MAX_CLOCK;
inline int fn_max_boost = DEFAULT_MAX_BOOST;

void hotkey_frate_up();
void hotkey_frate_down();
void hotkey_volume_up();
void hotkey_volume_down();
void hotkey_speed_up();
void hotkey_speed_down();
void hotkey_nowait();
void hotkey_pause();
void hotkey_menu();
void hotkey_snapshot();

/// Opens the display again for `screen_size` and `use_fullscreen`.
void hotkey_resize();

/// Shows or hides the status line.
void hotkey_status();

// Each of these switches between its argument and the normal value.
void hotkey_max_speed(int percent);
void hotkey_max_clock(double mhz);
void hotkey_max_boost(int factor);

/// An image key goes down: the drive looks empty for as long as it is held.
void hotkey_image_hold(int drive);

/// The key comes up: the next (+1) or the previous (-1) image of the file goes in.
void hotkey_image_step(int drive, int step);
