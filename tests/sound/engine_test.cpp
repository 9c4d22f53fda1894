// What the data sheets promise, on each engine and board.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "machine/memory.h"
#include "sound/sound.h"
#include "support/sound_rig.h"

namespace {

constexpr double TURN = 2 * std::numbers::pi;
// The chip makes one sample in 144 clocks of 8 MHz, about 55,556 a second. The pitch and envelope
// formulas below both count in these samples.
constexpr double CHIP_RATE = 8e6 / 144;
constexpr double PITCH_TOLERANCE = 0.005;
// An rms in sample units. It lies a little above zero so that a small residue from an engine still
// counts as silence.
constexpr double SILENCE = 2;

// Each step of `block` halves the divisor and so raises the note an octave. For example, fnum 1038
// in block 4 gives 1038 * 55,556 / 2^17 = 440 Hz, and in block 2 it gives 110 Hz.
double fm_hz(int fnum, int block) { return fnum * CHIP_RATE / (1 << (21 - block)); }

// The tolerance is relative, 2.2 Hz at 440 Hz, so this check is too coarse for detune, which needs
// its own comparison.
void expect_pitch(const wave& sound, double hz) { EXPECT_NEAR(sound.pitch(), hz, hz * PITCH_TOLERANCE); }

/// Without the start, where the sound before it still lingers.
wave settled(sound_rig& rig) { return rig.render(0.12).left.part(0.02, 0.12); }

/// `measure` of each of `count` windows.
template <class Measure>
std::vector<double> course_of(const wave& sound, double window, int count, Measure measure) {
    std::vector<double> values(count);
    // The windows lie end to end from the start of the sound, so it has to last at least `window *
    // count` seconds. `measure` is a pointer to a member function of `wave`, such as `&wave::rms`.
    for (int i = 0; i < count; ++i) values[i] = (sound.part(i * window, (i + 1) * window).*measure)();
    return values;
}

/// The envelope steps by 3/32 dB at a third of the chip's rate, times a share that doubles every fourth rate.
/// `rate` is the effective one, from 0 to 63.
double db_per_second(int rate) { return CHIP_RATE / 3 * 3 / 32 * (4 + rate % 4) / (1 << (14 - rate / 4)); }

/// Of the default note, at key scale 0.
constexpr int KEY_SCALING = 18 >> 3;

using Engine = testing::TestWithParam<sound_setup>;
using EngineII = Engine;
INSTANTIATE_TEST_SUITE_P(Sound, Engine, testing::ValuesIn(SOUND_SETUPS), sound_setup_name);
// The alias is the same fixture type under a second suite name, which lets the tests that need
// board II run with a shorter list of setups.
INSTANTIATE_TEST_SUITE_P(Sound, EngineII, testing::ValuesIn(sound_setups_with_board_ii()), sound_setup_name);

TEST_P(Engine, ConcertPitchAtEverySampleRate) {
    for (const int rate : {8000, 22050, 48000}) {
        SCOPED_TRACE(rate);
        sound_rig rig(GetParam(), rate);
        EXPECT_LT(settled(rig).rms(), SILENCE);
        rig.play(0, fm_sine(), 1038, 4);
        expect_pitch(settled(rig), 440);
        // The FM note has to go before the SSG is measured, or the wave would hold both. `settled`
        // skips the 20 ms in which its release may still sound.
        rig.set_keys(0, 0);
        // The SSG divides the 8 MHz clock by 64 and by the period: 8,000,000 / 64 / 284 = 440.1
        // Hz.
        rig.play_ssg(284);
        expect_pitch(settled(rig), 440);
    }
}

TEST_P(Engine, PitchFollowsBlockMultipleDetuneAndPrescaler) {
    sound_rig rig(GetParam());
    const struct {
        int fnum, block, mul;
        // The share of the plain note's frequency that `mul` leaves. Multiple 0 means a half, not
        // silence, so 440 Hz becomes 220 Hz, while multiple 7 gives 3080 Hz.
        double factor;
    } cases[] = {{617, 3, 1, 1}, {2047, 6, 1, 1}, {1038, 4, 0, 0.5}, {1038, 4, 7, 7}};
    for (const auto& [fnum, block, mul, factor] : cases) {
        rig.play(1, fm_sine({.mul = mul}), fnum, block);
        expect_pitch(settled(rig), fm_hz(fnum, block) * factor);
    }

    // Detune 3 is nine of the smallest phase steps at this key code.
    rig.play(1, fm_sine());
    // Detune moves the note by just 9 * 55,556 / 2^20 = 0.48 Hz. That is why the reference is
    // measured on the same rig rather than computed, and over 0.5 s, for a finer reading than
    // `settled` allows.
    const double in_tune = rig.render(0.5).left.pitch();
    // Bit 2 of the detune value is its sign, so 3 and 7 shift by the same amount up and down.
    for (const int dt : {3, 7}) {
        rig.play(1, fm_sine({.dt = dt}));
        EXPECT_NEAR(rig.render(0.5).left.pitch() - in_tune, (dt == 3 ? 9 : -9) * CHIP_RATE / (1 << 20), 0.15);
    }

    // Register 2Eh takes effect by being addressed, whatever the value. It sets the divider to 3
    // in place of 6, so the chip runs twice as fast and the same note sounds at 880 Hz.
    sound_write(0x2E, 0);
    rig.play(1, fm_sine());
    expect_pitch(settled(rig), 880);
}

TEST_P(Engine, TotalLevelFallsByThreeQuartersOfADecibelAStep) {
    sound_rig rig(GetParam());
    rig.play(0, fm_sine());
    const double full = settled(rig).amplitude_at(440);
    for (const int tl : {1, 2, 8, 21, 40}) {
        // Register 4Ch is the total level of operator 4 on channel 1. It is written while the note
        // is held, with no new key-on, so the engine has to apply it to a sounding note. TL 40,
        // for example, must lie 30 dB below `full`.
        sound_write(0x4C, tl);
        EXPECT_NEAR(decibels(settled(rig).amplitude_at(440) / full), -0.75 * tl, 0.2) << "TL " << tl;
    }
}

TEST_P(Engine, ThreeSlotModeTunesEachOperator) {
    sound_rig rig(GetParam());
    sound_write(0x27, 0x40);
    // The register pair of each operator, in the order 1 to 4. Operators 1 to 3 have pairs of
    // their own, which do not follow the operator order, and operator 4 keeps the channel's normal
    // pair at A2h.
    const struct { int reg, fnum; } slots[] = {{0xA9, 600}, {0xAA, 800}, {0xA8, 1400}, {0xA2, 1900}};
    for (int op = 0; op < 4; ++op) {
        fm_voice voice{7, 0, {FM_MUTED, FM_MUTED, FM_MUTED, FM_MUTED}};
        voice.operators[op] = {};
        rig.play(2, voice);
        // All four pitches are written though one operator is audible, so a pitch that went to the
        // wrong operator would be heard as a wrong note. They come after `play`, whose own note
        // would otherwise replace the one in A2h.
        for (const auto& [reg, fnum] : slots) {
            // The high register goes first, because the chip holds it back until the low one is
            // written. For fnum 600 these are 22h and then 58h.
            sound_write(reg + 4, 4 << 3 | fnum >> 8);
            sound_write(reg, fnum & 0xFF);
        }
        expect_pitch(settled(rig), fm_hz(slots[op].fnum, 4));
    }
}

/// The algorithms as the data sheet draws them. An operator at full level swings the next by four turns.
wave ideal_fm(const fm_voice& voice) {
    wave sound{std::vector<double>(sound_rig::RATE / 10), sound_rig::RATE};
    for (size_t i = 0; i < sound.samples.size(); ++i) {
        // Returns the output of one operator, numbered from 1 as in the data sheet, at sample `i`.
        // `input` is the sum of its modulators and shifts the phase. Feedback is not modelled, so
        // the result suits voices with feedback 0.
        const auto op = [&](int number, double input = 0) {
            const fm_operator& settings = voice.operators[number - 1];
            const double turns = fm_hz(1038, 2) * settings.mul * i / sound.rate + 4 * input;
            // Eight steps of total level halve the amplitude, which is 0.75 dB a step. Operator 1
            // of `probe_voice`, at TL 33, has an amplitude of 0.057 and so swings the next
            // operator by 0.23 turns.
            return std::exp2(-settings.tl / 8.0) * std::sin(TURN * turns);
        };
        // One expression per algorithm, in order from 0, nested where an operator modulates
        // another and added where operators reach the output side by side. They are all computed
        // for each sample, and the voice picks one.
        const double outputs[] = {
            op(4, op(3, op(2, op(1)))),   op(4, op(3, op(1) + op(2))),
            op(4, op(1) + op(3, op(2))),  op(4, op(2, op(1)) + op(3)),
            op(2, op(1)) + op(4, op(3)),  op(2, op(1)) + op(3, op(1)) + op(4, op(1)),
            op(2, op(1)) + op(3) + op(4), op(1) + op(2) + op(3) + op(4),
        };
        sound.samples[i] = outputs[voice.algorithm];
    }
    return sound;
}

// Every operator has its own multiple and level, so that a swapped or miswired operator changes
// the spectrum. The multiples are whole numbers, which keeps all partials on harmonics of the 110
// Hz base note, where `expect_same_spectrum` looks.
fm_voice probe_voice(int algorithm, int feedback) {
    return {algorithm,
            feedback,
            {{{.tl = 33, .mul = 1}, {.tl = 31, .mul = 2}, {.tl = 34, .mul = 3}, {.tl = 28, .mul = 5}}}};
}

// Plays the note that `ideal_fm` computes, on a fresh rig so that nothing of an earlier voice
// lingers. The low block 2 leaves twenty harmonics below 2.3 kHz.
wave played(const sound_setup& setup, const fm_voice& voice) {
    sound_rig rig(setup);
    rig.play(0, voice, 1038, 2);
    return settled(rig);
}

/// Compares the first harmonics, each relative to the level of its whole wave.
void expect_same_spectrum(const wave& actual, const wave& expected) {
    constexpr double TOLERANCE = 0.08;
    for (int harmonic = 1; harmonic <= 20; ++harmonic) {
        const double hz = harmonic * fm_hz(1038, 2);
        // Dividing by the rms removes the overall volume, so an ideal wave with an amplitude near
        // 1 can be compared with samples in the thousands.
        EXPECT_NEAR(actual.amplitude_at(hz) / actual.rms(), expected.amplitude_at(hz) / expected.rms(),
                    TOLERANCE)
            << "harmonic " << harmonic;
    }
}

TEST_P(Engine, EachAlgorithmHasTheSpectrumOfItsDiagram) {
    for (int algorithm = 0; algorithm < 8; ++algorithm) {
        SCOPED_TRACE(algorithm);
        const fm_voice voice = probe_voice(algorithm, 0);
        expect_same_spectrum(played(GetParam(), voice), ideal_fm(voice));
    }
}

TEST_P(Engine, FeedbackAddsOvertones) {
    // Feedback 3 swings the phase by a quarter of pi, for which the second harmonic is J2(2b) / 2 J1(b).
    const wave sound = played(GetParam(), {7, 3, {{{}, FM_MUTED, FM_MUTED, FM_MUTED}}});
    // Algorithm 7 sends operator 1, the one with feedback, straight to the output. With b = pi /
    // 4, the formula gives 0.250 / (2 * 0.363), so the second harmonic should reach about 0.34 of
    // the first.
    const double swing = std::numbers::pi / 4;
    EXPECT_NEAR(sound.amplitude_at(2 * fm_hz(1038, 2)) / sound.amplitude_at(fm_hz(1038, 2)),
                std::cyl_bessel_j(2, 2 * swing) / (2 * std::cyl_bessel_j(1, swing)), 0.02);
}

TEST_P(Engine, EnvelopeDecaysAtTheDataSheetsRates) {
    sound_rig rig(GetParam());
    rig.play(0, fm_sine());
    const double full = settled(rig).rms();

    // Takes the rms over 10 ms around `time`, in decibels relative to the undamped note, and
    // allows 1 dB of error.
    const auto expect_level = [&](const wave& sound, double time, double db) {
        EXPECT_NEAR(decibels(sound.part(time - 0.005, time + 0.005).rms() / full), db, 1) << time << " s";
    };

    rig.play(0, fm_sine({.d1r = 13, .d2r = 7, .sl = 4, .rr = 5}));
    const wave held = rig.render(0.6).left;
    // Rate register 13 counts double and key scaling adds 2, so the effective rate is 28, or 54 dB
    // a second. The 12 dB of sustain level 4 are reached after 0.22 s.
    const double knee = 12 / db_per_second(26 + KEY_SCALING);
    // After the knee, the second decay runs at effective rate 16, or 6.8 dB a second. That gives
    // -12.5 dB at 0.3 s and -14.2 dB at 0.55 s.
    const auto sustain = [&](double time) { return -12 - (time - knee) * db_per_second(14 + KEY_SCALING); };
    expect_level(held, knee / 2, -6);
    expect_level(held, 0.3, sustain(0.3));
    expect_level(held, 0.55, sustain(0.55));

    rig.set_keys(0, 0);
    // The release starts from the level reached at key-off, so the real length of `held` counts,
    // since the rig renders whole frames. Release rate 5 becomes 4 * 5 + 2 + 2 = 24, or 27 dB a
    // second, which takes off 8.1 dB in 0.3 s.
    expect_level(rig.render(0.4).left, 0.3, sustain(held.seconds()) - 0.3 * db_per_second(22 + KEY_SCALING));
}

TEST_P(Engine, EverySsgEgShapeFallsSilentAfterKeyOff) {
    // Release rate 9 takes the envelope's 96 dB down in this time. The notes are let go while some shapes
    // are loud and some quiet, upside down or not, still ramping or holding.
    const double release = 96 / db_per_second(4 * 9 + 2 + KEY_SCALING);
    // Shape 0 leaves the SSG-EG off as a plain case, and 8 to 15 are its eight shapes, with bit 3
    // as the switch.
    for (const int shape : {0, 8, 9, 10, 11, 12, 13, 14, 15}) {
        for (const double key_off : {0.05, 0.1, 0.13}) {
            sound_rig rig(GetParam());
            // Multiple 4 raises the note to 1760 Hz, so the 3 ms windows below hold about five
            // periods and give a steady rms.
            rig.play(0, fm_sine({.mul = 4, .d1r = 19, .d2r = 19, .sl = 4, .rr = 9, .ssg_eg = shape}));
            const wave held = rig.render(key_off).left;
            rig.set_keys(0, 0);
            const wave released = rig.render(release + 0.03).left;

            SCOPED_TRACE(testing::Message()
                         << "shape " << shape << ", key off at " << held.seconds() << " s");
            const double before = held.part(held.seconds() - 0.003, held.seconds()).rms();
            const double after = released.part(0, 0.003).rms();
            // The level must not jump when the key goes up, even for a shape that is upside down
            // at that moment. `SILENCE` is added for notes that were already near zero.
            EXPECT_LT(after, 1.5 * before + SILENCE);
            // The lower bound guards against a release that cuts a loud note off at once. For a
            // quiet note the ratio would mean nothing.
            if (before > 1000) {
                EXPECT_GT(after, before / 4);
            }
            EXPECT_LT(released.part(release, release + 0.02).rms(), SILENCE);
        }
    }
}

TEST_P(Engine, AgreesWithTaloOnPitchEnvelopeAndSpectra) {
    constexpr double ENVELOPE_TOLERANCE = 0.06;  // of the peak
    const auto envelope = [](const sound_setup& setup) {
        sound_rig rig(setup);
        rig.play(0, fm_sine({.ks = 1, .ar = 10, .d1r = 9, .d2r = 5, .sl = 3}));
        std::vector<double> levels = course_of(rig.render(1).left, 0.025, 40, &wave::rms);
        const double peak = *std::max_element(levels.begin(), levels.end());
        // Dividing by the peak compares the course of the envelopes and leaves out the engines'
        // different volumes.
        for (double& level : levels) level /= peak;
        return levels;
    };
    // The reference is TALO on the other board, so a TALO setup is not compared with itself.
    const sound_setup other = GetParam().board == SOUND_BOARD_I ? TALO_II : TALO_I;
    constexpr double PITCH_AGREEMENT = 0.002;
    const double pitch = played(other, fm_sine({.mul = 3})).pitch();
    EXPECT_NEAR(played(GetParam(), fm_sine({.mul = 3})).pitch() / pitch, 1, PITCH_AGREEMENT);

    const std::vector<double> expected = envelope(other);
    const std::vector<double> actual = envelope(GetParam());
    // The slow attack must show in the first 25 ms, or the comparison would say little about it.
    EXPECT_LT(actual.front(), 0.2);
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], ENVELOPE_TOLERANCE) << i;

    for (int algorithm = 0; algorithm < 8; ++algorithm) {
        SCOPED_TRACE(algorithm);
        // Feedback 6 is beyond `ideal_fm`, so here the other engine serves as the reference.
        const fm_voice voice = probe_voice(algorithm, 6);
        const wave reference = played(other, voice);
        expect_same_spectrum(played(GetParam(), voice), reference);
    }
}

TEST_P(Engine, SsgVolumeEnvelopeAndNoise) {
    sound_rig rig(GetParam());
    rig.play_ssg(71, 15);
    const double full = settled(rig).rms();
    rig.play_ssg(71, 11);
    EXPECT_NEAR(decibels(settled(rig).rms() / full), -12, 0.5);

    // A ramp takes 0.1 s. The digits tell whether the start and the end of the first three are loud.
    rig.play_ssg(71, 16);
    // The envelope period counts 1024 clocks: 781 * 1024 / 8 MHz = 0.1 s.
    sound_write_word(0x0B, 781);
    const struct {
        int shape;
        const char* loud;
    } shapes[] = {{0x00, "100000"}, {0x04, "010000"}, {0x08, "101010"}, {0x09, "100000"}, {0x0A, "100110"},
                  {0x0B, "101111"}, {0x0C, "010101"}, {0x0D, "011111"}, {0x0E, "011001"}, {0x0F, "010000"}};
    for (const auto& [shape, loud] : shapes) {
        // Writing the shape restarts the envelope, so every case begins at its first ramp though
        // the rig is shared.
        sound_write(0x0D, shape);
        const wave sound = rig.render(0.3).left;
        std::string heard;
        // Two windows for each ramp, just after its start and just before its end. Shape 0Ah
        // falls, rises and falls again, which reads 10, 01, 10.
        for (const double time : {0.002, 0.09, 0.102, 0.19, 0.202, 0.29}) {
            heard += sound.part(time, time + 0.008).rms() > full / 4 ? '1' : '0';
        }
        EXPECT_EQ(heard, loud) << "shape " << shape;
    }

    // Noise is as loud as a tone, and twice the period makes it an octave darker.
    sound_write(0x06, 15);
    // A cleared bit switches a source on. In 37h the tones are off, and the noise of channel A
    // alone is on.
    sound_write(0x07, 0x37);
    sound_write(0x08, 15);
    const double bright = rig.render(1).left.pitch();
    sound_write(0x06, 30);
    const wave dark = rig.render(1).left;
    EXPECT_NEAR(bright / dark.pitch(), 2, 0.2);
    EXPECT_NEAR(dark.rms() / full, 1, 0.1);
}

TEST_P(Engine, HeldNotesKeepTheirPitchOverAStateLoad) {
    sound_rig rig(GetParam());
    const int channel = GetParam().board == SOUND_BOARD_II ? 3 : 0;
    // The doubled pitch also shows whether the load restores the prescaler.
    sound_write(0x2E, 0);
    rig.set_voice(0, fm_sine());
    rig.set_note(0, 700, 3);
    rig.play(channel, fm_sine());
    // The last pitch written belongs to another channel. A load that gave the held note the latest
    // pitch, instead of its own, would miss 880 Hz.
    rig.set_note(channel + 2, 300, 1);
    rig.reload_state();
    expect_pitch(settled(rig), 880);
}

TEST_P(Engine, ResetSilencesAndTheSameKeyPlaysAgain) {
    sound_rig rig(GetParam());
    rig.play(0, fm_sine());
    rig.play_ssg(100);
    sound_port_beep_write(0x20);
    // One frame is rendered so that FM, SSG and beep are all running when the reset comes.
    rig.render(0);
    sound_reset();
    EXPECT_LT(settled(rig).rms(), SILENCE);

    rig.set_voice(0, fm_sine());
    rig.set_note(0);
    // No key-off was written since the first note, so an engine that remembered the key as held
    // would take this for no change and stay silent.
    rig.set_keys(0, 15);
    expect_pitch(settled(rig), 440);
}

TEST_P(Engine, SurvivesAnyAccessAtAnyTime) {
    // The default seed is fixed, which makes a failure repeatable.
    std::minstd_rand random;
    for (const int rate : {8000, 48000}) {
        sound_rig rig(GetParam(), rate);
        for (int frame = 0; frame < 40; ++frame) {
            for (int access = 0; access < 400; ++access) {
                // From -1 to 1.99 frames, so accesses also fall before and after the frame and
                // jump back in time.
                rig.set_frame_position(random() % 300 / 100.0 - 1);
                // Every other access stays below 30h, where the SSG, the rhythm, the timers and
                // the key register lie, so that these are hit more often.
                sound_write(random() % 2 * BANK_2 + random() % (access % 2 ? 0x30 : 0x100), random() % 256);
                sound_port_timer_over(access % 2);
                for (const auto read : {sound_in_44, sound_in_46, sound_in_47}) read();
            }
            ASSERT_NEAR(std::ssize(rig.render(0).left.samples), rate / 55.4, 1);
            if (frame % 8 == 7) rig.reload_state();
        }
    }
}

TEST_P(EngineII, EachChannelReachesTheSideOfItsPan) {
    sound_rig rig(GetParam());
    for (int channel = 0; channel < 6; ++channel) {
        rig.play(channel, fm_sine());
        // The order matters: 00h comes last and leaves the channel mute, so the next one is heard
        // alone.
        for (const int pan : {0x80, 0x40, 0xC0, 0x00}) {
            sound_write(0xB4 + channel / 3 * BANK_2 + channel % 3, pan);
            const stereo_wave sound = rig.render(0);
            EXPECT_EQ(sound.left.part(0.005, 1).rms() > SILENCE, bool(pan & 0x80)) << channel << " " << pan;
            EXPECT_EQ(sound.right.part(0.005, 1).rms() > SILENCE, bool(pan & 0x40)) << channel << " " << pan;
        }
    }
}

TEST_P(EngineII, LfoMakesTremoloAndVibrato) {
    sound_rig rig(GetParam());
    sound_write(0x22, 0x08);
    rig.play(0, fm_sine({.mul = 8, .am = true}));

    sound_write(0xB4, 0xF0);
    // The rms of 5 ms windows forms a new wave with 200 samples a second. Its pitch is the speed
    // of the LFO, and its extremes give the depth of the tremolo.
    const wave levels{course_of(rig.render(1).left, 0.005, 200, &wave::rms), 200};
    const auto [softest, loudest] = std::minmax_element(levels.samples.begin(), levels.samples.end());
    EXPECT_NEAR(decibels(*loudest / *softest), 11.8, 0.7);
    EXPECT_NEAR(levels.pitch(), 3.98, 0.1);

    // C7h turns tremolo off and vibrato to its deepest. The 0.3 s cover a full LFO period of 0.25
    // s, so both extremes are met.
    sound_write(0xB4, 0xC7);
    const std::vector<double> pitches = course_of(rig.render(0.3).left, 0.005, 60, &wave::pitch);
    const auto [lowest, highest] = std::minmax_element(pitches.begin(), pitches.end());
    const double cents = GetParam().kelda ? 69 : 80;  // KELDA swings by 4 %, a little short of the data sheet
    // The span from lowest to highest is twice the swing to one side, hence `2 * cents`.
    EXPECT_NEAR(1200 * std::log2(*highest / *lowest), 2 * cents, 12);
}

constexpr int ADPCM_RATE = 16000;
// Two samples to a byte make 3200 samples, or 0.2 s at `ADPCM_RATE`.
constexpr int ADPCM_BYTES = 1600;

double adpcm_source(double time) {
    return 12000 * std::sin(TURN * 300 * time) + 6000 * std::sin(TURN * 1100 * time);
}

// Keeps the same `predicted` and `step` as the decoder, and codes the distance to the decoded
// value rather than to the previous source sample, so rounding errors do not add up. Sample 0 has
// error 0, codes 0 and moves `predicted` to 15. Sample 1 is far above it, codes 7 and moves it by
// 15 * 127 / 8 = 238 to 253, while `step` grows to 303. The first byte is 07h.
byte_vector encode_adpcm() {
    constexpr int STEP_FACTORS[] = {57, 57, 57, 57, 77, 102, 128, 153};
    byte_vector bytes(ADPCM_BYTES);
    int predicted = 0;
    int step = 127;
    for (int i = 0; i < 2 * ADPCM_BYTES; ++i) {
        const int error = std::lround(adpcm_source(static_cast<double>(i) / ADPCM_RATE)) - predicted;
        const int size = std::min(4 * std::abs(error) / step, 7);
        predicted += (error < 0 ? -1 : 1) * (2 * size + 1) * step / 8;
        step = std::clamp(step * STEP_FACTORS[size] / 64, 127, 24576);
        // The first sample of a pair goes into the high nibble, with its sign in bit 3.
        bytes[i / 2] |= ((error < 0) << 3 | size) << (i % 2 ? 0 : 4);
    }
    return bytes;
}

/// The best correlation with the source, over the small delays that an engine may have.
double likeness_to_source(const wave& sound) {
    double best = 0;
    for (int delay = 0; delay < 16; ++delay) {
        wave source{sound.samples, sound.rate};
        double sum = 0;
        for (int i = 0; i < std::ssize(sound.samples); ++i) {
            source.samples[i] = adpcm_source(static_cast<double>(i - delay) / sound.rate);
            sum += source.samples[i] * sound.samples[i];
        }
        // The correlation is divided by both rms values, so 1 means the same shape at whatever
        // volume. An inverted wave stays at the initial 0.
        best = std::max(best, sum / sound.samples.size() / source.rms() / sound.rms());
    }
    return best;
}

TEST_P(EngineII, AdpcmPlaysBackTheSourceWave) {
    sound_rig rig(GetParam());
    rig.upload_adpcm(0x12340, encode_adpcm());
    rig.play_adpcm(ADPCM_RATE);
    const wave once = rig.render(0.3).left;
    EXPECT_GT(likeness_to_source(once.part(0, 0.19)), 0.99);
    EXPECT_LT(once.part(0.21, 0.3).rms(), SILENCE);

    sound_write(BANK_2 + 0x00, 0x01);
    // Bit 6 alone sends the sample to the right side, so the left must fall silent.
    sound_write(BANK_2 + 0x01, 0x42);
    rig.play_adpcm(ADPCM_RATE, true);
    // The sample lasts 0.2 s, so the last 0.1 s belongs to its third pass.
    const stereo_wave repeated = rig.render(0.5);
    EXPECT_NEAR(repeated.right.part(0.4, 0.5).rms() / once.part(0, 0.19).rms(), 1, 0.05);
    EXPECT_LT(repeated.left.rms(), SILENCE);
}

TEST_P(EngineII, AdpcmPlaysFromTheMemoryOfALoadedState) {
    sound_rig rig(GetParam());
    const byte_vector sample = encode_adpcm();
    rig.select_adpcm(0x400, ADPCM_BYTES);
    // The bytes go straight into the board's memory, past the chip's ports, so an engine with its
    // own copy gets them through the state load.
    std::copy(sample.begin(), sample.end(), adpcm_ram.begin() + 0x400);
    rig.reload_state();
    rig.play_adpcm(ADPCM_RATE);
    EXPECT_GT(likeness_to_source(rig.render(0.15).left), 0.99);
}

TEST_P(EngineII, AStateLoadLeavesTheAdpcmMemoryAsItWasSaved) {
    sound_rig rig(GetParam());
    rig.select_adpcm(0x400, ADPCM_BYTES);
    // The upload is not closed before the state is saved, so the load has to restore a chip that
    // is still in write mode without disturbing the memory.
    sound_write(BANK_2 + 0x00, 0x60);
    for (const uint8_t byte : encode_adpcm()) sound_write(BANK_2 + 0x08, byte);

    // With another kind of memory, the chip's start address is no longer the board's.
    sound_write(BANK_2 + 0x01, 0xC0);
    const byte_vector saved(adpcm_ram.begin(), adpcm_ram.end());
    rig.reload_state();
    EXPECT_TRUE(std::equal(saved.begin(), saved.end(), adpcm_ram.begin()));
}

TEST_P(EngineII, AdpcmUploadGoesOnAfterAStateLoad) {
    sound_rig rig(GetParam());
    const byte_vector sample = encode_adpcm();
    rig.select_adpcm(0x400, ADPCM_BYTES);
    sound_write(BANK_2 + 0x00, 0x60);
    sound_out_46(0x08);
    for (int i = 0; i < ADPCM_BYTES; ++i) {
        // 333 is 13 bytes into a 32-byte address unit, so the load has to bring back the exact
        // write position and not just the start address. The data register is not selected again
        // either.
        if (i == 333) rig.reload_state();
        sound_out_47(sample[i]);
    }
    sound_write(BANK_2 + 0x00, 0x00);
    rig.play_adpcm(ADPCM_RATE);
    EXPECT_GT(likeness_to_source(rig.render(0.15).left), 0.99);
}

}  // namespace
