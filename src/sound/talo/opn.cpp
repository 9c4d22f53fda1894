/*
 * Takes register writes through an address latch and a data port, and passes them to the SSG, the
 * mode registers or the FM channels. An FM data write first lets the stream catch up, so that
 * samples already due still sound with the old registers. Rendering then brings a channel's
 * operators up to date and runs it from the shared clocks. The constructor leaves the list of
 * channels empty, so reset() has to come before any FM write or rendering.
 */
#include "sound/talo/opn.h"

#include "sound/registers.h"
#include "sound/sound.h"
#include "sound/stream.h"

namespace {

constexpr uint8_t MODE_ENABLE_SHIFT = 2;  // of the two timers' events
constexpr uint8_t MODE_CLEAR_SHIFT = 4;
constexpr uint8_t MODE_THREE_SLOT = 0x40;
constexpr uint8_t MODE_CSM = 0x80;
constexpr uint8_t TIMER_EVENTS = SOUND_EVENT_TIMER_A | SOUND_EVENT_TIMER_B;

constexpr uint8_t LFO_ENABLE = 0x08;
constexpr uint8_t FN_H_MASK = 0x3F;
constexpr int ALL_KEYS = 0x0F;

/// The one with the three-slot mode and CSM.
constexpr int SPECIAL_CHANNEL = 2;

// By the prescaler's switches.
constexpr int FM_DIVIDERS[] = {24, 24, 72, 36};
constexpr int SSG_DIVIDERS[] = {1, 1, 4, 2};

// Counted in the chip's own samples. A wave has 128 steps, so setting 0 takes 108 * 128 = 13824
// samples for one.
constexpr int opn_lfo_samples_per_step[] = {108, 77, 71, 67, 62, 44, 8, 5};

}  // namespace

opn_chip::opn_chip(const sound_chip_config& config, const opn_model& chip_model)
    : model(chip_model), clock_hz(config.clock), sample_rate(config.sample_rate), ssg(config) {}

void opn_chip::reset() {
    // Has to come before apply_prescaler(), which stores the frequency base and the envelope
    // timer's step in it.
    clock = {};
    prescaler_select = PRESCALER_SELECT_RESET;
    apply_prescaler();
    ssg.reset();
    status = mode = 0;
    six_channel_keys = false;

    opn_channel silent;
    // A new channel has neither side on, and a model without panning ignores FM_REG_PAN, so both
    // are opened here.
    silent.write_pan(SOUND_PAN_LEFT | SOUND_PAN_RIGHT);
    channels.assign(model.channel_count, silent);
    fn_h = slot_fn_h = 0;
}

void opn_chip::apply_prescaler() {
    const int fm_divider = FM_DIVIDERS[prescaler_select] * model.pre_divider;
    // With a clock of 3456000 Hz, an output of 48000 Hz, a divider of 72 and a pre-divider of 1,
    // this is 1.0, and the timer's step is 65536.
    clock.frequency_base = static_cast<double>(clock_hz) / sample_rate / fm_divider;
    clock.eg_timer_add = static_cast<uint32_t>(clock.frequency_base * 65536);
    ssg.set_clock(clock_hz * 2 / (SSG_DIVIDERS[prescaler_select] * model.pre_divider));
}

uint8_t opn_chip::read_data() { return address < SSG_REG_COUNT ? ssg.read(address) : 0; }

uint8_t opn_chip::read_status() { return status & TIMER_EVENTS; }

void opn_chip::write_address(uint8_t value) {
    address = value;
    // Selecting one of these registers switches the prescaler by itself, without a data write.
    if (address < FM_REG_PRESCALER_6 || address > FM_REG_PRESCALER_2) return;
    prescaler_select = prescaler_select_after(prescaler_select, address);
    apply_prescaler();
}

void opn_chip::write_data(uint8_t value) {
    if (address < SSG_REG_COUNT) return ssg.write(address, value);
    catch_up();
    address < FM_REG_DT_MUL ? write_mode(address, value) : write_channel_reg(0, address, value);
}

void opn_chip::timer_over(int timer) {
    const uint8_t event = timer == SOUND_TIMER_A ? SOUND_EVENT_TIMER_A : SOUND_EVENT_TIMER_B;
    // The shift binds tighter than the mask: the event is flagged only if the mode enables it.
    status |= event & mode >> MODE_ENABLE_SHIFT;
    if (timer != SOUND_TIMER_A) return;
    catch_up();
    if (mode & MODE_CSM) channels[SPECIAL_CHANNEL].set_keys(ALL_KEYS);
}

void opn_chip::catch_up() const { stream_catch_up(fm_stream, model.catch_up_us); }

/// The timers' values are the board's business: it counts them, and reports each overflow.
void opn_chip::write_mode(uint8_t reg, uint8_t value) {
    switch (reg) {
        case FM_REG_LFO:
            clock.lfo_inc = 0;
            if (!model.has_lfo_and_pan || !(value & LFO_ENABLE)) break;
            // At a base of 1.0 and setting 0 this is 16777216 / 108 = 155344, a 108th of a step.
            // The count itself is kept while the LFO is off, so it goes on from where it stopped.
            clock.lfo_inc = clock.frequency_base * (1 << 24) / opn_lfo_samples_per_step[value & 7];
            break;
        case SOUND_REG_TIMER_CONTROL:
            mode = value;
            status &= ~(value >> MODE_CLEAR_SHIFT & TIMER_EVENTS);
            break;
        case FM_REG_KEY: write_keys(value); break;
    }
}

void opn_chip::write_keys(uint8_t value) {
    const int index = value & FM_KEY_CHANNEL;
    const int bank = six_channel_keys && (value & FM_KEY_SECOND_BANK);
    if (index == FM_BANK_CHANNELS) return;
    channels[bank * FM_BANK_CHANNELS + index].set_keys(value >> FM_KEY_SLOTS_SHIFT);
}

void opn_chip::write_channel_reg(int bank, uint8_t reg, uint8_t value) {
    const int index = reg & 3;
    if (index == FM_BANK_CHANNELS || reg < FM_REG_DT_MUL) return;
    opn_channel& channel = channels[bank * FM_BANK_CHANNELS + index];
    if (reg < FM_REG_FNUM_LOW) return channel.write_slot(reg, value);

    switch (reg - index) {
        // The low byte completes the note, so the high one has to be written first: 0x22, then
        // 0x69, give 0x2269, which is block 4 and F-number 617.
        case FM_REG_FNUM_LOW: channel.set_pitch(opn_pitch_of(fn_h << 8 | value, frequency_base())); break;
        case FM_REG_FNUM_HIGH: fn_h = value & FN_H_MASK; break;
        case FM_REG_SLOT_FNUM_LOW:
            if (bank != 0) break;
            channels[SPECIAL_CHANNEL].set_slot_pitch(index,
                                                     opn_pitch_of(slot_fn_h << 8 | value, frequency_base()));
            break;
        case FM_REG_SLOT_FNUM_HIGH:
            if (bank == 0) slot_fn_h = value & FN_H_MASK;
            break;
        case FM_REG_ALGORITHM: channel.write_algorithm(value); break;
        case FM_REG_PAN:
            if (model.has_lfo_and_pan) channel.write_pan(value);
            break;
    }
}

opn_clock opn_chip::render_channel(opn_channel& channel) {
    // CSM brings the separate slot pitches with it, even without the three-slot bit.
    const bool three_slot = &channel == &channels[SPECIAL_CHANNEL] && (mode & (MODE_THREE_SLOT | MODE_CSM));
    channel.refresh(three_slot, frequency_base());
    return channel.render(clock, mode & MODE_CSM, channel_samples);
}
