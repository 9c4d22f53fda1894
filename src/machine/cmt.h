// The cassette recorder: a T88 or raw image to load, and a raw image that saving appends to.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "machine/device_file.h"
#include "range.h"

constexpr value_range CMT_SPEED_RANGE{0, 65535};

inline int cmt_intr = 1;   ///< bytes arrive at the baud rate, rather than when the status is polled
inline int cmt_wait = 1;   ///< the silences of a T88 image take their time
inline int cmt_speed = 0;  ///< baud; 0 leaves it to port 30h

constexpr int CMT_NO_BYTE = -1;

inline uint32_t cmt_read_count = 0;  ///< bytes since the start of the tape
inline int cmt_wait_count = 0;       ///< character periods until the end of a silence
inline int cmt_held_byte = 0;        ///< the byte after that silence, or CMT_NO_BYTE

[[nodiscard]] bool cmt_open_load(const std::string& name);
[[nodiscard]] bool cmt_open_save(const std::string& name);
void cmt_close_load();
void cmt_close_save();

/// Identifies the load image and rewinds it. On failure the image is closed.
[[nodiscard]] bool cmt_check_image();

/// After a state load: an image that is opened before `cmt_end_resume` winds on to the loaded counts.
void cmt_prepare_resume();
void cmt_end_resume();

/// Of the load image; nothing without one.
[[nodiscard]] std::optional<device_progress> cmt_tell();

bool cmt_has_load_image();
bool cmt_has_save_image();
bool cmt_is_set();
bool cmt_is_loading();
bool cmt_is_saving();

/// There is a load image, and its end has not been met.
bool cmt_can_read();

/// The next byte, whatever silence lies before it.
[[nodiscard]] std::optional<uint8_t> cmt_read_byte();

/// The byte, if any, that one more character period brings.
[[nodiscard]] std::optional<uint8_t> cmt_receive(int baud, int character_bits);
void cmt_write_byte(uint8_t byte);

/// The motor stops, and the tape runs on for a byte.
void cmt_drop_byte();

/// Reads a machine-code recording straight into memory, up to its end or its first fault.
void cmt_direct_load();
