// The demo firmware's tune, from the built program to SDL's audio driver.
#include <gmock/gmock.h>

#include <cmath>
#include <csignal>

#include "support/paths.h"
#include "support/process.h"
#include "support/sound_rig.h"

namespace {

constexpr int RATE = 22050;

/// Four periods of timer B at 40.
constexpr double NOTE_SECONDS = 4 * 1152 * (256 - 40) / 3.9936e6;

// In semitones from 440 Hz.
constexpr int MELODY[] = {0, 3, 7, 3, 0, 3, 8, 3, -2, 2, 5, 10, 7, 5, 3};
constexpr int BASS[] = {-12, -12, -12, -12, -16, -16, -16, -16, -14, -14, -14, -14, -21, -14, -21};

/// The left side of what the disk driver has written, without the gaps in which it had nothing to play.
wave recorded(const std::string& path, int channels) {
    constexpr int LONGEST_SILENCE = 4;
    const byte_vector bytes = read_file(path);
    wave sound{{}, RATE};
    int zeros = LONGEST_SILENCE;
    for (size_t at = 0; at + 2 <= bytes.size(); at += 2 * channels) {
        const auto sample = static_cast<int16_t>(read_le16(bytes, at));
        zeros = sample == 0 ? zeros + 1 : 0;
        if (zeros <= LONGEST_SILENCE) sound.samples.push_back(sample);
    }
    return sound;
}

/// Within a fourth of `near`, as an overtone can be louder than its note.
int loudest_semitone(const wave& sound, int near) {
    const auto level = [&](int semitone) { return sound.amplitude_at(440 * std::exp2(semitone / 12.0)); };
    int loudest = near - 5;
    for (int semitone = loudest + 1; semitone <= near + 5; ++semitone) {
        if (level(semitone) > level(loudest)) loudest = semitone;
    }
    return loudest;
}

std::vector<std::string> demo_arguments(const sound_setup& setup, std::vector<std::string> arguments) {
    arguments.insert(arguments.end(),
                     {"-romdir", build_path("firmware"), "-nowait", "-sound",
                      setup.kelda ? "-kelda" : "-nokelda", setup.board == SOUND_BOARD_II ? "-sd2" : "-sd"});
    return arguments;
}

using Audio = testing::TestWithParam<sound_setup>;
INSTANTIATE_TEST_SUITE_P(Demo, Audio, testing::ValuesIn(SOUND_SETUPS), sound_setup_name);

TEST_P(Audio, TheTuneReachesTheDevice) {
    const temp_dir home;
    const std::string path = home / "audio.raw";
    const int channels = GetParam().kelda || GetParam().board == SOUND_BOARD_II ? 2 : 1;

    // The ring holds the whole tune, so none of it is dropped, however late the driver comes for it.
    child_process velmora = start_velmora(
        home, demo_arguments(GetParam(), {"-sdlbufsize", "16384", "-sdlbufnum", "16"}),
        {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", path}, {"SDL_DISKAUDIODELAY", "100"}});
    ASSERT_TRUE(
        eventually([&] { return recorded(path, channels).seconds() > std::size(MELODY) * NOTE_SECONDS; }));
    velmora.signal(SIGTERM);
    EXPECT_EQ(velmora.wait().status, 0);

    const wave tune = recorded(path, channels);
    for (size_t i = 0; i < std::size(MELODY); ++i) {
        const wave note = tune.part((i + 0.1) * NOTE_SECONDS, (i + 0.9) * NOTE_SECONDS);
        EXPECT_EQ(loudest_semitone(note, MELODY[i]), MELODY[i]) << "note " << i;
        EXPECT_EQ(loudest_semitone(note, BASS[i]), BASS[i]) << "note " << i;
    }
}

TEST_P(Audio, WithoutADeviceTheProgramRunsOn) {
    const temp_dir home;
    child_process velmora =
        start_velmora(home, demo_arguments(GetParam(), {"-monitor"}), {{"SDL_AUDIODRIVER", "absent"}});

    // The demo reads the keyboard once a frame.
    velmora.send("break in 0\n");
    for (int frame = 0; frame < 20; ++frame) velmora.send("go\n");
    velmora.send("textscr\nquit\n");
    const process_result result = velmora.finish();
    EXPECT_EQ(result.status, 0);
    EXPECT_THAT(result.err, testing::HasSubstr("failed opening audio device"));
    EXPECT_THAT(result.out, testing::ContainsRegex("sound timer 000[4-9]"));
}

}  // namespace
