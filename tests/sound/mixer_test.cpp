/*
 * Follows samples from their source to the output device, with sources simple enough that the
 * exact output can be stated. A stream created after `mixer_start` is asked for samples at its own
 * rate whenever a frame is rendered, and the mixer resamples, scales, pans and adds the streams.
 * Ramps serve as input because a lost or repeated sample shows as a wrong number. The other tests
 * check the length of frames over a long run, the ring that holds samples until they are read, and
 * the beeper's timing within a frame.
 */
#include "sound/mixer.h"

#include <gmock/gmock.h>

#include "machine/intr.h"
#include "sound/audio_ring.h"
#include "sound/sound.h"
#include "sound/stream.h"
#include "support/sound_rig.h"

namespace {

using testing::Each;
using testing::ElementsAre;

// The copy does not depend on what later happens to the buffer behind the span.
std::vector<int16_t> next_frame() {
    const std::span<const int16_t> frame = sound_render_frame();
    return {frame.begin(), frame.end()};
}

void add_ramp(mixer_level_word level, int rate, int slope) {
    stream_create({{"ramp", level}}, rate,
                  [slope, value = 0](std::span<const stream_buffer> buffers) mutable {
                      // `value` lives in the closure and keeps its count between calls, so the
                      // ramp runs on across frames. The first sample is `slope`, not 0.
                      for (int16_t& sample : buffers[0]) sample = value += slope;
                  });
}

TEST(Mixer, ScalesPansAndClipsWithoutLosingASampleBetweenFrames) {
    // 8000 samples and 4000 frames a second make two stereo samples to a frame. The fourth left
    // sample is 80 / 2 - 12000 = -11960. The fourth right sample would be -24000 - 12000 = -36000
    // and is clipped to -32768.
    mixer_start(8000, 4000, true);
    add_ramp({50, MIXER_PAN_LEFT}, 8000, 20);
    add_ramp({100, MIXER_PAN_RIGHT}, 8000, -6000);
    add_ramp({100, MIXER_PAN_CENTER}, 8000, -3000);
    EXPECT_THAT(next_frame(), ElementsAre(-2990, -9000, -5980, -18000));
    EXPECT_THAT(next_frame(), ElementsAre(-8970, -27000, -11960, -32768));
}

TEST(Mixer, ResamplesAStreamOfAnotherRate) {
    mixer_start(8000, 2000, false);
    add_ramp({100}, 4000, 1);
    add_ramp({100}, 16000, 100);
    // The slow stream repeats its samples, 1, 1, 2, 2, and the fast one gives every second sample,
    // 100, 300, 500, 700.
    EXPECT_THAT(next_frame(), ElementsAre(101, 301, 502, 702));
    EXPECT_THAT(next_frame(), ElementsAre(903, 1103, 1304, 1504));
}

TEST(Mixer, FramesKeepPaceWithTheSampleRateOverALongRun) {
    // A frame is not a whole number of samples, so its length has to vary; otherwise the device, which
    // plays `rate` samples a second, runs dry or overflows.
    constexpr int FRAMES = 10'000;
    for (const int rate : {48000, 44100, 22050, 8000}) {
        sound_rig rig(TALO_I, rate);
        const double per_frame = rate / vsync_freq_hz;
        int64_t total = 0;
        for (int frame = 1; frame <= FRAMES; ++frame) {
            const auto length = std::ssize(sound_render_frame());
            ASSERT_THAT(length, testing::AnyOf(static_cast<int>(per_frame), static_cast<int>(per_frame) + 1))
                << rate << " Hz, frame " << frame;
            total += length;
            // The running total may be off by one sample at most, so rounding in single frames
            // cannot build up into drift.
            ASSERT_NEAR(total, frame * per_frame, 1) << rate << " Hz, frame " << frame;
        }
    }
}

TEST(AudioRing, DropsWholeFramesWhenFullAndPlaysSilenceWhenEmpty) {
    // Room for 7 values holds three whole stereo frames. The fourth frame of the first write is
    // dropped, and so is 7, -7 later, when only two frames are free.
    audio_ring ring(7, 2);
    const auto read = [&](size_t count) {
        // Filled with 99, so that the zeros at the end must have been written by `read`.
        std::vector<int16_t> data(count, 99);
        ring.read(data);
        return data;
    };
    ring.write(std::vector<int16_t>{1, -1, 2, -2, 3, -3, 4, -4});
    EXPECT_THAT(read(4), ElementsAre(1, -1, 2, -2));
    ring.write(std::vector<int16_t>{5, -5, 6, -6, 7, -7});
    EXPECT_THAT(read(8), ElementsAre(3, -3, 5, -5, 6, -6, 0, 0));
}

TEST(Beeper, HasAWholeNumberOfSamplesToAPeriodAndSingsFromTheMomentOfTheWrite) {
    sound_beep_volume = 100;
    sound_rig rig(TALO_I, 22050);
    sound_port_beep_write(0x20);
    rig.set_frame_position(0.1);
    // Writing the same state again must not restart the wave, so the pattern below runs unbroken
    // through the frame. Its period of 9 samples, 3 of them high, makes 22050 / 9 = 2450 Hz.
    sound_port_beep_write(0x20);
    const std::vector<double> beep = rig.render(0).left.samples;
    ASSERT_EQ(beep.size(), 398U);
    for (size_t i = 0; i < beep.size(); ++i) ASSERT_EQ(beep[i], i % 9 < 3 ? 8192 : 0) << i;

    sound_port_beep_write(0x00);
    rig.set_frame_position(0.5);
    sound_port_beep_write(0xA0);
    const std::vector<double> sing = rig.render(0).left.samples;
    // Half of 398 samples is 199. The samples right at the change, 199 and 200, and the first of
    // the frame are not checked.
    EXPECT_THAT(std::vector(sing.begin() + 1, sing.begin() + 199), Each(0));
    EXPECT_THAT(std::vector(sing.begin() + 201, sing.end()), Each(8192));
}

}  // namespace
