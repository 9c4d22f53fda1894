// What is KELDA's own: whole-frame blocks, its timers, its volumes, and the rhythm from WAV files.
#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

#include "machine/intr.h"
#include "sound/kelda/opna.h"
#include "sound/sound.h"
#include "support/console.h"
#include "support/drum_files.h"
#include "support/files.h"
#include "support/sound_rig.h"
#include "text.h"
#include "verbose.h"

namespace {

constexpr double SILENCE = 2;

TEST(Kelda, ANoteSoundsFromTheStartOfItsFrame) {
    sound_rig rig(KELDA_I);
    // The write comes late in the frame, yet the note must fill its first 5 ms, because KELDA
    // renders a frame as one block after its writes.
    rig.set_frame_position(0.9);
    rig.play(0, fm_sine());
    EXPECT_GT(rig.render(0).right.part(0, 0.005).rms(), 5000);
}

TEST(Kelda, OneMixingLevelServesFmAndSsgOnBothSides) {
    sound_rig rig(KELDA_II);
    rig.play_ssg(284);
    const double full = rig.render(0.1).left.rms();
    sound_set_mixing_level(SOUND_MIX_FMPSG, 25);
    const stereo_wave soft = rig.render(0.1);
    EXPECT_NEAR(soft.left.rms() / full, 0.25, 0.01);
    EXPECT_NEAR(soft.right.rms() / full, 0.25, 0.01);
    EXPECT_EQ(sound_get_mixing_level(SOUND_MIX_BEEP), 60);
    // The FM level on its own changes nothing here: the listing still shows the 25 set for FM and
    // SSG together.
    EXPECT_THAT(stdout_of([] { sound_set_mixing_level(SOUND_MIX_FM, 1); }),
                testing::StartsWith("0[ch] KELDA2608 #0 Ch1 (Lt)\t:25\n1[ch] KELDA2608 #0 Ch2 (Rt)\t:25\n"));
}

TEST(Kelda, ChannelsFourToSixNeedTheirSwitch) {
    sound_rig rig(KELDA_II);
    rig.play(4, fm_sine());
    // Bit 7 of register 29h enables channels 4 to 6, and 03h clears it, so the note on channel 5
    // must not sound.
    sound_write(0x29, 0x03);
    EXPECT_LT(rig.render(0.05).left.rms(), SILENCE);
}

TEST(Kelda, TimersFollowTheTimeOfTheWritesAndNeverRunBackwards) {
    sound_rig rig(KELDA_I);
    // The timers move on when a register is written, so a write that matters to neither of them
    // brings them up to the given time before the status is read.
    const auto status_at = [&](int vsync, double share) {
        boost_frame_index = vsync;
        rig.set_frame_position(share);
        sound_write(0x0E, 0);
        return sound_port_read_status();
    };

    // Timer A takes half a frame, and timer B three quarters.
    sound_write(0x24, (1024 - 500) / 4);
    sound_write(0x26, 256 - 47);
    sound_write(0x27, 0x0F);
    EXPECT_EQ(status_at(0, 0.48), 0);
    // Going back from 0.48 to 0 adds no time and takes none away. The following steps add up from
    // there: 0.04 makes 0.52, past timer A's 0.5; 0.25 makes 0.73, still short of timer B's 0.75;
    // 0.29 makes 0.77 and sets both flags.
    EXPECT_EQ(status_at(0, 0), 0);
    EXPECT_EQ(status_at(0, 0.04), 1);
    EXPECT_EQ(status_at(0, 0.25), 1);
    EXPECT_EQ(status_at(0, 0.29), 3);

    sound_write(0x27, 0x30);
    rig.render(0);
    // With a boost of 4, a vsync is a quarter of a frame. The times below are therefore 0.9 / 4 =
    // 0.23, 1.9 / 4 = 0.48 and 2.1 / 4 = 0.53 frames, and only the last is past timer A's half
    // frame.
    boost = 4;
    sound_write(0x27, 0x05);
    EXPECT_EQ(status_at(0, 0.9), 0);
    EXPECT_EQ(status_at(1, 0.9), 0);
    EXPECT_EQ(status_at(2, 0.1), 1);
}

TEST(Kelda, CsmStrikesChannelThreeAndOnlyThenTakesItsLevel) {
    sound_rig rig(KELDA_I);
    rig.set_voice(2, fm_sine());
    rig.set_note(2);
    // Bit 7 selects CSM and bit 0 runs timer A, whose overflows strike the channel. No key is
    // written in this test.
    sound_write(0x27, 0x81);
    const double full = rig.render(0.1).left.part(0.05, 0.1).rms();
    EXPECT_GT(full, 5000);

    // With the timer stopped there are no more strikes, so the new total level has to wait. 16
    // steps of 0.75 dB make the 12 dB that appear once the timer runs again.
    sound_write(0x27, 0x80);
    sound_write(0x4E, 16);
    EXPECT_NEAR(decibels(rig.render(0.1).left.rms() / full), 0, 0.3);
    sound_write(0x27, 0x81);
    EXPECT_NEAR(decibels(rig.render(0.1).left.part(0.05, 0.1).rms() / full), -12, 0.3);
}

TEST(Kelda, SsgEgRampsDownAndThenHoldsOrEnds) {
    // Both shapes fall once and then hold, 09h at the bottom and 0Bh at the top.
    for (const auto& [shape, loud_at_the_end] : {std::pair{0x09, false}, std::pair{0x0B, true}}) {
        sound_rig rig(KELDA_II);
        rig.play(0, fm_sine({.d1r = 13, .d2r = 13, .ssg_eg = shape}));
        const wave sound = rig.render(0.4).left;
        EXPECT_LT(sound.part(0.06, 0.08).rms(), sound.part(0, 0.02).rms() / 4) << shape;
        EXPECT_EQ(sound.part(0.3, 0.4).rms() > 5000, loud_at_the_end) << shape;
    }
}

/// 64 bytes that decode to a square wave at an eighth of their rate.
const byte_vector ADPCM_SQUARE = [] {
    byte_vector bytes;
    // Sixteen repeats of four bytes make 128 samples, sixteen periods of eight, so a repeated
    // playback joins without a break.
    for (int i = 0; i < 16; ++i) bytes.insert(bytes.end(), {0x43, 0x33, 0xCB, 0xBB});
    return bytes;
}();

TEST(Kelda, AdpcmKeepsPitchAndLevelAboveTheOutputRate) {
    const auto played_at = [](int rate) {
        sound_rig rig(KELDA_II, rate);
        rig.upload_adpcm(0, ADPCM_SQUARE);
        rig.play_adpcm(10000, true);
        return rig.render(0.2).left;
    };
    // The sample runs at 10,000 Hz, so its square wave sounds at 1250 Hz. An output at 44,100 Hz
    // needs values between the samples, while one at 8000 Hz has more than one sample to each
    // output value.
    const wave interpolated = played_at(44100);
    const wave averaged = played_at(8000);
    EXPECT_NEAR(averaged.amplitude_at(1250) / interpolated.amplitude_at(1250), 1, 0.1);
}

TEST(Kelda, ExtendedStatusShowsBusyAndThenTheEnd) {
    sound_rig rig(KELDA_II);
    rig.upload_adpcm(0, ADPCM_SQUARE);
    // A set bit masks a flag. 1Bh leaves the end flag, bit 2, unmasked.
    sound_write(BANK_2 + 0x10, 0x1B);
    EXPECT_EQ(sound_port_read_status2(), 0x00);
    EXPECT_EQ(sound_port_read_status2(), 0x04) << "the end of the upload comes a read late";

    // Bit 7 clears the flags, or the end of the upload would still show during playback.
    sound_write(BANK_2 + 0x10, 0x80);
    rig.play_adpcm(8000, true);
    rig.render(0.05);
    EXPECT_EQ(sound_port_read_status2(), 0x20);
    // The same start without the repeat bit. The 128 samples last 16 ms at 8000 Hz, so the end has
    // come well within the 50 ms, and busy is gone.
    sound_write(BANK_2 + 0x00, 0xA0);
    rig.render(0.05);
    EXPECT_EQ(sound_port_read_status2(), 0x04);
}

class KeldaRhythm : public testing::Test {
protected:
    // `roms` is a member, so it exists before this body runs. The files must be in place before a
    // test builds its rig or chip, which reads them.
    KeldaRhythm() { use_drum_files(roms); }

    // The key bit comes last, so that the drum starts with the levels just written. The defaults
    // are the loudest levels on both sides.
    static void strike(int drum, int pan_and_level = 0xDF, int total_level = 0x3F) {
        sound_write(0x11, total_level);
        sound_write(0x18 + drum, pan_and_level);
        sound_write(0x10, 1 << drum);
    }

    const temp_dir roms;
};

TEST_F(KeldaRhythm, EachDrumPlaysItsFileOnceWithLevelAndPan) {
    sound_rig rig(KELDA_II);
    for (int drum = 0; drum < 6; ++drum) {
        SCOPED_TRACE(DRUMS[drum]);
        // 5Fh is the right side at full level, less one step of 0.75 dB for each drum number. With
        // 8 steps off the total, drum 0 lies 6 dB down and drum 5 lies 9.75 dB down.
        strike(drum, 0x5F - drum, 0x3F - 8);
        const stereo_wave sound = rig.render(0.15);
        EXPECT_NEAR(decibels(sound.right.part(0, 0.1).amplitude_at(drum_hz(drum)) / 10000),
                    -0.75 * (8 + drum), 0.1);
        EXPECT_LT(sound.right.part(0.101, 0.15).rms(), SILENCE);
        EXPECT_LT(sound.left.rms(), SILENCE);
    }

    strike(2);
    // With bit 7 set, the register stops the drums whose bits are set, here drum 2, instead of
    // striking them.
    sound_write(0x10, 0x84);
    EXPECT_LT(rig.render(0).left.rms(), SILENCE);
}

TEST_F(KeldaRhythm, OneBadFileSilencesAll) {
    const byte_vector good = drum_file(4);
    const auto cut = [&](size_t size) { return byte_vector(good.begin(), good.begin() + size); };
    const auto patched = [&](size_t offset, size_t size, uint32_t value) {
        byte_vector file = good;
        write_le(byte_span(file).subspan(offset, size), value);
        return file;
    };
    // The offsets show the layout: the format fields at 20 to 35, a small extra chunk at 36, and
    // the data chunk at 48. A chunk size of FFFFFFF8h is -8 in 32 bits, which the 8-byte chunk
    // header would bring to 0, so a reader would stay on the same chunk.
    const struct {
        const char* fault;
        byte_vector file;
    } cases[] = {
        {"cut in the header", cut(30)},
        {"no data chunk", cut(48)},
        {"cut in the samples", cut(good.size() - 1)},
        {"not PCM", patched(20, 2, 3)},
        {"stereo", patched(22, 2, 2)},
        {"rate 0", patched(24, 4, 0)},
        {"8 bits", patched(34, 2, 8)},
        {"a chunk that would lead back to itself", patched(40, 4, 0xFFFFFFF8)},
        {"endless samples", patched(52, 4, 0xFFFFFFFF)},
    };
    const auto expect_refusal = [] {
        const std::string message = stdout_of([] {
            // The rig is built inside the capture, because the message is printed while the files
            // are loaded.
            sound_rig rig(KELDA_II);
            // The damaged file is that of the tom, but another drum is struck, since one bad file
            // must silence the whole rhythm.
            strike(0);
            EXPECT_LT(rig.render(0).left.rms(), SILENCE);
        });
        EXPECT_EQ(message, "(Loading Rhythm file is failure[FAILED])..");
    };

    verbose_proc = 1;
    for (const auto& [fault, file] : cases) {
        SCOPED_TRACE(fault);
        write_file(roms / "2608_TOM.WAV", file);
        expect_refusal();
    }
    // A missing file counts as a bad one.
    std::remove((roms / "2608_TOM.WAV").c_str());
    expect_refusal();
}

TEST_F(KeldaRhythm, EachUnitOfTheChipHasItsVolumeAndItsMuteBit) {
    using register_writes = std::vector<std::pair<int, int>>;
    // The writes start one voice of each unit, and the mute bits name the same voices: 1 is the
    // second FM channel, 8 the third SSG channel, 9 the ADPCM and 13 drum 3.
    const struct {
        int mute_bit;
        void (kelda_opna::*set_volume)(int);
        register_writes writes;
    } units[] = {
        {1, &kelda_opna::set_volume_fm, {{0x4D, 0}, {0x5D, 31}, {0xA5, 0x24}, {0xA1, 0}, {0x28, 0x81}}},
        {8, &kelda_opna::set_volume_psg, {{0x04, 200}, {0x07, 0x3B}, {0x0A, 15}}},
        {9, &kelda_opna::set_volume_adpcm, {{0x101, 0xC0}, {0x10A, 0x80}, {0x10B, 0xFF}, {0x100, 0xA0}}},
        {13, &kelda_opna::set_volume_rhythm_total, {{0x11, 0x3F}, {0x1B, 0xDF}, {0x10, 0x08}}},
    };
    for (const auto& unit : units) {
        // Uses a new chip for each reading, so neither volume nor mask carries over. It drives the
        // chip directly, without the board or the mixer.
        const auto level = [&](int volume, int mask) {
            kelda_opna chip(8'000'000, sound_rig::RATE);
            (chip.*unit.set_volume)(volume);
            chip.set_channel_mask(mask);
            for (const auto& [reg, value] : unit.writes) chip.set_reg(reg, value);
            std::vector<kelda_pair> block(2000);
            chip.mix(block);
            wave sound{{}, sound_rig::RATE};
            for (const kelda_pair& pair : block) sound.samples.push_back(pair.left);
            return sound.rms();
        };
        const int bit = 1 << unit.mute_bit;
        // Volumes are in half decibels, so -12 means -6 dB. The mask mutes all the other voices,
        // which shows that their bits leave this one alone.
        EXPECT_NEAR(decibels(level(-12, 0xFFFF & ~bit) / level(0, 0)), -6, 0.1) << unit.mute_bit;
        EXPECT_LT(level(0, bit), SILENCE) << unit.mute_bit;
    }
}

}  // namespace
