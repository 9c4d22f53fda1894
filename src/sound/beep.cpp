/*
 * Renders the beeper as a stream: the control byte of the last port write decides whether the
 * samples follow a square wave, stay high or are silent.
 */
#include "sound/beep.h"

#include "sound/stream.h"

namespace {

constexpr uint8_t CONTROL_BEEP = 0x20;
constexpr uint8_t CONTROL_SING = 0x80;
constexpr int BEEP_HZ = 2400;
constexpr int16_t HIGH_LEVEL = 8192;

struct {
    int channel;
    int period;  // in whole samples
    int counter;
    uint8_t control;
} beep88_chip;

bool step_square_wave() {
    // At 44100 Hz the period is 18: counts 1 to 8 are high, 9 to 18 low.
    const bool high = ++beep88_chip.counter < beep88_chip.period / 2;
    if (beep88_chip.counter == beep88_chip.period) beep88_chip.counter = 0;
    return high;
}

void beep_update(std::span<const stream_buffer> buffers) {
    const bool beeping = beep88_chip.control & CONTROL_BEEP;
    const bool singing = beep88_chip.control & CONTROL_SING;
    for (int16_t& sample : buffers[0]) sample = (beeping && step_square_wave()) || singing ? HIGH_LEVEL : 0;
}

}  // namespace

void beep_start(int sample_rate, int level) {
    beep88_chip = {stream_create({{"BEEP88 #0", {level}}}, sample_rate, beep_update), sample_rate / BEEP_HZ};
}

void beep_reset() {
    beep88_chip.counter = 0;
    beep88_chip.control = 0;
}

void beep_port_write(uint8_t value) {
    // Must come before the change, so that earlier samples still use the old control byte.
    stream_catch_up(beep88_chip.channel, 0);
    // Only switching the beep on restarts the wave; writing the bit again does not disturb it.
    if (value & ~beep88_chip.control & CONTROL_BEEP) beep88_chip.counter = 0;
    beep88_chip.control = value;
}
