// KELDA's YM2203: three FM channels and the SSG, the same on both sides.
#pragma once

#include <cstdint>

#include "sound/kelda/opn_base.h"

class kelda_opn final : public kelda_opn_base {
public:
    kelda_opn(int chip_clock, int sample_rate);

    void reset() override;
    void set_reg(int reg, uint8_t value);
    void mix(kelda_block block);
};
