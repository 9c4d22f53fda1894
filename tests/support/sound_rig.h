// The sound system alone, without CPU or audio device: ports in, samples out.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "bytes.h"
#include "machine/sound_board.h"
#include "support/wave.h"

struct sound_setup {
    const char* name;
    int kelda;
    int board;
};

constexpr sound_setup TALO_I{"TaloI", 0, SOUND_BOARD_I};
constexpr sound_setup TALO_II{"TaloII", 0, SOUND_BOARD_II};
constexpr sound_setup KELDA_I{"KeldaI", 1, SOUND_BOARD_I};
constexpr sound_setup KELDA_II{"KeldaII", 1, SOUND_BOARD_II};

/// The rendering tests run on each of these.
constexpr sound_setup SOUND_SETUPS[] = {TALO_I, TALO_II, KELDA_I, KELDA_II};

std::vector<sound_setup> sound_setups_with_board_ii();
std::string sound_setup_name(const testing::TestParamInfo<sound_setup>& info);

/// On by default, at once and at full level, until the key is let go.
struct fm_operator {
    int tl = 0;
    int mul = 1;
    int dt = 0;
    int ks = 0;
    int ar = 31;
    int d1r = 0;
    int d2r = 0;
    int sl = 0;
    int rr = 15;
    bool am = false;
    int ssg_eg = 0;
};

constexpr fm_operator FM_MUTED{.tl = 127};

struct fm_voice {
    int algorithm = 7;
    int feedback = 0;
    std::array<fm_operator, 4> operators{FM_MUTED, FM_MUTED, FM_MUTED, {}};  ///< 1 to 4
};

/// A sine wave from operator 4 alone.
constexpr fm_voice fm_sine(fm_operator carrier = {}) {
    return {7, 0, {FM_MUTED, FM_MUTED, FM_MUTED, carrier}};
}

/// Both sides are the same in mono.
struct stereo_wave {
    wave left;
    wave right;
};

/// Added to a register of the second bank.
constexpr int BANK_2 = 0x100;

/// Through the board's ports.
void sound_write(int reg, int value);
void sound_write_word(int reg, int value);

/// Whole frames of the sound system that runs, at least one, until `seconds` have passed.
stereo_wave sound_render(double seconds);

/// Only one can exist at a time.
class sound_rig {
public:
    static constexpr int RATE = 44100;

    explicit sound_rig(const sound_setup& setup, int rate = RATE);
    sound_rig(const sound_rig&) = delete;
    sound_rig& operator=(const sound_rig&) = delete;
    ~sound_rig();

    /// Channels count from 0. The default note is 440 Hz.
    void set_voice(int channel, const fm_voice& voice);
    void set_note(int channel, int fnum = 1038, int block = 4);
    void set_keys(int channel, int keys);
    void play(int channel, const fm_voice& voice, int fnum = 1038, int block = 4);

    /// The tone of SSG channel A alone.
    void play_ssg(int period, int volume = 15);

    /// Selects `size` bytes of 8-bit memory from `address`, both multiples of 32.
    void select_adpcm(int address, int size);
    void upload_adpcm(int address, byte_view data);
    void play_adpcm(double nibble_rate, bool repeat = false);

    /// Moves the emulated time to that share of the frame.
    void set_frame_position(double share);

    /// Whole frames, at least one, until `seconds` have passed.
    stereo_wave render(double seconds);

    /// Saves the board, resets the sound system as a state load does, and loads the board again.
    void reload_state();
};
