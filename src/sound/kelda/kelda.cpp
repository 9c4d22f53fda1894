/*
 * Drives an FM chip as a sound engine with two mixer channels and keeps the chip's timers abreast
 * of the main CPU. A register write first counts the timers up to the CPU's position in the frame
 * and then changes the chip. The stream's callback counts what is left, sets the position back to
 * 0 and mixes one block, which it parts into left and right.
 */
#include "sound/kelda/kelda.h"

#include <algorithm>
#include <vector>

#include "machine/intr.h"
#include "machine/main_board.h"
#include "machine/memory.h"
#include "sound/kelda/opn.h"
#include "sound/kelda/opna.h"
#include "sound/stream.h"
#include "text.h"

namespace {

constexpr int FALLBACK_RATE = 44100;

/// The position in the real frame. With a boost the chip's time passes as much slower as the board's does.
int64_t states_into_frame() {
    // With a boost of 2, 100000 states per frame, frame index 1 and 20000 states done, the
    // position is (100000 + 20000) / 2 = 60000.
    return (int64_t{states_per_vsync} * boost_frame_index + frame_state_count + main_cpu.state_count) / boost;
}

template <class Chip>
class kelda_device : public sound_engine {
public:
    // A configured rate of 0 becomes FALLBACK_RATE for the chip, which divides by its rate. The
    // stream still gets the configured value.
    explicit kelda_device(const sound_chip_config& config)
        : chip(config.clock, config.sample_rate != 0 ? config.sample_rate : FALLBACK_RATE) {
        const auto channel = [&](int number, mixer_pan pan) {
            return stream_channel{text_format("%s #0 Ch%d", config.name.c_str(), number),
                                  {config.fm_level, pan}};
        };
        stream_create({channel(1, MIXER_PAN_LEFT), channel(2, MIXER_PAN_RIGHT)}, config.sample_rate,
                      [this](std::span<const stream_buffer> sides) { stream_update(sides[0], sides[1]); });
    }

    void reset() override { chip.reset(); }
    uint8_t read_data() override { return 0; }
    uint8_t read_status() override { return chip.read_status(); }
    void write_address(uint8_t value) override { address = value; }
    void write_data(uint8_t value) override { write(address, value); }

protected:
    void write(int reg, uint8_t value) {
        // The time before the write must pass under the old timer settings, so the count comes
        // first.
        count_timers_to(states_into_frame());
        chip.set_reg(reg, value);
    }

    Chip chip;

private:
    /// The position goes back when the frame timing starts afresh or a state is loaded; the timers do not.
    void count_timers_to(int64_t now) {
        // A position behind the last one adds no time, but is still taken over as the new start.
        if (now > kelda_last_write_states) {
            chip.count(static_cast<int64_t>((now - kelda_last_write_states) / cpu_clock_mhz));
        }
        kelda_last_write_states = now;
    }

    void stream_update(stream_buffer left, stream_buffer right) {
        count_timers_to(frame_state_count);
        kelda_last_write_states = 0;

        // The chip adds to what is in the block, so the buffer has to be zeroed before each mix.
        kelda_mix_scratch.assign(left.size(), {});
        chip.mix(kelda_mix_scratch);
        std::ranges::transform(kelda_mix_scratch, left.begin(), &kelda_pair::left);
        std::ranges::transform(kelda_mix_scratch, right.begin(), &kelda_pair::right);
    }

    uint8_t address = 0;
    int64_t kelda_last_write_states = 0;
    std::vector<kelda_pair> kelda_mix_scratch;
};

class kelda2608 final : public kelda_device<kelda_opna> {
public:
    explicit kelda2608(const sound_chip_config& config) : kelda_device(config) { reload_adpcm_memory(); }

    uint8_t read_status2() override { return chip.read_status_ex(); }
    void write_address2(uint8_t value) override { address2 = value; }
    // The offset keeps the second bank's register 0x10 apart from the first's, as 0x110.
    void write_data2(uint8_t value) override { write(KELDA_BANK_2 + address2, value); }
    void reload_adpcm_memory() override { chip.load_adpcm_memory(adpcm_ram); }

private:
    uint8_t address2 = 0;
};

}  // namespace

std::unique_ptr<sound_engine> kelda2203_start(const sound_chip_config& config) {
    return std::make_unique<kelda_device<kelda_opn>>(config);
}

std::unique_ptr<sound_engine> kelda2608_start(const sound_chip_config& config) {
    return std::make_unique<kelda2608>(config);
}
