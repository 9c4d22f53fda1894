/*
 * Generates the SSG's three square-wave voices with noise and an envelope, and adds them to a
 * block. `set_reg` stores a value and at once works out the step it governs; `set_clock` works out
 * the steps afresh, since they depend on the clock and the output rate. `mix` fixes the voices for
 * the whole block and picks a `render` to suit the generators in use. The counters are fixed-point
 * positions that carry over from block to block.
 */
#include "sound/kelda/psg.h"

#include <algorithm>

#include "bytes.h"

namespace {

constexpr int OVERSAMPLING = 4;

constexpr int TONE_SHIFT = 26;
// A tone cycle is 1 << 27, so this step makes 8 sub-samples or 2 output samples a cycle, the
// highest pitch that the output rate can hold.
constexpr uint32_t HIGHEST_TONE = 1 << 24;
constexpr int NOISE_SHIFT = 17;
constexpr int ENVELOPE_SHIFT = 24;
constexpr int SEGMENT_STEPS = 32;
constexpr uint32_t ENVELOPE_LENGTH = 2 * SEGMENT_STEPS << ENVELOPE_SHIFT;

constexpr uint8_t ALL_DISABLED = 0x3F;
constexpr uint8_t VOLUME_BITS = 0x0F;
constexpr uint8_t VOLUME_BY_ENVELOPE = 0x10;

constexpr double LOUDEST = 16384 / 3.0;
constexpr double LEVEL_STEP = 0.8408964152556385;  // 1.5 dB

// Each word holds 32 bits of a 17-bit shift register, fed back from bits 0 and 2. Its start must
// not be 0, or it would give nothing but zeros.
const auto noise_table = [] {
    std::array<uint32_t, 2048> table{};
    uint32_t shifter = 14321;
    for (uint32_t& word : table) {
        for (int bit = 0; bit < 32; ++bit) {
            word = word << 1 | (shifter & 1);
            shifter = shifter >> 1 | ((shifter >> 2 ^ shifter) & 1) << 16;
        }
    }
    return table;
}();

/// The levels of each shape's two segments. The triangles repeat both, all others only the second.
constexpr auto envelope_table = [] {
    enum segment { LOW, UP, DOWN, HIGH };
    constexpr segment SHAPES[16][2] = {
        {DOWN, LOW},  {DOWN, LOW}, {DOWN, LOW}, {DOWN, LOW},  {UP, LOW}, {UP, LOW},  {UP, LOW},  {UP, LOW},
        {DOWN, DOWN}, {DOWN, LOW}, {DOWN, UP},  {DOWN, HIGH}, {UP, UP},  {UP, HIGH}, {UP, DOWN}, {UP, LOW}};
    constexpr int TOP = SEGMENT_STEPS - 1;
    std::array<std::array<uint8_t, 2 * SEGMENT_STEPS>, 16> table{};
    for (size_t shape = 0; shape < table.size(); ++shape) {
        for (int i = 0; i < 2 * SEGMENT_STEPS; ++i) {
            const int step = i % SEGMENT_STEPS;
            const int levels[] = {0, step, TOP - step, TOP};
            table[shape][i] = levels[SHAPES[shape][i / SEGMENT_STEPS]];
        }
    }
    return table;
}();

bool is_triangle(uint8_t shape) { return (shape & 0x0B) == 0x0A; }

}  // namespace

kelda_psg::kelda_psg() {
    set_volume(0);
    reset();
}

void kelda_psg::reset() {
    for (uint8_t index = 0; index <= SSG_REG_SHAPE; ++index) set_reg(index, 0);
    for (const uint8_t index : {SOUND_REG_SSG_ENABLE, SOUND_REG_PORT_A, SOUND_REG_PORT_B}) {
        set_reg(index, 0xFF);
    }
}

void kelda_psg::set_clock(int clock, int rate) {
    // A clock of 1000000 with a divider of 284 makes 1000000 / (8 * 284) = 440 Hz: four steps of
    // clock * 2^22 / rate / 284 a sample, and 2^27 to a cycle.
    tperiodbase = (int64_t{clock} << 22) / rate;
    eperiodbase = (int64_t{clock} << 20) / rate;
    nperiodbase = (int64_t{clock} << 12) / rate;
    for (int channel = 0; channel < CHANNELS; ++channel) update_tone_period(channel);
    nperiod = noise_period() / 2;
    update_envelope_period();
}

void kelda_psg::set_volume(int volume) {
    double level = LOUDEST * kelda_gain(volume);
    // Two entries make one volume step, a factor of 0.84 * 0.84 = 0.71. Volume 15 reads entry 31.
    for (int i = LEVELS - 1; i >= 2; --i) {
        emit_table[i] = static_cast<int>(level);
        level *= LEVEL_STEP;
    }
}

void kelda_psg::set_channel_mask(int muted) { muted_channels = muted; }

void kelda_psg::set_reg(uint8_t index, uint8_t value) {
    if (index >= SSG_REG_COUNT) return;
    reg[index] = value;
    if (index < SSG_REG_NOISE) update_tone_period(index / 2);
    if (index == SSG_REG_NOISE) nperiod = noise_period();
    if (index == SSG_REG_ENVELOPE || index == SSG_REG_ENVELOPE + 1) update_envelope_period();
    // Any write restarts the envelope, even one of the same shape.
    if (index == SSG_REG_SHAPE) ecount = 0;
}

void kelda_psg::update_tone_period(int channel) {
    speriod[channel] = tperiodbase / std::max(read_le16(reg, SSG_REG_TONE + 2 * channel) & 0xFFF, 1);
}

void kelda_psg::update_envelope_period() {
    const uint16_t divider = read_le16(reg, SSG_REG_ENVELOPE);
    // A divider of 0 counts as one half, twice as fast as 1.
    eperiod = divider != 0 ? eperiodbase / divider : eperiodbase * 2;
}

uint32_t kelda_psg::noise_period() const { return nperiodbase / std::max(reg[SSG_REG_NOISE] & 0x1F, 1); }

bool kelda_psg::is_silent() const {
    const uint8_t volumes = reg[SSG_REG_VOLUME] | reg[SSG_REG_VOLUME + 1] | reg[SSG_REG_VOLUME + 2];
    // A voice with both generators off still puts out a steady -level, so its volume must be 0 as
    // well.
    return (reg[SOUND_REG_SSG_ENABLE] & ALL_DISABLED) == ALL_DISABLED &&
           !(volumes & (VOLUME_BITS | VOLUME_BY_ENVELOPE));
}

kelda_psg::voice kelda_psg::voice_of(int channel) const {
    const uint32_t enabled = ~uint32_t{reg[SOUND_REG_SSG_ENABLE]} >> channel;
    const uint8_t volume = muted_channels >> channel & 1 ? 0 : reg[SSG_REG_VOLUME + channel];
    return {.tone = speriod[channel] <= HIGHEST_TONE ? enabled & 1 : 0,
            .noise = enabled >> CHANNELS & 1,
            .enveloped = (volume & VOLUME_BY_ENVELOPE) != 0,
            .level = emit_table[(volume & VOLUME_BITS) * 2 + 1]};
}

uint32_t kelda_psg::wrap_envelope(uint64_t position, uint32_t length) const {
    // Past the end, setting the half bit returns to the second segment only. With a length of 64,
    // position 70 becomes 38, but 6 for a triangle.
    if (position >= length && !is_triangle(reg[SSG_REG_SHAPE])) position |= length / 2;
    return position & (length - 1);
}

int kelda_psg::next_envelope() {
    const int level = envelope_table[reg[SSG_REG_SHAPE] & 0x0F][ecount >> ENVELOPE_SHIFT];
    ecount = wrap_envelope(ecount + eperiod, ENVELOPE_LENGTH);
    return emit_table[level];
}

uint32_t kelda_psg::next_noise() {
    const uint64_t bit = ncount >> NOISE_SHIFT;
    ncount += nperiod;
    // Only bit 0 is the noise of this step; the mask with `voice::noise` in `render` drops the
    // rest.
    return noise_table[bit / 32 % noise_table.size()] >> bit % 32;
}

template <bool Noise, bool Envelope>
void kelda_psg::render(kelda_block block, voice_set voices) {
    for (kelda_pair& pair : block) {
        int sum = 0;
        for (int sub_sample = 0; sub_sample < OVERSAMPLING; ++sub_sample) {
            const int envelope = Envelope ? next_envelope() : 0;
            const uint32_t noise = Noise ? next_noise() : 0;
            for (int i = 0; i < CHANNELS; ++i) {
                const int level = Envelope && voices[i].enveloped ? envelope : voices[i].level;
                // The voice is high when an enabled generator is. High adds the level and low
                // takes it off, so a wave swings about 0.
                const int high = (scount[i] >> TONE_SHIFT & voices[i].tone) | (noise & voices[i].noise);
                sum += (2 * high - 1) * level;
                scount[i] += speriod[i];
            }
        }
        pair.add(sum / OVERSAMPLING, sum / OVERSAMPLING);
    }
}

void kelda_psg::mix(kelda_block block) {
    if (is_silent()) return;
    const voice_set voices{voice_of(0), voice_of(1), voice_of(2)};
    // This path moves the envelope itself, so it returns before the coarse step below.
    if (std::ranges::any_of(voices, &voice::enveloped)) return render<true, true>(block, voices);
    std::ranges::any_of(voices, &voice::noise) ? render<true, false>(block, voices)
                                               : render<false, false>(block, voices);

    // The envelope runs on unheard, in one coarse step.
    ecount = wrap_envelope((ecount >> 8) + (eperiod >> 6) * uint64_t{block.size()}, ENVELOPE_LENGTH >> 8)
             << 8;
}
