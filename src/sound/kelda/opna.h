// KELDA's YM2608: six FM channels with pan and an LFO, the SSG, the ADPCM unit and the rhythm.
#pragma once

#include <array>
#include <cstdint>

#include "bytes.h"
#include "sound/kelda/adpcm.h"
#include "sound/kelda/opn_base.h"
#include "sound/kelda/rhythm.h"

class kelda_opna final : public kelda_opn_base {
public:
    kelda_opna(int chip_clock, int sample_rate);

    void reset() override;
    void set_reg(int reg, uint8_t value);
    void mix(kelda_block block);

    /// The status of the second bank.
    uint8_t read_status_ex();
    void load_adpcm_memory(byte_view contents) { adpcm.load_memory(contents); }

    void set_volume_adpcm(int volume) { adpcm.set_volume(volume); }
    void set_volume_rhythm_total(int volume) { rhythm.set_total_volume(volume); }
    void set_volume_rhythm(int sound, int volume) { rhythm.set_volume(sound, volume); }

    /// Here bit 9 also mutes the ADPCM unit, and bits 10 to 15 the drums.
    void set_channel_mask(int mask) override;

private:
    static constexpr int CHANNELS = 2 * FM_BANK_CHANNELS;
    using channel_flags = std::array<bool, CHANNELS>;

    void set_fm_reg(int reg, uint8_t value);
    void set_adpcm_reg(uint8_t index, uint8_t value);
    void set_lfo(uint8_t value);
    void set_flag_control(uint8_t value);

    void mix_fm(kelda_block block);

    template <bool Lfo>
    void render_fm(kelda_block block, const channel_flags& active);
    void step_lfo();

    kelda_adpcm adpcm;
    kelda_rhythm rhythm;

    std::array<uint8_t, CHANNELS> pan{};
    uint8_t reg22 = 0;
    uint8_t reg29 = 0;
    uint8_t statusnext = 0;
    uint32_t lfocount = 0;
    uint32_t lfodcount = 0;
};
