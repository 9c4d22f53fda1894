// A WAV file as one of KELDA's six drums, loaded and played.
//
// Input: the drum, the output's rate, the two levels, and the file.
#include "fuzz/harness.h"
#include "fuzz/sounds.h"
#include "sound/sound.h"
#include "support/files.h"
#include "support/sound_rig.h"

namespace {

constexpr int RATES[] = {8000, 22050, 48000};

}  // namespace

fuzz_corpus fuzz_prepare() {
    fuzz_write_drums();
    return {{fuzz_join({{0, 0, 0x3F, 0xDF}, fuzz_wave_file(44100)}),
             fuzz_join({{5, 2, 0x20, 0x48}, fuzz_wave_file(100, {'L', 'I', 'S', 'T', 2, 0, 0, 0, 1, 2})})}};
}

void fuzz_run(fuzz_input input) {
    const int drum = input.below(std::size(FUZZ_DRUM_FILES));
    const int rate = input.pick(RATES);
    const uint8_t total_level = input.byte();
    const uint8_t level = input.byte();
    write_file(FUZZ_DRUM_FILES[drum], input.rest());

    const sound_rig rig(KELDA_II, rate);
    sound_write(0x11, total_level);
    sound_write(0x18 + drum, level);
    sound_write(0x10, 0x3F);
    sound_render_frame();
}
