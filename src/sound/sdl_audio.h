// The host's audio device, through SDL.
#pragma once

#include <cstdint>
#include <span>

inline int sdl_buffer_size = 2048;  ///< in samples
inline int sdl_buffer_num = 4;

/// A device that is already open stays as it is.
[[nodiscard]] bool sdl_audio_open(int rate, bool stereo);
void sdl_audio_close();

/// Never waits: what the device has no room for is dropped.
void sdl_audio_write(std::span<const int16_t> samples);
