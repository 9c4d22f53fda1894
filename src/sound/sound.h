// The front of the sound system: it picks the engine that plays the board, runs it and the beeper frame by
// frame, and carries the board's port accesses to them.
#pragma once

#include <cstdint>
#include <span>

#include "range.h"

class sound_engine;

/// Whether sound is wanted; while the system is started, whether its output runs.
inline int use_sound = 1;
inline int use_kelda = 0;
inline int sound_close_in_menu = 0;

constexpr int SOUND_DEFAULT_RATE = 22050;
inline int sound_sample_rate = SOUND_DEFAULT_RATE;

// In percent. The first three are the mixing levels that a start begins with.
constexpr value_range SOUND_LEVEL_RANGE{0, 100};
constexpr value_range SOUND_SAMPLE_LEVEL_RANGE{0, 200};  ///< rhythm and ADPCM
inline int sound_fm_volume = 100;
inline int sound_psg_volume = 20;
inline int sound_beep_volume = 60;
inline int sound_rhythm_volume = 100;
inline int sound_adpcm_volume = 100;

/// In dB. The output does not depend on it.
constexpr value_range SOUND_MASTER_VOLUME_RANGE{-32, 0};
inline int sound_master_volume = 0;

void sound_set_default_rate();

/// Always true: when the sound fails, the program runs on without.
bool sound_start();
void sound_stop();
bool sound_is_started();
void sound_reset();
void sound_frame_update();

/// With -close, these let go of the audio device and take it again.
void sound_pause_output();
void sound_resume_output();

/// What `sound_start` and `sound_frame_update` do short of the audio device, to render without one. A stereo
/// frame is pairs of left and right.
[[nodiscard]] bool sound_start_devices();
std::span<const int16_t> sound_render_frame();

/// The engine that was started, also while the output is closed. Null without one.
sound_engine* sound_get_engine();

constexpr int SOUND_TIMER_A = 0;
constexpr int SOUND_TIMER_B = 1;

// These do nothing while the output does not run.
void sound_port_timer_over(int timer);
uint8_t sound_port_read_data();
uint8_t sound_port_read_status();
uint8_t sound_port_read_status2();
void sound_port_write_address(uint8_t value);
void sound_port_write_data(uint8_t value);
void sound_port_write_address2(uint8_t value);
void sound_port_write_data2(uint8_t value);
void sound_port_beep_write(uint8_t value);

enum sound_mix_kind : int {
    SOUND_MIX_LIST = -1,
    SOUND_MIX_PSG = 0,
    SOUND_MIX_FM = 1,
    SOUND_MIX_BEEP = 2,
    SOUND_MIX_RHYTHM = 3,
    SOUND_MIX_ADPCM = 4,
    SOUND_MIX_FMPSG = 5,
};

/// 0 for a kind that the engine and board do not have.
int sound_get_mixing_level(int kind);

/// Returns the level after clamping. A kind that the engine does not have prints the mixer's channels.
int sound_set_mixing_level(int kind, int level);

/// There is no master volume: the getter gives 0, and the setter only returns the clamped value.
int sound_get_master_volume();
int sound_set_master_volume(int volume);
