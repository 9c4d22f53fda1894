// The register map of the YM2203, and of the YM2608, which adds to it and has a second bank.
#pragma once

#include <cstdint>

// The SSG.
constexpr uint8_t SSG_REG_TONE = 0x00;  ///< a word for each channel
constexpr uint8_t SSG_REG_NOISE = 0x06;
constexpr uint8_t SOUND_REG_SSG_ENABLE = 0x07;
constexpr uint8_t SSG_REG_VOLUME = 0x08;    ///< one for each channel
constexpr uint8_t SSG_REG_ENVELOPE = 0x0B;  ///< a word
constexpr uint8_t SSG_REG_SHAPE = 0x0D;
constexpr uint8_t SOUND_REG_PORT_A = 0x0E;
constexpr uint8_t SOUND_REG_PORT_B = 0x0F;
constexpr uint8_t SSG_REG_COUNT = 0x10;

// The rhythm.
constexpr uint8_t RHYTHM_REG_KEY = 0x10;
constexpr uint8_t RHYTHM_REG_TOTAL_LEVEL = 0x11;
constexpr uint8_t RHYTHM_REG_LEVEL = 0x18;  ///< one for each sound, with its pan

// The FM part as a whole.
constexpr uint8_t FM_REG_FIRST = 0x20;
constexpr uint8_t FM_REG_LFO = 0x22;
constexpr uint8_t FM_REG_TIMER_A_HIGH = 0x24;
constexpr uint8_t FM_REG_TIMER_A_LOW = 0x25;
constexpr uint8_t FM_REG_TIMER_B = 0x26;
constexpr uint8_t SOUND_REG_TIMER_CONTROL = 0x27;
constexpr uint8_t FM_REG_KEY = 0x28;
constexpr uint8_t SOUND_REG_IRQ_ENABLE = 0x29;
constexpr uint8_t FM_REG_PRESCALER_6 = 0x2D;
constexpr uint8_t FM_REG_PRESCALER_3 = 0x2E;
constexpr uint8_t FM_REG_PRESCALER_2 = 0x2F;
constexpr uint8_t FM_REG_CHIP_ID = 0xFF;

// The key register names a channel of a bank in its low bits (3 names none), the bank in bit 2 and the
// operators that sound in its high half. The YM2608's key register reaches the second bank only while bit 7
// of its IRQ enable register is set.
constexpr uint8_t FM_KEY_CHANNEL = 0x03;
constexpr uint8_t FM_KEY_SECOND_BANK = 0x04;
constexpr int FM_KEY_SLOTS_SHIFT = 4;
constexpr uint8_t SOUND_IRQ_SIX_CHANNELS = 0x80;

// The FM operators, in either bank: bits 0 and 1 add the channel, bits 2 and 3 the operator.
constexpr int FM_BANK_CHANNELS = 3;
constexpr uint8_t FM_REG_DT_MUL = 0x30;
constexpr uint8_t FM_REG_TL = 0x40;
constexpr uint8_t FM_REG_KS_AR = 0x50;
constexpr uint8_t FM_REG_AM_D1R = 0x60;
constexpr uint8_t FM_REG_D2R = 0x70;
constexpr uint8_t FM_REG_SL_RR = 0x80;
constexpr uint8_t FM_REG_SSG_EG = 0x90;

// The FM channels, in either bank.
constexpr uint8_t FM_REG_FNUM_LOW = 0xA0;
constexpr uint8_t FM_REG_FNUM_HIGH = 0xA4;
constexpr uint8_t FM_REG_SLOT_FNUM_LOW = 0xA8;  ///< for the single operators of channel 3
constexpr uint8_t FM_REG_SLOT_FNUM_HIGH = 0xAC;
constexpr uint8_t FM_REG_ALGORITHM = 0xB0;
constexpr uint8_t FM_REG_PAN = 0xB4;

// The ADPCM unit, in the second bank. Addresses and dividers are words.
constexpr uint8_t ADPCM_REG_CONTROL_1 = 0x00;
constexpr uint8_t ADPCM_REG_CONTROL_2 = 0x01;
constexpr uint8_t ADPCM_REG_START = 0x02;
constexpr uint8_t ADPCM_REG_STOP = 0x04;
constexpr uint8_t ADPCM_REG_PRESCALE = 0x06;
constexpr uint8_t ADPCM_REG_DATA = 0x08;
constexpr uint8_t ADPCM_REG_DELTA_N = 0x09;
constexpr uint8_t ADPCM_REG_LEVEL = 0x0B;
constexpr uint8_t ADPCM_REG_LIMIT = 0x0C;
constexpr uint8_t SOUND2_REG_FLAG_CONTROL = 0x10;

// The timer control and flag control registers.
constexpr uint8_t TIMER_LOAD_A = 0x01;
constexpr uint8_t TIMER_LOAD_B = 0x02;
constexpr uint8_t TIMER_ENABLE_A = 0x04;
constexpr uint8_t TIMER_ENABLE_B = 0x08;
constexpr uint8_t TIMER_RESET_A = 0x10;
constexpr uint8_t TIMER_RESET_B = 0x20;
constexpr uint8_t FLAGS_RESET = 0x80;

// The ADPCM unit's control 1.
constexpr uint8_t ADPCM_RESET = 0x01;
constexpr uint8_t ADPCM_REPEAT = 0x10;
constexpr uint8_t ADPCM_MEMORY = 0x20;
constexpr uint8_t ADPCM_RECORD = 0x40;
constexpr uint8_t ADPCM_START = 0x80;

// Its control 2, beside the pan.
constexpr uint8_t ADPCM_ROM = 0x01;
constexpr uint8_t ADPCM_8_BIT_RAM = 0x02;

// From an address register to bytes, by the kind of memory.
constexpr int ADPCM_SHIFT_1_BIT = 2;
constexpr int ADPCM_SHIFT_8_BIT = 5;

/// Reads of the data register before the memory's bytes come out.
constexpr int ADPCM_DUMMY_READS = 2;

// Of the FM channels, the rhythm and the ADPCM unit alike.
constexpr uint8_t SOUND_PAN_RIGHT = 0x40;
constexpr uint8_t SOUND_PAN_LEFT = 0x80;

// The events, as the status, the interrupt enables and the flag masks number them.
constexpr uint8_t SOUND_EVENT_TIMER_A = 0x01;
constexpr uint8_t SOUND_EVENT_TIMER_B = 0x02;
constexpr uint8_t SOUND_EVENT_EOS = 0x04;
constexpr uint8_t SOUND_EVENT_BRDY = 0x08;
constexpr uint8_t SOUND_EVENT_ZERO = 0x10;
constexpr uint8_t SOUND_STATUS_PCM_BUSY = 0x20;

// The prescaler has two switches. Two of its registers set one each, and the third clears both.
constexpr int PRESCALER_SELECT_3 = 0x01;
constexpr int PRESCALER_SELECT_6 = 0x02;
constexpr int PRESCALER_SELECT_RESET = PRESCALER_SELECT_6;

constexpr int prescaler_select_after(int select, uint8_t reg) {
    if (reg == FM_REG_PRESCALER_2) return 0;
    return select | (reg == FM_REG_PRESCALER_6 ? PRESCALER_SELECT_6 : PRESCALER_SELECT_3);
}
