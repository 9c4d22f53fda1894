/*
 * Renders three tone channels with shared noise and a shared envelope. A register write first lets
 * the stream catch up, so that earlier samples keep the old setting, and then updates the
 * generator concerned. Rendering cuts each output sample into pieces at the noise generator's
 * ticks and adds up how long each channel was high. That share, times the channel's volume, is the
 * sample. `set_clock` has to run before `reset`, which derives the periods from it.
 */
#include "sound/talo/ay8910.h"

#include <algorithm>

#include "bytes.h"

namespace {

/// The time of one output sample.
constexpr int STEP_SHIFT = 15;
constexpr int STEP = 1 << STEP_SHIFT;

// Bits outside the mask are dropped, which leaves a tone period 12 bits and a noise period 5.
constexpr std::array<uint8_t, SSG_REG_COUNT> REGISTER_MASKS{0xFF, 0x0F, 0xFF, 0x0F, 0xFF, 0x0F, 0x1F, 0xFF,
                                                            0x1F, 0x1F, 0x1F, 0xFF, 0xFF, 0x0F, 0xFF, 0xFF};

// Of channel A; the others' bits follow.
constexpr uint8_t DISABLE_TONE = 0x01;
constexpr uint8_t DISABLE_NOISE = 0x08;
constexpr uint8_t DISABLE_ALL_NOISE = 0x38;

constexpr uint8_t VOLUME_BY_ENVELOPE = 0x10;

constexpr uint8_t SHAPE_HOLD = 0x01;
constexpr uint8_t SHAPE_ALTERNATE = 0x02;
constexpr uint8_t SHAPE_ATTACK = 0x04;
constexpr uint8_t SHAPE_CONTINUE = 0x08;

constexpr uint32_t NOISE_TAPS = 0x24000;
constexpr int TOP_LEVEL = 31;

/// In steps of 1.5 dB.
constexpr std::array<int, TOP_LEVEL + 1> VOLUME_TABLE = [] {
    std::array<int, TOP_LEVEL + 1> table{};
    double level = 32767;
    for (int i = TOP_LEVEL; i > 0; --i, level *= 0.8413951419545804) {
        // Rounds to the nearest integer: 27569.99 becomes 27570. Entry 0 stays 0, for silence.
        table[i] = (static_cast<int>(2 * level) + 1) / 2;
    }
    return table;
}();

}  // namespace

// Keeps the time already elapsed. With 30 of 100 left, a new length of 150 leaves 80; a length of
// 50 would leave -20, so the count becomes 1 and runs out almost at once.
void ay8910_chip::divider::set_period(int length) {
    count = std::max(count + length - period, 1);
    period = length;
}

// With 10 left and a block of 100, the count becomes 110 and is back at 10 after the block.
void ay8910_chip::divider::hold_for(int time) {
    if (count <= time) count += time;
}

// With the output high, 10 left and a period of 30, a time of 50 is 10 high, 30 low and 10 high:
// it returns 20 and leaves 20. The period must be above 0, or the loop would not end.
int ay8910_chip::tone_generator::advance(int time) {
    int high = 0;
    while (count <= time) {
        if (output) high += count;
        time -= count;
        count = period;
        output = !output;
    }
    count -= time;
    return output ? high + time : high;
}

// `time` must not exceed `count`, as at most one tick is handled.
void ay8910_chip::noise_generator::advance(int time) {
    count -= time;
    if (count > 0) return;
    count += period;
    output ^= (rng ^ rng >> 1) & 1;
    // A low bit of 1 comes back in bits 16 and 13. The register must not be 0, or it would stay 0.
    rng = (rng ^ (rng & 1) * NOISE_TAPS) >> 1;
}

void ay8910_chip::envelope_generator::restart(uint8_t shape) {
    const bool continues = shape & SHAPE_CONTINUE;
    attack = shape & SHAPE_ATTACK ? TOP_LEVEL : 0;
    hold = !continues || (shape & SHAPE_HOLD);
    // Without `SHAPE_CONTINUE` the envelope makes one ramp and stays at level 0. A rising one has
    // to flip for that, so the attack bit takes the place of the alternate bit.
    alternate = shape & (continues ? SHAPE_ALTERNATE : SHAPE_ATTACK);
    count = period;
    position = TOP_LEVEL;
    holding = false;
}

void ay8910_chip::envelope_generator::advance() {
    if (holding) return;
    for (count -= STEP; count <= 0; count += period) --position;
    if (position >= 0) return;

    // -1 to -32 has the bit set, after one ramp; -33 has it clear, after two. A ramp that holds
    // stops after its first, so it flips whatever the number.
    const bool odd_number_of_ramps = position & (TOP_LEVEL + 1);
    if (alternate && (hold || odd_number_of_ramps)) attack ^= TOP_LEVEL;
    position = hold ? 0 : position & TOP_LEVEL;
    holding = hold;
}

ay8910_chip::ay8910_chip(const sound_chip_config& config) : sample_rate(config.sample_rate) {
    std::vector<stream_channel> channels;
    for (const char letter : {'A', 'B', 'C'}) {
        channels.push_back({config.name + " #0 Ch " + letter, {config.psg_level}});
    }
    // The callback keeps `this`, so the chip must stay at its address as long as the stream
    // exists.
    stream = stream_create(channels, sample_rate,
                           [this](std::span<const stream_buffer> buffers) { update(buffers); });
}

void ay8910_chip::set_clock(int clock) {
    // Rounded to the nearest. 22050 Hz and a clock of 4000000 give 1445. The product exceeds 32
    // bits, hence `int64_t`.
    update_step = (int64_t{sample_rate} * STEP * 8 + clock / 2) / clock;
}

void ay8910_chip::reset() {
    noise.rng = 1;
    noise.output = true;
    for (tone_generator& tone : tones) tone.output = false;
    for (uint8_t reg = 0; reg <= SSG_REG_SHAPE; ++reg) write_reg(reg, 0);
}

void ay8910_chip::write(uint8_t reg, uint8_t value) {
    // Writing the shape restarts the envelope even with an unchanged value, so it must catch up
    // every time.
    if (reg == SSG_REG_SHAPE || (reg < SSG_REG_SHAPE && value != regs[reg])) stream_catch_up(stream, 0);
    write_reg(reg, value);
}

void ay8910_chip::write_reg(uint8_t reg, uint8_t value) {
    regs[reg] = value & REGISTER_MASKS[reg];
    if (reg < SSG_REG_NOISE) {
        // Either byte of a pair sets the whole period: register 3 belongs to tone 1 and reads
        // registers 2 and 3. Period 0 counts as 1, while the envelope takes it as half a count.
        tones[reg / 2].set_period(std::max<int>(read_le16(regs, reg & ~1), 1) * update_step);
    } else if (reg == SSG_REG_NOISE) {
        noise.set_period(std::max<int>(regs[reg], 1) * update_step);
    } else if (reg == SSG_REG_ENVELOPE || reg == SSG_REG_ENVELOPE + 1) {
        envelope.set_period(std::max(read_le16(regs, SSG_REG_ENVELOPE) * update_step, update_step / 2));
    } else if (reg == SSG_REG_SHAPE) {
        envelope.restart(value);
    }
}

/// A generator that cannot be heard is kept from running out during the block.
void ay8910_chip::hold_idle_generators(int time) {
    const uint8_t disabled = regs[SOUND_REG_SSG_ENABLE];
    for (int i = 0; i < CHANNELS; ++i) {
        const bool off = disabled & DISABLE_TONE << i;
        if (off || regs[SSG_REG_VOLUME + i] == 0) tones[i].hold_for(time);
        // A tone that is switched off counts as high, which leaves the channel to the noise and
        // the volume.
        if (off) tones[i].output = true;
    }
    if ((disabled & DISABLE_ALL_NOISE) == DISABLE_ALL_NOISE) noise.hold_for(time);
}

int ay8910_chip::volume_of(int channel) const {
    const int volume = regs[SSG_REG_VOLUME + channel];
    if (volume & VOLUME_BY_ENVELOPE) return VOLUME_TABLE[envelope.position ^ envelope.attack];
    // Volumes 1 to 15 use the odd entries 3 to 31, in steps of 3 dB.
    return volume == 0 ? 0 : VOLUME_TABLE[2 * volume + 1];
}

void ay8910_chip::update(std::span<const stream_buffer> buffers) {
    const int length = std::ssize(buffers[0]);
    // The product must fit an int, so a block has to stay below 65536 samples.
    hold_idle_generators(length * STEP);

    for (int sample = 0; sample < length; ++sample) {
        std::array<int, CHANNELS> high{};
        for (int left = STEP; left > 0;) {
            const int time = std::min(noise.count, left);
            // A channel's gate is open when its noise is disabled or the noise is high. It cannot
            // change within a piece, which ends at the next noise tick at the latest.
            const int gates = regs[SOUND_REG_SSG_ENABLE] | noise.output * DISABLE_ALL_NOISE;
            for (int i = 0; i < CHANNELS; ++i) {
                // The tone advances behind a closed gate too, to keep its phase.
                high[i] += tones[i].advance(time) * bool(gates & DISABLE_NOISE << i);
            }
            noise.advance(time);
            left -= time;
        }
        envelope.advance();
        // High for the whole sample gives the full volume, and for half of it, 16384, half the
        // volume.
        for (int i = 0; i < CHANNELS; ++i) buffers[i][sample] = high[i] * volume_of(i) >> STEP_SHIFT;
    }
}
