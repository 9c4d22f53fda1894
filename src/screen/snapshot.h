// Pictures of the machine's screen in numbered files, 640x400 at any window size.
#pragma once

#include <array>
#include <cstdint>

#include "range.h"

enum { SNAPSHOT_BMP = 0, SNAPSHOT_PPM = 1, SNAPSHOT_RAW = 2 };

constexpr value_range SNAPSHOT_FORMAT_RANGE{SNAPSHOT_BMP, SNAPSHOT_RAW};

inline int snapshot_format = SNAPSHOT_BMP;

constexpr int SNAPSHOT_WIDTH = 640;
constexpr int SNAPSHOT_HEIGHT = 400;
constexpr uint8_t SNAPSHOT_BLACK = 16;

/// Where the snapshot draw groups draw: a palette slot or SNAPSHOT_BLACK for each pixel.
inline std::array<uint8_t, SNAPSHOT_WIDTH * SNAPSHOT_HEIGHT> snapshot_image{};

void snapshot_init();

/// Writes `file_snap` with the next free number. A failure leaves no file.
[[nodiscard]] bool snapshot_save();
