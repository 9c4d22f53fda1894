/*
 * Emulates the sound boards' register ports: an address write picks a register, and the data write
 * stores the value in a shadow, passes it to the sound port and carries out its effect on timers,
 * keys, prescaler or ADPCM memory. The shadows sound_reg and sound2_reg feed later work: addresses
 * and timer values are computed from them, and sound_board_restore plays them back into the
 * engine, so stateload_sound has to run before it. Events of the CPU's ADPCM memory access gather
 * in sound2_pending and can become flags when the status is read.
 */
#include "machine/sound_board.h"

#include <cstdio>
#include <span>
#include <vector>

#include "bytes.h"
#include "machine/intr.h"
#include "machine/memory.h"
#include "sound/engine.h"
#include "sound/registers.h"
#include "sound/sound.h"
#include "state.h"
#include "verbose.h"

namespace {

constexpr int ADPCM_LAST_ADDRESS = 0x3FFFF;
constexpr value_range ADPCM_ADDRESS_RANGE{0, ADPCM_LAST_ADDRESS};
constexpr int ADPCM_PRESCALE_STEPS = 2048;
constexpr int ADPCM_DELTA_STEPS = 0x10000;
constexpr int ADPCM_SLOWEST_PERIOD = SOUND2_ADPCM_PERIOD_RANGE.max;

// Indexed by sound_prescaler_select. Selections 0 and 1 both divide by 2, so the divider alone
// cannot tell them apart, and a state file needs the selection too.
constexpr std::array<int, 4> sound_prescaler_table{2, 2, 6, 3};

constexpr value_range KEY_SLOTS_RANGE{0, 0x0F};
constexpr int FM_CHANNELS = 2 * FM_BANK_CHANNELS;

// The numbers go into state files, and STATE_TABLE gives the first and last as the range, so a new
// mode belongs at the end, with that range extended.
enum adpcm_mode : int {
    SOUND2_MODE_IDLE,
    SOUND2_MODE_RECORD,
    SOUND2_MODE_PLAY,
    SOUND2_MODE_MEM_WRITE,
    SOUND2_MODE_MEM_READ,
};

int sound_reg_index = 0;
int sound_prescaler_select = PRESCALER_SELECT_RESET;

int sound2_reg_index = 0;
int sound2_memory = 0;
int sound2_record = 0;
int sound2_addr_shift = ADPCM_SHIFT_8_BIT;
int sound2_start_addr = 0;
int sound2_stop_addr = 0;
int sound2_limit_addr = 0;
int sound2_prescale = 1;
int sound2_delta_period = 1;
adpcm_mode sound2_mem_mode = SOUND2_MODE_IDLE;
int sound2_mem_ptr = 0;
int sound2_dummy_reads = ADPCM_DUMMY_READS;
int sound2_pending = 0;  // events of the CPU's memory access, until the status is read

/// The operators of each channel that are keyed on, from the key register's high half.
std::array<uint8_t, FM_CHANNELS> sound_key_slots{};
/// An older state file holds only the last value of the key register.
bool sound_key_slots_known = true;

/// The channels whose keys are replayed. Until board II enables channels 4 to 6, a key-on of theirs can land
/// on channels 1 to 3, so replaying them would let go of those.
int fm_channels() {
    const bool six =
        sound_board == SOUND_BOARD_II && (sound_reg[SOUND_REG_IRQ_ENABLE] & SOUND_IRQ_SIX_CHANNELS);
    return six ? FM_CHANNELS : FM_BANK_CHANNELS;
}

void note_keys(uint8_t value) {
    // Board I does not look at the bank bit.
    const int channel = value & FM_KEY_CHANNEL;
    // Channel value 3 names no channel. Let through, it would hit the first entry of the second
    // bank or, with the bank bit, index 6, one past the array.
    if (channel == FM_BANK_CHANNELS) return;
    const bool second_bank = sound_board == SOUND_BOARD_II && (value & FM_KEY_SECOND_BANK);
    sound_key_slots[channel + (second_bank ? FM_BANK_CHANNELS : 0)] = value >> FM_KEY_SLOTS_SHIFT;
}

void prescaler_select_from_divider() {
    sound_prescaler_select = 0;
    for (const int select : {PRESCALER_SELECT_6, PRESCALER_SELECT_6 | PRESCALER_SELECT_3}) {
        if (sound_prescaler_table[select] == sound_prescaler) sound_prescaler_select = select;
    }
}

void select_prescaler(uint8_t reg) {
    if (verbose_snd) std::printf("SOUND out %X\n", reg);
    // The new selection depends on the previous one as well as on the register, so it is kept up
    // on every such write. The divider goes to a latch; sound_prescaler is not changed here.
    sound_prescaler_select = prescaler_select_after(sound_prescaler_select, reg);
    intr_latch_prescaler(sound_prescaler_table[sound_prescaler_select]);
}

int adpcm_shift_of(uint8_t control_2) {
    return control_2 & ADPCM_8_BIT_RAM ? ADPCM_SHIFT_8_BIT : ADPCM_SHIFT_1_BIT;
}

int adpcm_word(uint8_t reg) { return read_le16(sound2_reg, reg); }
// With a shift of 2, register word 0x0010 starts at byte 0x40 and, as a stop or limit, ends at
// byte 0x43. The mask cuts off what points beyond the memory. The low bits are 0 after the shift,
// so adding the rest of the block cannot pass ADPCM_LAST_ADDRESS.
int adpcm_first_byte(uint8_t reg) { return (adpcm_word(reg) << sound2_addr_shift) & ADPCM_LAST_ADDRESS; }
int adpcm_last_byte(uint8_t reg) { return adpcm_first_byte(reg) + (1 << sound2_addr_shift) - 1; }

/// A divider of 0 counts through all its steps.
int adpcm_divider(uint8_t reg, int steps) { return (adpcm_word(reg) + steps - 1) % steps + 1; }

/// 0 when the address wraps at the limit without ever reaching the stop address.
int adpcm_bytes_to_end() {
    const int start = sound2_start_addr;
    const int stop = sound2_stop_addr;
    const int limit = sound2_limit_addr;
    // Start 0x100, limit 0x1FF, stop 0x2FF: the address goes back to 0 at the limit and never
    // meets the stop, so adpcm_start schedules no end.
    if (start < limit && limit < stop) return 0;
    if (stop < start && start < limit) return stop + limit - start;
    return (start < stop ? stop : ADPCM_LAST_ADDRESS) - start;
}

void adpcm_start() {
    sound2_mem_mode = sound2_record ? SOUND2_MODE_RECORD : SOUND2_MODE_PLAY;
    // The period is copied at the start, so here a later write to the prescale or delta registers
    // counts only from the next start.
    sound2_adpcm_period = sound2_record ? sound2_prescale : sound2_delta_period;
    intr_set_adpcm_period();

    const int length = adpcm_bytes_to_end();
    sound2_eos_scheduled = length != 0;
    // The length is the distance from the first byte to the last, hence the + 1: start 0 and stop
    // 0x1F give 31, and 32 bytes are timed.
    if (sound2_eos_scheduled) intr_set_adpcm_length(length + 1);
    sound2_FLAG_PCMBSY = 1;
}

void adpcm_open_memory() {
    if (sound2_record) {
        sound2_mem_mode = SOUND2_MODE_MEM_WRITE;
        // Writing can begin at once, so the next status read reports ready, unless masked, before
        // a single byte has come.
        sound2_pending |= SOUND_EVENT_BRDY;
    } else {
        sound2_mem_mode = SOUND2_MODE_MEM_READ;
        // Each opening for reading owes the dummy reads afresh; adpcm_read_memory returns 0 for
        // them and leaves the pointer at the start address.
        sound2_dummy_reads = ADPCM_DUMMY_READS;
    }
    sound2_mem_ptr = sound2_start_addr;
}

void adpcm_write_control(uint8_t value) {
    sound2_repeat = value & ADPCM_REPEAT;
    sound2_memory = value & ADPCM_MEMORY;
    sound2_record = value & ADPCM_RECORD;

    // Dropping the memory bit stops a transfer. While it stays set and the busy flag is up, a
    // further control write neither starts nor reopens anything.
    if (!sound2_memory) {
        sound2_FLAG_PCMBSY = 0;
        sound2_mem_mode = SOUND2_MODE_IDLE;
    } else if (!sound2_FLAG_PCMBSY) {
        (value & ADPCM_START) ? adpcm_start() : adpcm_open_memory();
    }
    // Tested last, so that a reset wins over a start in the same value: the busy flag that
    // adpcm_start has just raised falls again, and the next control write can start anew.
    if (value & ADPCM_RESET) sound2_repeat = sound2_FLAG_PCMBSY = 0;
}

/// Board I has no memory, but an early ROM version enables the second bank's ports there too.
bool adpcm_is_fitted() { return sound_board == SOUND_BOARD_II; }

void adpcm_next_byte() { sound2_mem_ptr = (sound2_mem_ptr + 1) & ADPCM_LAST_ADDRESS; }

void adpcm_write_memory(uint8_t value) {
    if (sound2_mem_mode != SOUND2_MODE_MEM_WRITE) return;
    // Compared before the pointer moves, so the event belongs to the byte that fills the last
    // address; that byte is still stored.
    if (sound2_mem_ptr == sound2_stop_addr || sound2_mem_ptr == ADPCM_LAST_ADDRESS) {
        sound2_pending |= SOUND_EVENT_EOS;
    }
    if (adpcm_is_fitted()) adpcm_ram[sound2_mem_ptr] = value;
    adpcm_next_byte();
    sound2_pending |= SOUND_EVENT_BRDY;
}

uint8_t adpcm_read_memory() {
    uint8_t value = 0;
    if (sound2_dummy_reads != 0) {
        --sound2_dummy_reads;
    } else if (sound2_mem_ptr != sound2_stop_addr) {
        value = adpcm_is_fitted() ? adpcm_ram[sound2_mem_ptr] : 0xFF;
        adpcm_next_byte();
    }
    if (sound2_mem_ptr != sound2_stop_addr && !sound2_MSK_BRDY) sound2_FLAG_BRDY = 1;
    return value;
}

uint8_t timer_status() {
    return (sound_FLAG_A ? SOUND_EVENT_TIMER_A : 0) | (sound_FLAG_B ? SOUND_EVENT_TIMER_B : 0);
}

struct register_range {
    uint8_t low;
    uint8_t high;
};

// What is replayed of each bank, before the FM channels' own registers.
constexpr register_range sound_opn_replay_ranges[] = {{0x00, 0x0F}, {0x24, 0x28}};
constexpr register_range sound_opna_replay_ranges[] = {
    {0x00, 0x0F}, {0x11, 0x12}, {0x18, 0x1D}, {0x22, 0x22}, {0x24, 0x29}};
constexpr register_range sound_opna2_replay_ranges[] = {{0x01, 0x10}};

constexpr register_range OPERATOR_RANGES[] = {{0x30, 0x3E}, {0x40, 0x4E}, {0x50, 0x5E}, {0x60, 0x6E},
                                              {0x70, 0x7E}, {0x80, 0x8E}, {0x90, 0x9E}};

/// One bank of the chip, to be filled from its shadow.
struct replay_bank {
    sound_engine& chip;
    bool second;

    void write(uint8_t reg, uint8_t value) const {
        second ? chip.write_address2(reg) : chip.write_address(reg);
        second ? chip.write_data2(value) : chip.write_data(value);
    }
    void replay(uint8_t reg) const { write(reg, (second ? sound2_reg : sound_reg)[reg]); }
    void replay_ranges(std::span<const register_range> ranges) const {
        for (const auto& [low, high] : ranges) {
            for (int reg = low; reg <= high; ++reg) {
                if (!second && reg == FM_REG_KEY) {
                    replay_keys();
                } else {
                    replay(reg);
                }
            }
        }
    }

    /// The key register holds one channel at a time, so each channel gets its own write.
    void replay_keys() const {
        // Only the last write is known here. The zeros in the other entries may stand for keys
        // held down, so sending them could release notes.
        if (!sound_key_slots_known) {
            replay(FM_REG_KEY);
            return;
        }
        for (int channel = 0; channel < fm_channels(); ++channel) {
            // Reverses note_keys: channel 4 becomes the second-bank bit with 4 % 3 = 1 in the
            // channel bits.
            const int select =
                (channel < FM_BANK_CHANNELS ? 0 : FM_KEY_SECOND_BANK) | channel % FM_BANK_CHANNELS;
            write(FM_REG_KEY, sound_key_slots[channel] << FM_KEY_SLOTS_SHIFT | select);
        }
    }
};

void replay_channel_group(const replay_bank& bank, uint8_t group) {
    for (int channel = 0; channel < FM_BANK_CHANNELS; ++channel) bank.replay(group + channel);
}

/// An F-number's high byte waits for the low byte in a latch that the channels share.
void replay_fm(const replay_bank& bank) {
    bank.replay_ranges(OPERATOR_RANGES);
    for (const uint8_t group : {FM_REG_FNUM_LOW, FM_REG_SLOT_FNUM_LOW}) {
        for (int reg = group; reg < group + FM_BANK_CHANNELS; ++reg) {
            // The high registers lie at the same distance from the low ones in both groups, so one
            // offset serves channel and slot F-numbers.
            bank.replay(reg + FM_REG_FNUM_HIGH - FM_REG_FNUM_LOW);
            bank.replay(reg);
        }
    }
    replay_channel_group(bank, FM_REG_ALGORITHM);
}

void replay_prescaler(const replay_bank& bank) {
    if (!(sound_prescaler_select & PRESCALER_SELECT_6)) bank.write(FM_REG_PRESCALER_2, 0);
    if (sound_prescaler_select & PRESCALER_SELECT_3) bank.write(FM_REG_PRESCALER_3, 0);
}

/// The chip follows a change of the kind of memory at once, the board only with the next address.
bool chip_shares_start_addr() {
    const uint8_t control_2 = sound2_reg[ADPCM_REG_CONTROL_2];
    // Compares the start word, under the present kind of memory, with the address the board has
    // kept. A word of 0x0100 written under a shift of 2 gives 0x400; if a change of kind then
    // makes the shift 5, the word means 0x2000 and the two no longer agree.
    return !(control_2 & ADPCM_ROM) &&
           adpcm_word(ADPCM_REG_START) << adpcm_shift_of(control_2) == sound2_start_addr;
}

/// Control 1 takes the chip back to the start address. Sending again what a transfer has already written
/// makes the rest of it go behind that, and not over it.
void replay_adpcm_control(const replay_bank& bank) {
    // The start bit is held back, so the replay does not set off a new playback or recording in
    // the chip.
    bank.write(ADPCM_REG_CONTROL_1, sound2_reg[ADPCM_REG_CONTROL_1] & ~ADPCM_START);
    if (sound2_mem_mode != SOUND2_MODE_MEM_WRITE || !chip_shares_start_addr()) return;
    // With start 0x400 and pointer 0x410, sixteen bytes go out, and the chip's next one lands at
    // 0x410. They come from adpcm_ram, so the memory holds the same bytes afterwards.
    for (int at = sound2_start_addr; at < sound2_mem_ptr; ++at) bank.write(ADPCM_REG_DATA, adpcm_ram[at]);
}

void replay_opn(sound_engine& chip) {
    const replay_bank bank{chip, false};
    bank.replay_ranges(sound_opn_replay_ranges);
    replay_fm(bank);
}

void replay_opna(sound_engine& chip) {
    // Until this register enables them, a key-on of channels 4 to 6 would land on 1 to 3.
    const replay_bank first{chip, false};
    first.replay(SOUND_REG_IRQ_ENABLE);
    first.replay_ranges(sound_opna_replay_ranges);
    replay_fm(first);

    const replay_bank second{chip, true};
    chip.reload_adpcm_memory();
    second.replay_ranges(sound_opna2_replay_ranges);
    replay_fm(second);
    replay_channel_group(second, FM_REG_PAN);
    replay_adpcm_control(second);
}

int reserved_word = 0;

// The prescaler selection and the key slots have blocks of their own, so that a file without them
// can still be loaded through this one. The ranges cover, among others, values used as indexes,
// such as sound2_mem_ptr into adpcm_ram.
const state_table_entry STATE_TABLE[] = {
    {STATE_TYPE_256, &sound_reg},
    {STATE_TYPE_256, &sound2_reg},
    {STATE_TYPE_INT, &sound_board, SOUND_BOARD_RANGE},
    {STATE_TYPE_INT, &sound_port_mask, {0, SOUND_PORTS_44_45 | SOUND_PORTS_46_47 | SOUND_PORTS_A8_AD}},
    {STATE_TYPE_INT, &intr_sound_enable, BYTE_RANGE},
    {STATE_TYPE_INT, &sound_ENABLE_A},
    {STATE_TYPE_INT, &sound_ENABLE_B},
    {STATE_TYPE_INT, &sound_LOAD_A},
    {STATE_TYPE_INT, &sound_LOAD_B},
    {STATE_TYPE_INT, &sound_FLAG_A},
    {STATE_TYPE_INT, &sound_FLAG_B},
    {STATE_TYPE_INT, &sound_TIMER_A, SOUND_TIMER_A_RANGE},
    {STATE_TYPE_INT, &sound_TIMER_B, SOUND_TIMER_B_RANGE},
    {STATE_TYPE_INT, &sound_prescaler, SOUND_PRESCALER_RANGE},
    {STATE_TYPE_INT, &sound_reg_index, BYTE_RANGE},
    {STATE_TYPE_INT, &sound2_MSK_TA},
    {STATE_TYPE_INT, &sound2_MSK_TB},
    {STATE_TYPE_INT, &sound2_MSK_EOS},
    {STATE_TYPE_INT, &sound2_MSK_BRDY},
    {STATE_TYPE_INT, &sound2_MSK_ZERO},
    {STATE_TYPE_INT, &sound2_EN_TA},
    {STATE_TYPE_INT, &sound2_EN_TB},
    {STATE_TYPE_INT, &sound2_EN_EOS},
    {STATE_TYPE_INT, &sound2_EN_BRDY},
    {STATE_TYPE_INT, &sound2_EN_ZERO},
    {STATE_TYPE_INT, &sound2_FLAG_EOS},
    {STATE_TYPE_INT, &sound2_FLAG_BRDY},
    {STATE_TYPE_INT, &sound2_FLAG_ZERO},
    {STATE_TYPE_INT, &sound2_FLAG_PCMBSY},
    {STATE_TYPE_INT, &sound2_reg_index, BYTE_RANGE},
    {STATE_TYPE_INT, &sound2_memory},
    {STATE_TYPE_INT, &sound2_record},
    {STATE_TYPE_INT, &sound2_repeat},
    {STATE_TYPE_INT, &sound2_addr_shift, {ADPCM_SHIFT_1_BIT, ADPCM_SHIFT_8_BIT}},
    {STATE_TYPE_INT, &sound2_prescale, {1, ADPCM_PRESCALE_STEPS}},
    {STATE_TYPE_INT, &sound2_delta_period, {1, ADPCM_SLOWEST_PERIOD}},
    {STATE_TYPE_INT, &sound2_start_addr, ADPCM_ADDRESS_RANGE},
    {STATE_TYPE_INT, &sound2_stop_addr, ADPCM_ADDRESS_RANGE},
    {STATE_TYPE_INT, &sound2_limit_addr, ADPCM_ADDRESS_RANGE},
    {STATE_TYPE_INT, &sound2_dummy_reads, {0, ADPCM_DUMMY_READS}},
    {STATE_TYPE_INT, &sound2_mem_mode, {SOUND2_MODE_IDLE, SOUND2_MODE_MEM_READ}},
    {STATE_TYPE_INT, &sound2_mem_ptr, ADPCM_ADDRESS_RANGE},
    {STATE_TYPE_INT, &sound2_adpcm_period, SOUND2_ADPCM_PERIOD_RANGE},
    {STATE_TYPE_INT, &reserved_word},
    {STATE_TYPE_INT, &reserved_word},
    {STATE_TYPE_INT, &sound2_eos_scheduled},
    {STATE_TYPE_INT, &sound2_pending},
};

const state_table_entry STATE_TABLE_2[] = {{STATE_TYPE_INT, &sound_prescaler_select, {0, 3}}};

std::vector<state_table_entry> key_table() {
    std::vector<state_table_entry> table;
    table.reserve(sound_key_slots.size());
    for (uint8_t& slots : sound_key_slots) table.emplace_back(STATE_TYPE_BYTE, &slots, KEY_SLOTS_RANGE);
    return table;
}

}  // namespace

void sound_out_44(uint8_t value) {
    sound_reg_index = value;
    sound_port_write_address(value);
}

void sound_out_45(uint8_t value) {
    // The shadow comes first: cases below compute from it, and intr_latch_sound_reg is given a
    // register number, not the value.
    sound_reg[sound_reg_index] = value;
    sound_port_write_data(value);

    switch (sound_reg_index) {
        case FM_REG_TIMER_A_HIGH:
        case FM_REG_TIMER_A_LOW:
            // Ten bits from two registers, recomputed on a write to either: high 0x80 and low 0x01
            // give 0x201.
            sound_TIMER_A = sound_reg[FM_REG_TIMER_A_HIGH] << 2 | (sound_reg[FM_REG_TIMER_A_LOW] & 3);
            intr_calc_timer_a();
            break;
        case FM_REG_TIMER_B:
            sound_TIMER_B = value;
            intr_calc_timer_b();
            break;
        case SOUND_REG_TIMER_CONTROL: intr_latch_sound_reg(SOUND_REG_TIMER_CONTROL); break;
        case FM_REG_KEY: note_keys(value); break;
        case SOUND_REG_IRQ_ENABLE:
            if (sound_board == SOUND_BOARD_II) intr_latch_sound_reg(SOUND_REG_IRQ_ENABLE);
            break;
        case FM_REG_PRESCALER_6:
        case FM_REG_PRESCALER_3:
        case FM_REG_PRESCALER_2: select_prescaler(sound_reg_index); break;
    }
}

void sound_out_46(uint8_t value) {
    sound2_reg_index = value;
    sound_port_write_address2(value);
}

void sound_out_47(uint8_t value) {
    sound2_reg[sound2_reg_index] = value;
    sound_port_write_data2(value);

    switch (sound2_reg_index) {
        case ADPCM_REG_CONTROL_1: adpcm_write_control(value); break;
        case ADPCM_REG_CONTROL_2: sound2_addr_shift = adpcm_shift_of(value); break;
        case ADPCM_REG_START:
        case ADPCM_REG_START + 1: sound2_start_addr = adpcm_first_byte(ADPCM_REG_START); break;
        case ADPCM_REG_STOP:
        case ADPCM_REG_STOP + 1: sound2_stop_addr = adpcm_last_byte(ADPCM_REG_STOP); break;
        case ADPCM_REG_LIMIT:
        case ADPCM_REG_LIMIT + 1: sound2_limit_addr = adpcm_last_byte(ADPCM_REG_LIMIT); break;
        case ADPCM_REG_PRESCALE:
        case ADPCM_REG_PRESCALE + 1:
            // With 2048 steps a word of 0 gives 2048, 1 gives 1 and 2049 gives 1 again, as the
            // bits above the step count drop out.
            sound2_prescale = adpcm_divider(ADPCM_REG_PRESCALE, ADPCM_PRESCALE_STEPS);
            break;
        case ADPCM_REG_DELTA_N:
        case ADPCM_REG_DELTA_N + 1:
            // The divider is at least 1, so this cannot divide by 0. A larger delta shortens the
            // period; a word of 0 counts as 65536 and gives the shortest.
            sound2_delta_period = ADPCM_SLOWEST_PERIOD / adpcm_divider(ADPCM_REG_DELTA_N, ADPCM_DELTA_STEPS);
            break;
        case ADPCM_REG_DATA: adpcm_write_memory(value); break;
        case SOUND2_REG_FLAG_CONTROL: intr_latch_sound_reg(SOUND2_REG_FLAG_CONTROL); break;
    }
}

uint8_t sound_in_44() {
    sound_port_read_status();
    return timer_status();
}

uint8_t sound_in_45(bool second_position) {
    sound_port_read_data();
    if (sound_reg_index < SSG_REG_COUNT) return sound_reg[sound_reg_index];
    // Beyond the SSG registers everything reads as 0 except the chip ID, which is 1 at the second
    // position or when ports 46h and 47h are in the mask.
    return sound_reg_index == FM_REG_CHIP_ID && (second_position || (sound_port_mask & SOUND_PORTS_46_47));
}

uint8_t sound_in_46() {
    sound_port_read_status2();
    // Pending events turn into flags only if they are unmasked at this moment. The clearing
    // afterwards takes them all, so a masked event is dropped and does not appear when the mask is
    // lifted later.
    if ((sound2_pending & SOUND_EVENT_BRDY) && !sound2_MSK_BRDY) sound2_FLAG_BRDY = 1;
    if ((sound2_pending & SOUND_EVENT_EOS) && !sound2_MSK_EOS) sound2_FLAG_EOS = 1;
    sound2_pending = 0;
    return timer_status() | (sound2_FLAG_EOS ? SOUND_EVENT_EOS : 0) |
           (sound2_FLAG_BRDY ? SOUND_EVENT_BRDY : 0) | (sound2_FLAG_ZERO ? SOUND_EVENT_ZERO : 0) |
           (sound2_FLAG_PCMBSY ? SOUND_STATUS_PCM_BUSY : 0);
}

uint8_t sound_in_47() {
    const bool reading = sound2_reg_index == ADPCM_REG_DATA && sound2_mem_mode == SOUND2_MODE_MEM_READ;
    return reading ? adpcm_read_memory() : 0;
}

void sound_board_reset() {
    sound_reg = sound2_reg = {};
    sound_reg[SOUND_REG_PORT_A] = sound_reg[SOUND_REG_PORT_B] = 0xFF;
    sound_reg[SOUND_REG_IRQ_ENABLE] = SOUND_EVENT_TIMER_A | SOUND_EVENT_TIMER_B;

    intr_sound_enable = 0;
    sound_ENABLE_A = sound_LOAD_A = sound_FLAG_A = sound_TIMER_A = 0;
    sound_ENABLE_B = sound_LOAD_B = sound_FLAG_B = sound_TIMER_B = 0;
    sound_prescaler_select = PRESCALER_SELECT_RESET;
    sound_prescaler = sound_prescaler_table[sound_prescaler_select];

    sound2_MSK_TA = sound2_MSK_TB = 0;
    // These two agree with the value that SOUND_REG_IRQ_ENABLE is given above, so a change to one
    // needs the other.
    sound2_EN_TA = SOUND_EVENT_TIMER_A;
    sound2_EN_TB = SOUND_EVENT_TIMER_B;
    sound2_EN_EOS = sound2_EN_BRDY = sound2_EN_ZERO = 0;
    sound2_FLAG_EOS = sound2_FLAG_BRDY = sound2_FLAG_ZERO = sound2_FLAG_PCMBSY = 0;
    sound2_dummy_reads = ADPCM_DUMMY_READS;

    sound_key_slots = {};
    sound_key_slots_known = true;
}

bool statesave_sound() {
    reserved_word = 0;
    return statesave_table("SND ", STATE_TABLE) == STATE_OK &&
           statesave_table("SND2", STATE_TABLE_2) == STATE_OK &&
           statesave_table("SND3", key_table()) == STATE_OK;
}

bool stateload_sound() {
    if (stateload_table("SND ", STATE_TABLE) != STATE_OK) return false;

    const state_result select = stateload_table("SND2", STATE_TABLE_2);
    // The third block is tried only when the second has loaded. STATE_MISSING from either marks an
    // older file, which is still accepted; other failures refuse the load.
    const state_result result = select == STATE_OK ? stateload_table("SND3", key_table()) : select;
    sound_key_slots_known = result == STATE_OK;
    if (result != STATE_MISSING) return result == STATE_OK;

    if (select == STATE_MISSING) {
        stateload_report_old("0.6.0 or 1");
        prescaler_select_from_divider();
    } else {
        stateload_report_old("0.6.0, 1 or 2");
    }
    // What the chip will hold after the replay, and what a later save keeps.
    sound_key_slots = {};
    // Judges the bank bit by sound_board, so it must come after the first block has been loaded.
    note_keys(sound_reg[FM_REG_KEY]);
    return true;
}

void sound_board_restore() {
    sound_engine* const chip = sound_get_engine();
    if (!chip) return;

    replay_prescaler({*chip, false});
    sound_board == SOUND_BOARD_I ? replay_opn(*chip) : replay_opna(*chip);

    // The state may have been saved between an address and its data. A chip with one latch for both
    // banks keeps the last address, which is the second bank's during an upload.
    chip->write_address2(sound2_reg_index);
    chip->write_address(sound_reg_index);
    if (sound2_mem_mode == SOUND2_MODE_MEM_WRITE) chip->write_address2(sound2_reg_index);
}
