// What only TALO does: writes in the middle of a frame, its own drums, and its way with the rarer modes.
#include <gtest/gtest.h>

#include <algorithm>

#include "machine/intr.h"
#include "sound/sound.h"
#include "support/sound_rig.h"

namespace {

/// Where in the wave it first sounds, from 0 to 1.
double onset(const wave& sound) {
    // Silence must be exactly 0 for this to work. A wave with no sound at all gives 1.
    const auto first =
        std::find_if(sound.samples.begin(), sound.samples.end(), [](double sample) { return sample != 0; });
    return static_cast<double>(first - sound.samples.begin()) / sound.samples.size();
}

TEST(Talo, AWriteIsHeardFromItsMomentInTheFrame) {
    for (const sound_setup& setup : {TALO_I, TALO_II}) {
        for (const bool fm : {true, false}) {
            sound_rig rig(setup);
            rig.set_frame_position(0.5);
            fm ? rig.play(0, fm_sine()) : rig.play_ssg(1);
            EXPECT_NEAR(onset(rig.render(0).left), 0.5, 0.01) << setup.name << " " << fm;
        }
    }

    // With a boost of 4, one output frame covers four emulated ones. A write at 0.4 of the one
    // with index 2 is due at (2 + 0.4) / 4 = 0.6.
    boost = 4;
    boost_frame_index = 2;
    sound_rig rig(TALO_I);
    rig.set_frame_position(0.4);
    rig.play(0, fm_sine());
    EXPECT_NEAR(onset(rig.render(0).left), 0.6, 0.01);
}

TEST(Talo, TimerAKeysChannel3InCsmMode) {
    sound_rig rig(TALO_I);
    rig.set_voice(2, fm_sine());
    rig.set_note(2);
    // Mode 0 goes first, so that its silence is not spoiled by a note keyed in the other pass.
    // Voice and note are set without a key, which leaves the timer as the only thing that can
    // start the sound.
    for (const int mode : {0x00, 0x80}) {
        sound_write(0x27, mode);
        sound_port_timer_over(SOUND_TIMER_A);
        sound_write(0x27, 0);
        EXPECT_EQ(rig.render(0).left.rms() > 1000, mode == 0x80);
    }
}

TEST(Talo, SsgEnvelopeRepeatsAlternatesAndHolds) {
    // A fall takes 55 ms. The digits tell whether the start and the end of the first three are loud.
    const struct {
        int shape;
        const char* loud;
    } cases[] = {{8, "101010"},  {9, "100000"},  {10, "100110"}, {11, "101111"},
                 {12, "010101"}, {13, "011111"}, {14, "011001"}, {15, "010000"}};
    // Shape 10, "100110", falls, rises and falls again. Shape 9 falls once and stays quiet, while
    // 11 falls once and then holds loud.
    for (const auto& [shape, loud] : cases) {
        sound_rig rig(TALO_I);
        rig.play(0, fm_sine({.mul = 4, .d1r = 19, .d2r = 19, .sl = 4, .ssg_eg = shape}));
        const wave sound = rig.render(0.17).left;
        std::string heard;
        // Pairs of moments just after the start and just before the end of each 55 ms stretch, for
        // example 0.059 and 0.104 within 0.055 to 0.110.
        for (const double time : {0.003, 0.049, 0.059, 0.104, 0.114, 0.159}) {
            heard += sound.part(time, time + 0.003).rms() > 500 ? '1' : '0';
        }
        EXPECT_EQ(heard, loud) << "shape " << shape;
    }
}

TEST(Talo, KeysOfChannels4To6NeedTheirSwitchAndDataItsOwnBank) {
    sound_rig rig(TALO_II);
    // Bit 7, the switch for the upper three channels, is left clear.
    sound_write(0x29, 0x03);
    rig.set_voice(0, fm_sine());
    rig.set_note(0, 1038, 5);
    rig.play(3, fm_sine());
    // 880 is the note given to channel 0, which set_note does not key. The key sent for index 3
    // has therefore fallen to index 0.
    EXPECT_NEAR(rig.render(0.1).left.pitch(), 880, 2);

    sound_out_44(0x4C);
    sound_out_46(0x4C);
    // 127 would silence an operator of the sounding channel. The register was last selected
    // through port 46, so data at port 45 must have no effect and the tone goes on.
    sound_out_45(127);
    EXPECT_GT(rig.render(0).left.rms(), 1000);
}

TEST(Talo, CpuFeedsTheAdpcmUnit) {
    sound_rig rig(TALO_II);
    sound_write_word(BANK_2 + 0x09, 0x1000);
    sound_write(BANK_2 + 0x0B, 0x80);
    sound_write(BANK_2 + 0x00, 0x80);
    for (const int sign : {1, -1}) {
        // 0x77 holds two of the largest upward steps and 0xFF two of the largest downward ones.
        // The last sample is compared, once the output has settled: 32768 * 128 / 512 = 8192, with
        // either sign.
        sound_write(BANK_2 + 0x08, sign > 0 ? 0x77 : 0xFF);
        EXPECT_NEAR(rig.render(0).left.samples.back(), sign * 32768 * 0x80 / 512, 1);
    }
}

stereo_wave strike(sound_rig& rig, int drum, int level = 0xDF) {
    // The top two bits of the level switch the left and right sides and the low five set the
    // loudness, so 0xDF is both sides at full.
    sound_write(0x18 + drum, level);
    sound_write(0x10, 1 << drum);
    return rig.render(0.7);
}

TEST(Talo, EachDrumHasItsLengthAndItsRegister) {
    sound_rig rig(TALO_II);
    sound_write(0x11, 0x3F);
    const struct {
        int bytes;
        double low_hz, high_hz;
    } drums[] = {{0x1C0, 50, 130},    {0x280, 500, 4000}, {0x1740, 4000, 7000},
                 {0x180, 6000, 9000}, {0x280, 130, 220},  {0x80, 1000, 3000}};
    for (int drum = 0; const auto& [bytes, low_hz, high_hz] : drums) {
        SCOPED_TRACE(drum);
        // A byte holds two samples, played at 8 MHz / 432, about 18519 Hz. The first drum has
        // 0x1C0 = 448 bytes, so 896 samples or 48 ms. The longest, 0x1740 bytes, takes 643 ms and
        // still fits the 0.7 s that strike renders.
        const double length = 2 * bytes / (8e6 / 432);
        const wave sound = strike(rig, drum++).left;
        const wave body = sound.part(0.1 * length, 0.9 * length);
        EXPECT_GT(body.pitch(), low_hz);
        EXPECT_LT(body.pitch(), high_hz);
        EXPECT_GT(sound.part(0, 0.2 * length).rms(), 1000);
        EXPECT_GT(sound.part(0.9 * length, length).rms(), 0);
        EXPECT_EQ(sound.part(length + 0.001, 1).rms(), 0);
    }
}

TEST(Talo, RhythmFollowsLevelsPanAndDump) {
    sound_rig rig(TALO_II);
    // Nothing has written the total level in 0x11 yet, so even a drum at full level is silent.
    EXPECT_EQ(strike(rig, 2).left.rms(), 0);

    sound_write(0x11, 0x3F);
    const double full = strike(rig, 2).left.rms();
    // Total level and drum level add up in steps of 0.75 dB: 5 + 3 = 8 steps make 6 dB. 0x5F also
    // drops the left side bit.
    sound_write(0x11, 0x3F - 5);
    const stereo_wave soft = strike(rig, 2, 0x5F - 3);
    EXPECT_NEAR(decibels(soft.right.rms() / full), -6, 0.1);
    EXPECT_EQ(soft.left.rms(), 0);

    sound_set_mixing_level(SOUND_MIX_RHYTHM, 200);
    // The total is still 5 steps down and the drum 3, again -6 dB. A mixing level of 200 doubles
    // the amplitude and brings it back to full.
    EXPECT_NEAR(strike(rig, 2, 0xDF - 3).left.rms() / full, 1, 0.01);

    sound_write(0x10, 0x04);
    // Bit 7 turns the key into a dump, which cuts off the drum started just before.
    sound_write(0x10, 0x84);
    EXPECT_EQ(rig.render(0).left.rms(), 0);
}

}  // namespace
