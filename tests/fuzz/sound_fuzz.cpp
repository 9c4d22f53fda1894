// The registers of each sound board and engine, without a CPU: envelopes and samples need more frames than
// the programs can afford.
//
// Input: the board and engine, the output's rate, and steps of three bytes.
#include "fuzz/harness.h"
#include "fuzz/sounds.h"
#include "sound/sound.h"
#include "support/sound_rig.h"

namespace {

constexpr int RATES[] = {8000, 8001, 22050, 48000};
// The limit is checked only between steps. A RENDER that starts at frame 15 can add four more, so
// the loop makes at most 19 frames, and one more follows it.
constexpr int FRAME_LIMIT = 16;

enum : uint8_t { WRITE, WRITE_2, READ, TIMER, RENDER, STEP_COUNT };

void read(uint8_t reg) {
    sound_out_44(reg);
    sound_in_44();
    sound_in_45(false);
    sound_out_46(reg);
    sound_in_46();
    sound_in_47();
}

}  // namespace

fuzz_corpus fuzz_prepare() {
    fuzz_write_drums();
    fuzz_corpus corpus;
    for (uint8_t setup = 0; setup < std::size(SOUND_SETUPS); ++setup) {
        // The seed also selects one of four groups of registers in turn, so 32 seeds give each
        // setup eight random variants of every group.
        for (uint32_t seed = 0; seed < 32; ++seed) {
            byte_vector steps{setup, 0};
            for (const auto& [second_bank, reg, value] : fuzz_sound_writes(seed)) {
                steps.insert(steps.end(), {second_bank ? WRITE_2 : WRITE, reg, value});
            }
            corpus.seeds.push_back(
                fuzz_join({steps, {RENDER, 3, 0, TIMER, 0, 0, READ, 8, 0, WRITE, 0x28, 0, RENDER, 1, 0}}));
        }
    }
    return corpus;
}

void fuzz_run(fuzz_input input) {
    const sound_setup& setup = input.pick(SOUND_SETUPS);
    sound_rig rig(setup, input.pick(RATES));
    for (int frames = 0; frames < FRAME_LIMIT && !input.empty();) {
        const int step = input.below(STEP_COUNT);
        const uint8_t first = input.byte();
        const uint8_t second = input.byte();
        switch (step) {
            case WRITE: sound_write(first, second); break;
            case WRITE_2: sound_write(BANK_2 + first, second); break;
            case READ: read(first); break;
            case TIMER: sound_port_timer_over(first % 2); break;
            default:
                // The bound is inclusive, so a RENDER step makes one to four frames: the 3 in the
                // seeds above makes four.
                for (int i = 0; i <= first % 4; ++i, ++frames) sound_render_frame();
                // The position stays from 0 to just below 1: 128 gives 0.5 and 255 gives about
                // 0.996.
                rig.set_frame_position(second / 256.0);
        }
    }
    // Writes after the last RENDER step, or in an input without one, still get a frame.
    sound_render_frame();
}
