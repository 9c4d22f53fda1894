/*
 * Checks what a program sees of the sound board: registers read back, the ADPCM memory behind its
 * ports, timer interrupts, the busy flag, and sound after a saved state is loaded. Simple cases
 * call the port functions directly on a rig. Where timing or a whole machine matters, small Z80
 * programs run in an emulator; one counts interrupts in main memory, the other plays a chord from
 * tables of register writes. The old-state tests hide a block of a saved file by renaming it, load
 * the file, and then call `sound_board_restore` before they listen.
 */
#include "machine/sound_board.h"

#include <gmock/gmock.h>

#include "filename.h"
#include "machine/intr.h"
#include "machine/memory.h"
#include "run.h"
#include "sound/sound.h"
#include "state.h"
#include "state_file.h"
#include "support/console.h"
#include "support/emulator.h"
#include "support/sound_rig.h"
#include "text.h"

namespace {

using testing::Each;
using testing::ElementsAre;

constexpr double CHIP_RATE = 8e6 / 144;
constexpr int NOTE_BLOCK = 4;

double fm_hz(int fnum) { return fnum * CHIP_RATE / (1 << (21 - NOTE_BLOCK)); }

// The register is selected first and read second. `second_position` asks the board at its other
// place among the ports.
uint8_t read_reg(uint8_t reg, bool second_position = false) {
    sound_out_44(reg);
    return sound_in_45(second_position);
}

TEST(SoundBoard, OnlyTheSsgAndTheIdentificationCanBeRead) {
    sound_rig rig(TALO_II);
    sound_write(0x01, 0xA5);
    EXPECT_EQ(read_reg(0x01), 0xA5);
    EXPECT_EQ(read_reg(0x0E), 0xFF);
    EXPECT_EQ(read_reg(0x29), 0);

    // The identification depends on the ports that are open. With A8h to ADh it reads 1 at the
    // second position and 0 at the first, and with 46h and 47h it reads 1 at the first.
    sound_port_mask = SOUND_PORTS_44_45 | SOUND_PORTS_A8_AD;
    EXPECT_EQ(read_reg(0xFF), 0);
    EXPECT_EQ(read_reg(0xFF, true), 1);
    sound_port_mask = SOUND_PORTS_44_45 | SOUND_PORTS_46_47;
    EXPECT_EQ(read_reg(0xFF), 1);
}

TEST(SoundBoard, CpuWritesAndReadsTheAdpcmMemory) {
    sound_rig rig(TALO_II);
    sound_write_word(BANK_2 + 0x0C, 0xFFFF);
    // This memory type counts addresses in units of 4 bytes, so 100h is byte 400h. Start and stop
    // name the same unit, and as the stop unit is included, the transfer is 4 bytes long.
    sound_write(BANK_2 + 0x01, 0x00);
    sound_write_word(BANK_2 + 0x02, 0x100);
    sound_write_word(BANK_2 + 0x04, 0x100);
    sound_write(BANK_2 + 0x00, 0x60);
    for (const uint8_t byte : {11, 22, 33, 44}) {
        EXPECT_EQ(sound_in_46(), SOUND_EVENT_BRDY);
        sound_write(BANK_2 + 0x08, byte);
    }
    EXPECT_EQ(sound_in_46(), SOUND_EVENT_BRDY | SOUND_EVENT_EOS);
    EXPECT_EQ(read_le32(adpcm_ram, 0x400), 0x2C21160BU);

    sound_write(BANK_2 + 0x00, 0x20);
    sound_out_46(0x08);
    std::vector<int> bytes;
    std::vector<int> ready;
    for (int i = 0; i < 6; ++i) {
        // Cleared before each read, so that the flag shows whether this very read raised it.
        sound2_FLAG_BRDY = 0;
        bytes.push_back(sound_in_47());
        ready.push_back(sound2_FLAG_BRDY);
    }
    // Two reads come back empty before the data starts. The ready flag is no longer raised from
    // the fifth read on, and the sixth returns 0.
    EXPECT_THAT(bytes, ElementsAre(0, 0, 11, 22, 33, 0));
    EXPECT_THAT(ready, ElementsAre(1, 1, 1, 1, 0, 0));
}

TEST(SoundBoard, BoardIHasNoAdpcmMemoryToTouch) {
    sound_rig rig(TALO_I);
    rig.upload_adpcm(0, byte_vector(32, 0x5A));
    EXPECT_THAT(byte_view(adpcm_ram).first(32), Each(0));
    EXPECT_EQ(rig.render(0).left.rms(), 0);
}

TEST(SoundBoard, AnOldStateFileGetsItsPrescalerSwitchesFromTheDivider) {
    sound_rig rig(TALO_I);
    const temp_dir dir;
    const std::string path = dir / "old.sta";
    rig.play(0, fm_sine());
    // Set directly, without a write to 2Eh, so the divider alone tells that the chip runs twice as
    // fast.
    sound_prescaler = 3;
    ASSERT_TRUE(statesave_to(path, statesave_sound));

    std::string file = read_text(path);
    EXPECT_EQ(read_le32(bytes_of(file), file.find("SND ") + 4), 692U);
    // With its name changed, the block is not recognised, and the file looks like one from before
    // it existed.
    write_file(path, file.replace(file.find("SND2"), 4, "SND?"));
    EXPECT_EQ(stdout_of([&] { EXPECT_TRUE(stateload_from(path, stateload_sound)); }),
              "stateload : Statefile is old. (ver 0.6.0 or 1?)\n");
    sound_board_restore();
    EXPECT_NEAR(rig.render(0.1).left.pitch(), 880, 2);
}

TEST(SoundBoard, AnOldStateFileReplaysOnlyTheLastKey) {
    sound_rig rig(TALO_II);
    const temp_dir dir;
    const std::string path = dir / "old.sta";
    rig.play(0, fm_sine(), 600, NOTE_BLOCK);
    rig.play(4, fm_sine(), 1100, NOTE_BLOCK);
    ASSERT_TRUE(statesave_to(path, statesave_sound));

    std::string file = read_text(path);
    write_file(path, file.replace(file.find("SND3"), 4, "SND?"));
    // Both resets clear the notes that are still playing, so what is heard later comes from the
    // file.
    sound_board_reset();
    sound_reset();
    EXPECT_EQ(stdout_of([&] { EXPECT_TRUE(stateload_from(path, stateload_sound)); }),
              "stateload : Statefile is old. (ver 0.6.0, 1 or 2?)\n");
    sound_board_restore();
    const wave sound = rig.render(0.3).left.part(0.05, 0.3);
    // Fnum 1100, 466 Hz, was keyed last and must return, while fnum 600, 254 Hz, must not.
    EXPECT_GT(sound.amplitude_at(fm_hz(1100)), 1000);
    EXPECT_LT(sound.amplitude_at(fm_hz(600)), 20);
}

/// Board II at port 44h, in a machine whose CPU counts the board's interrupts and answers each with `control`
/// in the timers' register.
class counting_machine : public test_emulator {
public:
    explicit counting_machine(int control) {
        set_main_rom(text_format(R"(
            ld sp, 0F000h
            xor a
            ld i, a
            jr start
            org 8
            dw handler
start:      im 2
            out (32h), a
            ld hl, 0
again:      ld (9000h), hl
            ld a, 7
            out (0E4h), a
            ei
            halt
            jr again
handler:    inc hl
            ld a, 27h
            out (44h), a
            ld a, %d
            out (45h), a
            ret
        )",
                                 control));
        start({"-sd2"});
        // Lets the program reach its loop before a test touches the chip.
        run_frames(1);
    }

    int interrupts() { return read_le16(main_ram, 0x9000); }
};

TEST(SoundBoard, TimersInterruptAtTheRateOfTheirFormula) {
    constexpr int FRAMES = 55;
    // Clocks of the 3.9936 MHz CPU between two interrupts. The first case has 72 * 221 = 15,912,
    // which makes about 249 interrupts in 55 frames. The controls 15h and 2Ah each start one
    // timer, enable its flag and reset it.
    const struct {
        int prescaler_reg, control, clocks;
    } cases[] = {
        {0x2D, 0x15, 12 * 6 * (1024 - 803)},
        {0x2E, 0x15, 12 * 3 * (1024 - 803)},
        {0x2F, 0x2A, 192 * 2 * (256 - 220)},
    };
    for (const auto& [prescaler_reg, control, clocks] : cases) {
        counting_machine machine(control);
        sound_write(prescaler_reg, 0);
        machine.run_frames(1);
        // Timer A's ten bits are split: 803 is 200 * 4 + 3, with 200 in register 24h and 3 in 25h.
        sound_write(0x24, 803 >> 2);
        sound_write(0x25, 803 & 3);
        sound_write(0x26, 220);
        sound_write(0x27, control);
        machine.run_frames(FRAMES);
        EXPECT_NEAR(machine.interrupts(), FRAMES / vsync_freq_hz * 3'993'600 / clocks, 1.5) << clocks;
    }
}

TEST(SoundBoard, PlaybackIsBusyUntilTheStopAddress) {
    // 288 quarter microseconds to a nibble make 125 bytes to a frame. Addresses are in units of 32 bytes.
    constexpr int NEVER = 100;
    // The stop unit is played too, so 8 to 47 are 40 units or 1280 bytes, 10.2 frames, counted as
    // 11. From 180, playback wraps to 0 after the limit of 199, and 20 + 10 units take 7.7 frames.
    // 1FECh lies above its limit, and 6 frames fit the 20 units up to 2000h. A limit of 20 turns
    // playback back before it reaches 47, so it does not end.
    const struct {
        int start, stop, limit, frames;
    } cases[] = {
        {8, 47, 47, 11}, {8, 47, 200, 11}, {180, 9, 199, 8}, {0x1FEC, 9, 199, 6}, {8, 47, 20, NEVER},
    };
    counting_machine machine(0);
    for (const auto& [start, stop, limit, frames] : cases) {
        sound_write(BANK_2 + 0x00, 0x01);
        sound_write(BANK_2 + 0x01, 0x02);
        for (const auto& [reg, word] :
             {std::pair{0x02, start}, {0x04, stop}, {0x0C, limit}, {0x09, 0x4000}}) {
            sound_write_word(BANK_2 + reg, word);
        }
        sound_write(BANK_2 + 0x00, 0xA0);
        int busy = 0;
        // Looks at the flag before each frame, so a frame that was begun counts in full. `NEVER`
        // also bounds the wait.
        for (; busy < NEVER && (sound_in_46() & SOUND_STATUS_PCM_BUSY); ++busy) machine.run_frames(1);
        EXPECT_EQ(busy, frames) << start << " " << stop << " " << limit;
    }
}

/// Every FM channel of the board gets a sine of its own pitch, from operator 4. Operator 1 would add the
/// third harmonic, but only channel 1 has it, and keys operator 4 alone. Channel 2 is let go again. Board II
/// plays six channels unless `three_channels` leaves it as it starts, with channels 4 to 6 not enabled.
class chord_machine : public test_emulator {
public:
    // The pitches run from 254 to 551 Hz, well clear of the overtone at 763 Hz, so each level can
    // be read from one mixed wave.
    static constexpr int FNUMS[] = {600, 700, 800, 950, 1100, 1300};
    // One bit per operator, with operator 4 as 8. The 0 is the channel that is let go.
    static constexpr int KEYS[] = {0x8, 0, 0xF, 0xF, 0xF, 0xF};
    static constexpr int OVERTONE_CHANNEL = 0;

    explicit chord_machine(const sound_setup& setup, bool three_channels = false)
        : channels(setup.board == SOUND_BOARD_II && !three_channels ? 6 : 3),
          board_ii(setup.board == SOUND_BOARD_II) {
        set_main_rom(text_format(R"(
            ld sp, 0F000h
            ld hl, first
            ld c, 44h
            call registers
            ld hl, second
            ld c, 46h
            call registers
            ld hl, keys
            ld c, 44h
            call registers
idle:       jr idle
registers:  ld a, (hl)
            inc a
            ret z
            outi
            inc c
            outi
            dec c
            jr registers
first:      db %s 0FFh
second:     db %s 0FFh
keys:       db %s 0FFh
        )",
                                 bank_table(0).c_str(), bank_table(1).c_str(), key_table().c_str()));
        start(
            {"-sound", setup.kelda ? "-kelda" : "-nokelda", setup.board == SOUND_BOARD_II ? "-sd2" : "-sd"});
        run_frames(2);
    }

    /// Of each channel's note, and last the overtone.
    std::vector<double> levels() {
        const wave sound = sound_render(0.3).left.part(0.05, 0.3);
        std::vector<double> found(channels + 1);
        for (int channel = 0; channel < channels; ++channel) {
            found[channel] = sound.amplitude_at(fm_hz(FNUMS[channel]));
        }
        found.back() = sound.amplitude_at(3 * fm_hz(FNUMS[OVERTONE_CHANNEL]));
        return found;
    }

    const int channels;
    const bool board_ii;

private:
    /// Register and value pairs for the channels of one bank.
    std::string bank_table(int bank) const {
        // Bit 7 of register 29h enables channels 4 to 6, so it is written only when they are to
        // play.
        std::string table = bank == 0 && channels == 6 ? "29h, 83h, " : "";
        const auto put = [&](int reg, int value) { table += text_format("%d, %d, ", reg, value); };
        for (int channel = bank * 3; channel < std::min(channels, bank * 3 + 3); ++channel) {
            const int at = channel % 3;
            for (const int slot : {0, 4, 8, 12}) {
                const bool overtone = slot == 0 && channel == OVERTONE_CHANNEL;
                put(0x30 + slot + at, overtone ? 3 : 1);
                // Operator 4 and the overtone are audible at 6 dB below full, and the rest are
                // muted by the highest total level.
                put(0x40 + slot + at, slot == 12 || overtone ? 8 : 127);
                put(0x50 + slot + at, 31);
                put(0x80 + slot + at, 0x0F);
            }
            // Algorithm 7 sends all four operators straight to the output, so operator 1 is heard
            // as a tone of its own instead of modulating another.
            put(0xB0 + at, 7);
            if (board_ii) put(0xB4 + at, 0xC0);
            put(0xA4 + at, NOTE_BLOCK << 3 | FNUMS[channel] >> 8);
            put(0xA0 + at, FNUMS[channel] & 0xFF);
        }
        return table;
    }

    /// Channel 2 is keyed before it is let go, and the last write names no channel at all.
    std::string key_table() const {
        std::string table;
        const auto key = [&](int channel, int slots) {
            // Operators in the high nibble, the bank in bit 2 and the channel within the bank
            // below it. Channel 5 with all operators gives F5h.
            table += text_format("28h, %d, ", slots << 4 | channel / 3 << 2 | channel % 3);
        };
        key(1, 0xF);
        for (int channel = 0; channel < channels; ++channel) key(channel, KEYS[channel]);
        // As the last write names no channel, a load that repeated just the latest key write would
        // bring back nothing.
        return table + "28h, 0F3h,";
    }
};

using SoundState = testing::TestWithParam<sound_setup>;
INSTANTIATE_TEST_SUITE_P(Sound, SoundState, testing::ValuesIn(SOUND_SETUPS), sound_setup_name);

TEST_P(SoundState, EveryChannelSoundsAgainAfterALoad) {
    // Board II also plays tunes written for board I, which never enable channels 4 to 6.
    for (const bool three_channels : {false, true}) {
        if (three_channels && GetParam().board != SOUND_BOARD_II) continue;
        SCOPED_TRACE(three_channels ? "three channels" : "all channels");
        chord_machine machine(GetParam(), three_channels);
        const std::vector<double> before = machine.levels();
        file_state = machine.home / "chord.sta";
        ASSERT_TRUE(statesave_file());
        ASSERT_TRUE(run_stateload());
        const std::vector<double> after = machine.levels();

        // Silent channels are measured against this level, because their own earlier level is near
        // zero and gives no useful ratio.
        const double full = before[chord_machine::OVERTONE_CHANNEL];
        ASSERT_GT(full, 500);
        for (int channel = 0; channel < machine.channels; ++channel) {
            if (chord_machine::KEYS[channel] == 0) {
                EXPECT_LT(after[channel], full * 0.02) << "channel " << channel + 1;
            } else {
                EXPECT_NEAR(after[channel] / before[channel], 1, 0.2) << "channel " << channel + 1;
            }
        }
        // Operator 1 was loaded with an audible level but not keyed. It would sound if the load
        // keyed whole channels instead of single operators.
        EXPECT_LT(after.back(), full * 0.02) << "the overtone of operator 1";
    }
}

}  // namespace
