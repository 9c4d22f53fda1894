/*
 * Drives the emulated sound chip by register writes and collects its samples as waves. The
 * constructor sets the sound code's globals, resets the board and starts the devices; the set and
 * play methods then only write registers, and nothing is heard until render asks for whole frames.
 * Since settings and chip state are global, one rig must go before the next is made.
 */
#include "support/sound_rig.h"

#include <cmath>

#include "machine/intr.h"
#include "sound/mixer.h"
#include "sound/sound.h"
#include "state.h"
#include "support/files.h"

namespace {

// Channels 3 to 5 repeat the first three in the second bank: channel 4 becomes BANK_2 + 1.
int channel_offset(int channel) { return channel / 3 * BANK_2 + channel % 3; }

void set_frame_share(double share) { frame_state_count = std::lround(share * states_per_vsync); }

}  // namespace

std::vector<sound_setup> sound_setups_with_board_ii() {
    std::vector<sound_setup> setups;
    for (const sound_setup& setup : SOUND_SETUPS) {
        if (setup.board == SOUND_BOARD_II) setups.push_back(setup);
    }
    return setups;
}

std::string sound_setup_name(const testing::TestParamInfo<sound_setup>& info) { return info.param.name; }

sound_rig::sound_rig(const sound_setup& setup, int rate) {
    use_kelda = setup.kelda;
    sound_board = setup.board;
    sound_sample_rate = rate;
    sound_board_reset();
    EXPECT_TRUE(sound_start_devices());
    if (setup.board == SOUND_BOARD_II) sound_write(0x29, 0x83);
}

sound_rig::~sound_rig() { sound_stop(); }

void sound_write(int reg, int value) {
    // The register number has to go out before its value. The second bank has its own pair of
    // ports, where numbers start from 0 again.
    reg < BANK_2 ? sound_out_44(reg) : sound_out_46(reg - BANK_2);
    reg < BANK_2 ? sound_out_45(value) : sound_out_47(value);
}

void sound_write_word(int reg, int value) {
    // Low byte first: 0x1FFF puts 0xFF into reg and 0x1F into the one after it.
    sound_write(reg, value & 0xFF);
    sound_write(reg + 1, value >> 8);
}

void sound_rig::set_voice(int channel, const fm_voice& voice) {
    // The chip's registers hold the operators in the order 1, 3, 2, 4, so the voice's second goes
    // to offset 8 and its third to 4.
    constexpr int OPERATOR_OFFSETS[] = {0, 8, 4, 12};
    for (int i = 0; i < 4; ++i) {
        const fm_operator& op = voice.operators[i];
        const int at = channel_offset(channel) + OPERATOR_OFFSETS[i];
        // Fields share a byte: a dt of 3 and a mul of 1 make 0x31.
        sound_write(0x30 + at, op.dt << 4 | op.mul);
        sound_write(0x40 + at, op.tl);
        sound_write(0x50 + at, op.ks << 6 | op.ar);
        sound_write(0x60 + at, op.am << 7 | op.d1r);
        sound_write(0x70 + at, op.d2r);
        sound_write(0x80 + at, op.sl << 4 | op.rr);
        sound_write(0x90 + at, op.ssg_eg);
    }
    sound_write(0xB0 + channel_offset(channel), voice.feedback << 3 | voice.algorithm);
    if (sound_board == SOUND_BOARD_II) sound_write(0xB4 + channel_offset(channel), 0xC0);
}

void sound_rig::set_note(int channel, int fnum, int block) {
    // The high part must go first, as the chip holds it until the low byte arrives. Block 4 with
    // fnum 0x26A writes 0x22, then 0x6A.
    sound_write(0xA4 + channel_offset(channel), block << 3 | fnum >> 8);
    sound_write(0xA0 + channel_offset(channel), fnum & 0xFF);
}

void sound_rig::set_keys(int channel, int keys) {
    // Bit 2 marks the second bank: channel 4 with all four keys gives 0xF0 | 4 | 1 = 0xF5.
    sound_write(0x28, keys << 4 | channel / 3 << 2 | channel % 3);
}

void sound_rig::play(int channel, const fm_voice& voice, int fnum, int block) {
    // An attack starts when a key goes from off to on, so a channel that still sounds is released
    // first.
    set_keys(channel, 0);
    set_voice(channel, voice);
    set_note(channel, fnum, block);
    set_keys(channel, 15);
}

void sound_rig::play_ssg(int period, int volume) {
    sound_write_word(0x00, period);
    sound_write(0x07, 0x3E);
    sound_write(0x08, volume);
}

void sound_rig::select_adpcm(int address, int size) {
    sound_write(BANK_2 + 0x01, 0xC2);
    // The limits count in units of 32 bytes and the last one is included: 64 bytes at address 128
    // give 4 to 5. Address and size should be multiples of 32, since the divisions drop the rest.
    sound_write_word(BANK_2 + 0x02, address / 32);
    sound_write_word(BANK_2 + 0x04, (address + size) / 32 - 1);
    sound_write_word(BANK_2 + 0x0C, 0x1FFF);
}

void sound_rig::upload_adpcm(int address, byte_view data) {
    select_adpcm(address, std::ssize(data));
    sound_write(BANK_2 + 0x00, 0x60);
    for (const uint8_t byte : data) sound_write(BANK_2 + 0x08, byte);
    sound_write(BANK_2 + 0x00, 0x00);
}

void sound_rig::play_adpcm(double nibble_rate, bool repeat) {
    // The step is a fraction of 8 MHz / 144, about 55556 a second, scaled to 65536: a nibble rate
    // of 16000 gives 18874.
    sound_write_word(BANK_2 + 0x09, std::lround(nibble_rate / (8e6 / 144) * 65536));
    sound_write(BANK_2 + 0x0B, 0xFF);
    sound_write(BANK_2 + 0x00, repeat ? 0xB0 : 0xA0);
}

void sound_rig::set_frame_position(double share) { set_frame_share(share); }

stereo_wave sound_render(double seconds) {
    stereo_wave out{{{}, sound_sample_rate}, {{}, sound_sample_rate}};
    const size_t channels = mixer_is_stereo() ? 2 : 1;
    // Renders whole frames and at least one, so the wave may be longer than asked.
    do {
        set_frame_share(1);
        const std::span<const int16_t> frame = sound_render_frame();
        // Back to the start of a frame, so that register writes after this fall at the beginning
        // of the next one.
        set_frame_share(0);
        for (size_t i = 0; i < frame.size(); i += channels) {
            out.left.samples.push_back(frame[i]);
            // The second of a stereo pair; in mono the index is i again, so both sides get the
            // same sample.
            out.right.samples.push_back(frame[i + channels - 1]);
        }
    } while (out.left.seconds() < seconds);
    return out;
}

stereo_wave sound_rig::render(double seconds) { return sound_render(seconds); }

void sound_rig::reload_state() {
    const temp_dir dir;
    ASSERT_TRUE(statesave_to(dir / "sound.sta", statesave_sound));
    // Resetting between saving and loading wipes the running sound, so what plays on afterwards
    // has come through the file.
    sound_board_reset();
    sound_reset();
    ASSERT_TRUE(stateload_from(dir / "sound.sta", stateload_sound));
    sound_board_restore();
}
