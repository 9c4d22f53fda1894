/*
 * Renders a block of one FM channel from its registers. Writes of pitch or key scaling only mark
 * the channel stale, and refresh() later works out the phase steps and rates at once, so it has to
 * run before render(). For each sample the renderer moves the LFO, then the envelopes, then
 * computes the operators through the buses of the algorithm, and at last advances the phases. The
 * clocks are taken by value and handed back, so that other channels can start from the same ones.
 */
#include "sound/talo/opn_channel.h"

#include "sound/registers.h"

namespace {

enum { S1, S2, S3, S4 };

// Registers count the operators in another order than the wiring: 0x34 has 1 in bits 2 and 3, and
// so reaches S3.
constexpr int SLOT_OF_REGISTER[] = {S1, S3, S2, S4};
constexpr int SLOT_OF_PITCH_REGISTER[] = {S3, S1, S2};
// The tremolo peaks at 126, so a shift of 8 leaves nothing of it.
constexpr int opn_lfo_ams_depth_shift[] = {8, 3, 1, 0};

/// Where an operator's output goes: into another operator, into a delay of one sample, or out.
enum bus { TO_S2, TO_S3, TO_S4, TO_DELAY, TO_OUT, BUSES };

// S4 has no entry, as it goes out in each algorithm.
struct wiring {
    bus s1;
    bus s2;
    bus s3;
    bus delay;
};

/// In this one, S1 also feeds S4 and, through the delay, S3.
constexpr int FAN_OUT_ALGORITHM = 5;

// Algorithm 0 is the chain S1, S2, delay, S3, S4. Where the delay isn't needed it feeds itself,
// and its value is never heard.
constexpr wiring ALGORITHMS[] = {
    {TO_S2, TO_DELAY, TO_S4, TO_S3},   {TO_DELAY, TO_DELAY, TO_S4, TO_S3}, {TO_S4, TO_DELAY, TO_S4, TO_S3},
    {TO_S2, TO_DELAY, TO_S4, TO_S4},   {TO_S2, TO_OUT, TO_S4, TO_DELAY},   {TO_S2, TO_OUT, TO_OUT, TO_S3},
    {TO_S2, TO_OUT, TO_OUT, TO_DELAY}, {TO_OUT, TO_OUT, TO_OUT, TO_DELAY},
};

// Two levels make one step of the sine. A negative level wraps: -2 becomes 65535 after the
// operator's shift, which is -1 modulo 1024.
constexpr uint32_t as_modulation(int level) { return static_cast<uint32_t>(level) << 15; }

/// `note` is the block above an F-number of 12 bits, one finer than the registers'.
int fine_phase_step(int note, double frequency_base) {
    // Block 4 and F-number 617 arrive here as 1234 in block 4: at a base of 1.0, 1234 * 2048 >> 3
    // = 315904, or 4.82 sine steps a sample.
    return static_cast<int>((note & 0xFFF) * frequency_base * 2048) >> (7 - (note >> 12));
}

/// One of 128.
int advance_lfo(opn_clock& clock) {
    // The count overflows after 256 steps, two whole waves, so the wrap makes no jump.
    clock.lfo_cnt += clock.lfo_inc;
    return clock.lfo_inc == 0 ? 0 : clock.lfo_cnt >> 24 & 127;
}

int lfo_am(int position) { return 2 * std::min(position, 127 - position); }

}  // namespace

opn_pitch opn_pitch_of(int block_fnum, double frequency_base) {
    return {block_fnum, fine_phase_step(2 * block_fnum, frequency_base)};
}

void opn_channel::write_slot(uint8_t reg, uint8_t value) {
    stale |= slots[SLOT_OF_REGISTER[reg >> 2 & 3]].write(reg & 0xF0, value);
}

void opn_channel::write_algorithm(uint8_t value) {
    const int feedback = value >> 3 & 7;
    algorithm = value & 7;
    // The gain runs from 128 to 8192. At the top, an eighth of the sum of S1's last two outputs is
    // added to its phase, in sine steps.
    feedback_gain = feedback == 0 ? 0 : 64 << feedback;
}

void opn_channel::write_pan(uint8_t value) {
    pms = value & 7;
    ams_shift = opn_lfo_ams_depth_shift[value >> 4 & 3];
    pan_bits = value & (SOUND_PAN_LEFT | SOUND_PAN_RIGHT);
}

void opn_channel::set_pitch(opn_pitch note) {
    pitch = note;
    stale = true;
}

void opn_channel::set_slot_pitch(int index, opn_pitch note) {
    slot_pitches[SLOT_OF_PITCH_REGISTER[index]] = note;
    stale = true;
}

void opn_channel::set_keys(int keys) {
    for (int i = 0; i < SLOTS; ++i) slots[i].set_key(keys >> i & 1);
}

void opn_channel::refresh(bool three_slot, double frequency_base) {
    if (!stale) return;
    stale = false;
    for (int i = 0; i < SLOTS; ++i) {
        // S4 keeps the channel's own pitch in the three-slot mode too.
        const opn_pitch& note = three_slot && i != S4 ? slot_pitches[i] : pitch;
        const int key_code = opn_key_code(note.block_fnum);
        steps[i] = slots[i].phase_step(note.fc, key_code, frequency_base);
        slots[i].scale_rates(key_code);
    }
}

opn_channel::phase_steps opn_channel::vibrato_steps(int lfo_step, double frequency_base) const {
    const int offset = pms == 0 ? 0 : opn_lfo_pm(pitch.block_fnum, pms, lfo_step);
    if (offset == 0) return steps;

    // An offset may carry the F-number over into the block. The mask keeps the block within 7, so
    // that the shift in fine_phase_step() can't turn negative.
    const int note = (2 * pitch.block_fnum + offset) & 0x7FFF;
    const int fc = fine_phase_step(note, frequency_base);
    phase_steps bent;
    for (int i = 0; i < SLOTS; ++i) bent[i] = slots[i].phase_step(fc, opn_key_code(note / 2), frequency_base);
    return bent;
}

template <int Algorithm>
int opn_channel::calc(int tremolo) {
    constexpr wiring WIRING = ALGORITHMS[Algorithm];
    std::array<int, BUSES> buses{};
    buses[WIRING.delay] = mem_value;

    // S1 is heard one sample late.
    op1_out = {op1_out[1], slots[S1].output((op1_out[0] + op1_out[1]) * feedback_gain, tremolo)};
    buses[WIRING.s1] += op1_out[0];
    if constexpr (Algorithm == FAN_OUT_ALGORITHM) buses[TO_S4] = buses[TO_DELAY] = op1_out[0];

    buses[WIRING.s3] += slots[S3].output(as_modulation(buses[TO_S3]), tremolo);
    buses[WIRING.s2] += slots[S2].output(as_modulation(buses[TO_S2]), tremolo);
    // Saved after S2 has run, so S3 hears S2 one sample late.
    mem_value = buses[TO_DELAY];
    return buses[TO_OUT] + slots[S4].output(as_modulation(buses[TO_S4]), tremolo);
}

template <int Algorithm>
opn_clock opn_channel::render_with(opn_clock clock, bool csm, std::span<int> out) {
    // No position equals -1, so the first sample always fills `current` and `tremolo`.
    int lfo_position = -1;
    int tremolo = 0;
    phase_steps current{};
    for (int& sample : out) {
        if (const int position = advance_lfo(clock); position != lfo_position) {
            if (position >> 2 != lfo_position >> 2) {
                current = vibrato_steps(position >> 2, clock.frequency_base);
            }
            tremolo = lfo_am(position) >> ams_shift;
            lfo_position = position;
        }

        // An envelope tick takes three chip samples. At a base above 3 one output sample can hold
        // several, hence the loop.
        clock.eg_timer += clock.eg_timer_add;
        for (; clock.eg_timer >= opn_clock::EG_TIMER_OVERFLOW;
             clock.eg_timer -= opn_clock::EG_TIMER_OVERFLOW) {
            ++clock.eg_cnt;
            for (opn_slot& slot : slots) slot.advance_eg(clock.eg_cnt, csm);
        }

        sample = calc<Algorithm>(tremolo);
        for (int i = 0; i < SLOTS; ++i) slots[i].advance_phase(current[i]);
    }
    return clock;
}

opn_clock opn_channel::render(const opn_clock& clock, bool csm, std::span<int> out) {
    static constexpr std::array RENDERERS{&opn_channel::render_with<0>, &opn_channel::render_with<1>,
                                          &opn_channel::render_with<2>, &opn_channel::render_with<3>,
                                          &opn_channel::render_with<4>, &opn_channel::render_with<5>,
                                          &opn_channel::render_with<6>, &opn_channel::render_with<7>};
    return (this->*RENDERERS[algorithm])(clock, csm, out);
}
