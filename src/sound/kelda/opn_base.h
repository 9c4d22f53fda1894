// What KELDA's two chips have in common: the prescaler, the timers, the SSG and the FM registers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "sound/kelda/block.h"
#include "sound/kelda/channel.h"
#include "sound/kelda/psg.h"
#include "sound/kelda/timer.h"

/// Added to the number of a register of the second bank.
constexpr int KELDA_BANK_2 = 0x100;

class kelda_opn_base : public kelda_timer {
public:
    virtual void reset();

    [[nodiscard]] uint8_t read_status() const;
    void set_volume_fm(int volume);
    void set_volume_psg(int volume) { psg.set_volume(volume); }

    /// Bits 0 to 5 mute the FM channels, and bits 6 to 8 those of the SSG.
    virtual void set_channel_mask(int mask);

protected:
    static constexpr int SPECIAL_CHANNEL = 2;  ///< the one with CSM and single F-numbers
    static constexpr uint8_t LAST_FM_REG = 0xBF;

    kelda_opn_base(int chip_clock, int sample_rate, int banks);

    void set_status(uint8_t bits) override { status |= bits & stmask; }
    void reset_status(uint8_t bits) override { status &= ~bits; }
    void timer_a() override;

    /// The registers that both chips have. `reg` may be one of the second bank only if there is one.
    void set_common_reg(int reg, uint8_t value);
    void key_control(int channel, uint8_t value);

    /// The channel that an FM register belongs to; none for the gaps.
    static std::optional<int> channel_of(int reg);

    void apply_special_fnums();
    [[nodiscard]] int scale_fm(int sum) const { return mixer_clip(sum) * fm_volume >> 14; }

    std::vector<kelda_fm_channel> channels;
    std::array<int, 2 * FM_BANK_CHANNELS> fnum{};  ///< with the block
    kelda_ratio chip;
    kelda_psg psg;
    int fm_volume = 0;
    uint8_t status = 0;
    uint8_t stmask = 0xFF;

private:
    void set_prescaler(int index);
    void set_channel_reg(int reg, int channel, uint8_t value);
    void set_parameter(uint8_t reg, int channel, uint8_t value);

    int clock;
    int rate;
    int prescale = -1;

    std::array<int, FM_BANK_CHANNELS> fnum3{};

    // The high bytes, which wait for their low bytes.
    std::array<uint8_t, 2 * FM_BANK_CHANNELS> fnum_latch{};
    std::array<uint8_t, FM_BANK_CHANNELS> fnum3_latch{};
};
