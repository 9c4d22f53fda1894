// The built program and SDL's audio, whose disk driver writes what would be heard into a file.
#include <gmock/gmock.h>

#include <algorithm>
#include <csignal>

#include "support/paths.h"
#include "support/process.h"
#include "support/wave.h"

using testing::HasSubstr;

namespace {

constexpr int RATE = 22050;

/// Without the gaps in which the device had nothing to play.
wave heard_in(const std::string& path) {
    constexpr int GAP = 16;
    const byte_vector bytes = read_file(path);
    wave sound{{}, RATE};
    int zeros = 0;
    for (size_t at = 0; at + 1 < bytes.size(); at += 2) {
        const auto sample = static_cast<int16_t>(read_le16(bytes, at));
        if (sample == 0) {
            ++zeros;
            continue;
        }
        if (zeros < GAP) sound.samples.resize(sound.samples.size() + zeros);
        sound.samples.push_back(sample);
        zeros = 0;
    }
    return sound;
}

TEST(Audio, TheDemoPlaysItsTune) {
    const std::vector<double> melody{440, 523.3, 659.3, 523.3, 440, 523.3, 698.5, 523.3, 392, 493.9, 587.3};
    constexpr double NOTE_SECONDS = 4 * 1152 * (256 - 40) / 3'993'600.0;

    // The ring is long enough for all of it, however far the machine runs ahead.
    const temp_dir home;
    const std::string file = home / "audio.raw";
    child_process velmora = start_velmora(
        home, {"-romdir", build_path("firmware"), "-nowait", "-sdlbufsize", "16384", "-sdlbufnum", "16"},
        {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", file}, {"SDL_DISKAUDIODELAY", "50"}});
    ASSERT_TRUE(eventually([&] { return heard_in(file).seconds() > melody.size() * NOTE_SECONDS; }));
    velmora.signal(SIGTERM);
    EXPECT_EQ(velmora.wait().status, 0);

    const wave sound = heard_in(file);
    for (size_t i = 0; i < melody.size(); ++i) {
        const wave note = sound.part((i + 0.2) * NOTE_SECONDS, (i + 0.8) * NOTE_SECONDS);
        const auto softer = [&](double a, double b) { return note.amplitude_at(a) < note.amplitude_at(b); };
        EXPECT_EQ(*std::max_element(melody.begin(), melody.end(), softer), melody[i]) << "note " << i;
    }
}

TEST(Audio, WithoutADeviceTheProgramRunsOn) {
    const temp_dir home;
    child_process velmora = start_velmora(home, {"-romdir", build_path("firmware"), "-nowait", "-monitor"},
                                          {{"SDL_AUDIODRIVER", "none"}});
    velmora.send("break in 0\ngo\ntextscr\nquit\n");
    const process_result result = velmora.finish();
    EXPECT_EQ(result.status, 0);
    EXPECT_THAT(result.err, HasSubstr("failed opening audio device\n"));
    EXPECT_THAT(result.out, HasSubstr("This is a demo"));
}

}  // namespace
