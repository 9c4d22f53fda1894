/*
 * Drives the sound module through its public calls, from option parsing and mixing levels to
 * opening, pausing and closing the output. Options, volumes and output settings are globals, so a
 * test sets them before the call that reads them. Captured console text often serves as the
 * evidence, since it names the channels or the audio format. The output tests send SDL's audio to
 * a file through environment variables, which have to be set before the device is opened.
 */
#include "sound/sound.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>

#include "sound/sdl_audio.h"
#include "sound/sound_option.h"
#include "support/console.h"
#include "support/files.h"
#include "support/process.h"
#include "support/sound_rig.h"
#include "verbose.h"

namespace {

using testing::HasSubstr;

TEST(SoundOption, TakesNumbersWithinTheirRange) {
    // The result counts the words used: 2 for an option with its argument, 1 for an option alone,
    // so that "disk.d88" after -kelda is left over. It is 0 for an unknown name, and case matters,
    // as -Sound shows.
    EXPECT_EQ(sound_option_parse("-sdlbufsize", "0x400", 2), 2);
    EXPECT_EQ(sdl_buffer_size, 1024);
    EXPECT_EQ(sound_option_parse("-volume", "-10", 2), 2);
    EXPECT_EQ(sound_get_master_volume(), 0);
    EXPECT_EQ(sound_option_parse("-kelda", "disk.d88", 2), 1);
    EXPECT_EQ(use_kelda, 1);
    EXPECT_EQ(sound_option_parse("-Sound", nullptr, 2), 0);

    const struct {
        const char *name, *argument, *message;
    } errors[] = {
        {"-adpcmvol", "150", "error : -adpcmvol <level> ... level = 0..100\n"},
        {"-samplefreq", "7999", "error : -samplefreq <rate> ... rate = 8000..48000\n"},
        {"-sdlbufnum", "2x", "error : -sdlbufnum <size> ... size is 1..16\n"},
        {"-fmvol", nullptr, "error : -fmvol ... No FM volume level supplied\n"},
    };
    for (const auto& error : errors) {
        // The inner check runs while stderr is being captured, so one call proves both the -1 and
        // the exact message.
        EXPECT_EQ(stderr_of([&] { EXPECT_EQ(sound_option_parse(error.name, error.argument, 2), -1); }),
                  error.message);
    }
}

TEST(SoundOption, CommandLineHoldsAgainstTheConfiguration) {
    EXPECT_EQ(sound_option_parse("-nosound", nullptr, 2), 1);
    // The option is still recognised, hence the 1, but rank 1 cannot undo what rank 2 has set. The
    // FM volume was not set by rank 2, so rank 1 may change it.
    EXPECT_EQ(sound_option_parse("-sound", nullptr, 1), 1);
    EXPECT_EQ(sound_option_parse("-fmvol", "30", 1), 2);
    EXPECT_EQ(use_sound, 0);
    EXPECT_EQ(sound_fm_volume, 30);
}

std::string channel_list() {
    return stdout_of([] { sound_set_mixing_level(SOUND_MIX_LIST, -1); });
}

TEST(SoundLevels, ReachTheChannelsOfBoardI) {
    const sound_rig rig(TALO_I);
    // The call returns the level after limiting, not the previous one: 150 becomes 100, -5 becomes
    // 0 and 300 becomes 200.
    EXPECT_EQ(sound_set_mixing_level(SOUND_MIX_PSG, 150), 100);
    EXPECT_EQ(sound_set_mixing_level(SOUND_MIX_FM, -5), 0);
    EXPECT_EQ(sound_set_mixing_level(SOUND_MIX_RHYTHM, 300), 200);
    EXPECT_EQ(sound_rhythm_volume, 100);
    EXPECT_EQ(sound_get_mixing_level(SOUND_MIX_RHYTHM), 0);
    EXPECT_EQ(sound_get_mixing_level(SOUND_MIX_BEEP), 60);
    EXPECT_EQ(channel_list(),
              "0[ch] YM2203 #0 Ch A\t:100\n1[ch] YM2203 #0 Ch B\t:100\n2[ch] YM2203 #0 Ch C\t:100\n"
              "3[ch] YM2203 #0 FM\t:0\n4[ch] BEEP88 #0\t:60\n");
}

TEST(SoundLevels, ReachTheChannelsOfBoardII) {
    const sound_rig rig(TALO_II);
    sound_set_mixing_level(SOUND_MIX_FM, 70);
    sound_set_mixing_level(SOUND_MIX_BEEP, 5);
    sound_set_mixing_level(SOUND_MIX_ADPCM, 150);
    EXPECT_EQ(sound_get_mixing_level(SOUND_MIX_ADPCM), 150);
    EXPECT_EQ(sound_get_mixing_level(SOUND_MIX_PSG), 20);
    EXPECT_THAT(
        channel_list(),
        HasSubstr("3[ch] YM2608 #0 Ch1 (Lt)\t:70\n4[ch] YM2608 #0 Ch2 (Rt)\t:70\n5[ch] BEEP88 #0\t:5\n"));
}

TEST(SoundOutput, StartsAgainAfterAFailureAndAfterAClose) {
    verbose_proc = 1;
    const temp_dir dir;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    // The directory "missing" does not exist, so the disk driver cannot create its file and the
    // open fails.
    setenv("SDL_DISKAUDIOFILE", (dir / "missing/audio.raw").c_str(), 1);
    EXPECT_EQ(stdout_of(sound_start), "Starting sound server: ........FAILED, Can't use sound\n");
    EXPECT_FALSE(use_sound);
    // A failed start still counts as started, so the port and frame calls have to work without a
    // device, and sound_stop is due before the next start.
    EXPECT_TRUE(sound_is_started());
    EXPECT_EQ(sound_port_read_data(), 0xFF);
    sound_frame_update();
    sound_stop();

    setenv("SDL_DISKAUDIOFILE", (dir / "audio.raw").c_str(), 1);
    // One more than the 16-bit sample count of SDL_AudioSpec can hold; the start has to succeed
    // all the same.
    sdl_buffer_size = 65536;
    EXPECT_THAT(stderr_of(sound_start),
                HasSubstr("info: audiodevice SDL set to 16bit linear mono 22050Hz\n"));
    sound_pause_output();
    EXPECT_TRUE(use_sound);

    sound_close_in_menu = 1;
    sound_pause_output();
    EXPECT_FALSE(use_sound);
    sound_stop();

    sdl_buffer_size = 512;
    sound_board = SOUND_BOARD_II;
    EXPECT_THAT(stderr_of(sound_start), HasSubstr("stereo"));
    // sound_close_in_menu is still set, so this pause closes the device and the resume has to open
    // it again.
    sound_pause_output();
    sound_resume_output();
    EXPECT_TRUE(use_sound);
    sound_stop();
}

TEST(SoundOutput, TheSmallestRingHoldsAWholeStereoBuffer) {
    const temp_dir dir;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (dir / "audio.raw").c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    sdl_buffer_size = 32;
    sdl_buffer_num = 1;
    ASSERT_TRUE(sdl_audio_open(22050, true));

    // Both bytes of a sample are 0x41, so counting that byte tells played data from silence. One
    // buffer is 32 frames of 2 channels of 2 bytes, 128 bytes, far less than the 1592 offered.
    sdl_audio_write(std::vector<int16_t>(2 * 398, 0x4141));
    const auto bytes_played = [&] { return std::ranges::count(read_file(dir / "audio.raw"), 0x41); };
    EXPECT_TRUE(eventually([&] { return bytes_played() >= 128; }));
    sdl_audio_close();
    // Counted again after the close, because the wait above would also accept more than 128.
    EXPECT_EQ(bytes_played(), 128);
}

TEST(SoundOutput, ResetAndStateLoadReachTheChipWhileTheOutputIsClosed) {
    sound_rig rig(TALO_I);
    rig.play_ssg(284);
    sound_close_in_menu = 1;
    sound_pause_output();

    rig.reload_state();
    EXPECT_NEAR(rig.render(0.1).left.pitch(), 440, 2);
    sound_reset();
    EXPECT_EQ(rig.render(0.1).left.part(0.01, 0.1).rms(), 0);
}

}  // namespace
