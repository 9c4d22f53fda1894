// What the sound layer asks of an engine's chip. Its constructor creates its streams, which fixes the mixer
// channels; the layer resets it before the first access.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct sound_chip_config {
    std::string name;  ///< begins the names of the streams
    int clock;         ///< in Hz
    int sample_rate;
    int fm_level;  ///< the mixing levels to begin with
    int psg_level;
};

class sound_engine {
public:
    sound_engine() = default;
    sound_engine(const sound_engine&) = delete;
    sound_engine& operator=(const sound_engine&) = delete;
    virtual ~sound_engine() = default;

    virtual void reset() = 0;

    virtual uint8_t read_data() = 0;
    virtual uint8_t read_status() = 0;
    virtual void write_address(uint8_t value) = 0;
    virtual void write_data(uint8_t value) = 0;

    // The second bank. Its ports can be enabled on board I too, where nothing is behind them.
    virtual uint8_t read_status2() { return 0xFF; }
    virtual void write_address2(uint8_t /*value*/) {}
    virtual void write_data2(uint8_t /*value*/) {}

    /// The board's SOUND_TIMER_A or SOUND_TIMER_B has run out.
    virtual void timer_over(int /*timer*/) {}

    /// A state was loaded into `adpcm_ram`, which matters to a chip that plays from a copy.
    virtual void reload_adpcm_memory() {}
};

using sound_engine_start = std::unique_ptr<sound_engine> (*)(const sound_chip_config& config);
