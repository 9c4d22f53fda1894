// Sound board II with everything sounding.
#include "figure.h"
#include "sound/sound.h"
#include "support/disk_image.h"
#include "support/drum_files.h"
#include "support/sound_rig.h"

namespace {

constexpr double FRAMES_A_SECOND = 55.4;
// 55 frames at 55.4 a second are about 0.993 s of sound in each timed run.
constexpr int FRAMES = 55;

/// All four operators heard or modulating, with feedback, detune and the LFO.
void play_fm(sound_rig& rig) {
    sound_write(0x29, 0x80);
    sound_write(0x22, 0x0B);
    for (int channel = 0; channel < 6; ++channel) {
        const fm_operator busy{.tl = 20, .mul = channel + 1, .dt = 3, .d1r = 4, .sl = 2, .am = true};
        rig.play(channel, {channel, 5, {busy, busy, busy, busy}}, 600 + 90 * channel);
        // The quotient chooses the bank and the remainder the register in it: channel 4 writes to
        // BANK_2 + 0xB5.
        sound_write((channel / 3 * BANK_2) + 0xB4 + channel % 3, 0xD3);
    }
}

/// Three tones and the noise, one of them under the envelope.
void play_ssg() {
    for (int channel = 0; channel < 3; ++channel) {
        // The register pairs at 0, 2 and 4 get 200, 270 and 340, so the three tones differ.
        sound_write_word(2 * channel, 200 + 70 * channel);
        sound_write(0x08 + channel, channel == 0 ? 0x10 : 12);
    }
    sound_write(0x06, 9);
    sound_write(0x07, 0x30);
    sound_write_word(0x0B, 800);
    sound_write(0x0D, 0x0E);
}

// Sets up and strikes all six drums, one bit of 0x3F for each. It is called before every rendered
// frame, so each of them contains a fresh strike.
void strike_drums() {
    sound_write(0x11, 0x3F);
    for (int drum = 0; drum < 6; ++drum) sound_write(0x18 + drum, 0xDF);
    sound_write(0x10, 0x3F);
}

void busy_board(benchmark::State& state, sound_setup setup, const char* engine) {
    // Declared before the rig and therefore destroyed after it, so the directory with the drum
    // files outlasts the rig.
    const temp_dir roms;
    use_drum_files(roms);
    sound_rig rig(setup);
    play_fm(rig);
    play_ssg();
    rig.upload_adpcm(0, disk_pattern(0x4000, 1));
    rig.play_adpcm(16000, true);

    best_time rendering;
    for (auto _ : state) {
        rendering.run([] {
            for (int frame = 0; frame < FRAMES; ++frame) {
                strike_drums();
                benchmark::DoNotOptimize(sound_render_frame());
            }
        });
    }
    // With 0.993 s of sound in a run, 100 times real time means that the shortest run may take at
    // most about 9.9 ms.
    report_figure(state, std::string("Board II, all sounding at 44100 Hz, ") + engine,
                  FRAMES / FRAMES_A_SECOND / rendering.seconds, AT_LEAST, 100, "times real time");
}
BENCHMARK_CAPTURE(busy_board, talo, TALO_II, "TALO")->Iterations(50);
BENCHMARK_CAPTURE(busy_board, kelda, KELDA_II, "KELDA")->Iterations(50);

}  // namespace
