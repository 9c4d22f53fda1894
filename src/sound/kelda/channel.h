// An FM channel: four operators, connected by one of eight algorithms.
#pragma once

#include <array>
#include <cstdint>

#include "sound/kelda/operator.h"

class kelda_fm_channel {
public:
    void reset();

    void set_fnum(int block_fnum);
    void set_algorithm(uint8_t value);  ///< with the feedback, as in FM_REG_ALGORITHM
    void set_ms(uint8_t value);         ///< the LFO's depths, as in FM_REG_PAN
    void set_mute(bool muted);

    /// Bit n of `keys` is the key of `op[n]`.
    void key_control(int keys, const kelda_ratio& chip);

    /// Before a block. False when all operators are off, and the channel need not be computed.
    [[nodiscard]] bool prepare(const kelda_ratio& chip);
    [[nodiscard]] bool takes_lfo() const;

    int calc(const kelda_ratio& chip);
    int calc_lfo(const kelda_ratio& chip);

    std::array<kelda_operator, 4> op;

private:
    template <bool Lfo>
    int connect(const kelda_ratio& chip, int pmv);

    int algo = 0;
    int fb = KELDA_NO_FEEDBACK;
    uint8_t ms = 0;
};
