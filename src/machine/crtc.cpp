/*
 * Keeps the registers of both controllers and turns what is written to them into the geometry and
 * flags of the text screen. A command byte decides what the parameter bytes after it mean and
 * restarts their count, so the two must come in that order. Changes to the running state, the
 * interrupt mask or the DMA mode end in `refresh_text_layer`, which decides anew whether text
 * shows and asks for a full redraw. The 16-bit DMA registers are reached a byte at a time, with
 * one flipflop choosing the half.
 */
#include "machine/crtc.h"

#include <algorithm>

#include "machine/main_io.h"
#include "screen/screen.h"
#include "state.h"

namespace {

/// Bits 7-5 of a command byte.
enum {
    // The order is the encoding: each value is the command byte shifted right by `COMMAND_SHIFT`.
    COMMAND_RESET,
    COMMAND_START_DISPLAY,
    COMMAND_SET_INTERRUPT_MASK,
    COMMAND_READ_LIGHT_PEN,
    COMMAND_LOAD_CURSOR,
    COMMAND_RESET_INTERRUPT,
    COMMAND_RESET_COUNTERS,
    COMMAND_LAST = 7,
};
constexpr int COMMAND_SHIFT = 5;

constexpr uint8_t STATUS_LIGHT_PEN = 0x01;
constexpr uint8_t STATUS_INTERRUPTS = 0x06;
constexpr uint8_t STATUS_UNDERRUN = 0x08;
constexpr uint8_t STATUS_DISPLAYING = 0x10;

constexpr int BOTH_INTERRUPTS_MASKED = 3;

// The third format byte.
constexpr uint8_t FORMAT_SKIP_LINE = 0x80;
constexpr uint8_t FORMAT_REVERSE_CURSOR = 0x40;
constexpr uint8_t FORMAT_BLINKING_CURSOR = 0x20;

// The fifth.
constexpr uint8_t FORMAT_ATTR_BIT7 = 0x80;
constexpr uint8_t FORMAT_ATTR_COLOR = 0x40;
constexpr uint8_t FORMAT_ATTR_NONE = 0x20;
constexpr uint8_t FORMAT_ATTR_PAIRS = 0x1F;

/// 80 x 25 in colour, with a blinking block cursor.
constexpr uint8_t RESET_FORMAT[] = {0xCE, 0x98, 0x6F, 0x58, 0x53};

constexpr uint16_t RESET_TEXT_ADDRESS = 0xF3C8;
constexpr uint8_t DMAC_STATUS = 0x1F;

int crtc_command = COMMAND_RESET;
int crtc_param_count = 0;
uint8_t crtc_status = 0;
std::array<uint8_t, 2> crtc_light_pen{};
uint8_t crtc_cursor_on = 0;
int crtc_attr_none = 0;

/// The next access to any address or counter goes to its high byte.
bool dmac_flipflop = false;

// Rounds up to a supported height: 22 rows become 24, and anything above 24 becomes 25.
int snap_rows(int rows) { return rows <= 20 ? 20 : rows <= 24 ? 24 : CRTC_MAX_ROWS; }
int display_rows() { return crtc_rows == 20 ? 20 : CRTC_MAX_ROWS; }
// Either way the text fills 200 lines: 20 rows of 10 or 25 rows of 8. A 24-row screen also takes
// 8, as `display_rows` gives it 25.
int char_height() { return crtc_rows == 20 ? 10 : 8; }
// An attribute pair takes two bytes after the characters: 80 columns and 20 pairs make 120.
int row_bytes() { return crtc_columns + 2 * crtc_attr_pairs; }

// The order matters: the row helpers read `crtc_rows`, and `row_bytes` reads the columns and
// pairs, so each runs after the fields it depends on.
void decode_format() {
    // 0xCE gives 0x4E + 2 = 80 columns. Larger values are held at 80.
    crtc_columns = std::min((crtc_format[0] & 0x7F) + 2, CRTC_MAX_COLUMNS);

    // 0x98 has 2 in its top bits, for 2 * 8 + 8 = 24 frames, and 0x18 below them, for 25 rows.
    crtc_blink_cycle = (crtc_format[1] >> 6) * 8 + 8;
    crtc_rows = snap_rows((crtc_format[1] & 0x3F) + 1);
    crtc_display_rows = display_rows();
    crtc_char_height = char_height();

    crtc_skip_line = crtc_format[2] & FORMAT_SKIP_LINE;
    crtc_cursor_style =
        (crtc_format[2] & FORMAT_REVERSE_CURSOR) ? CRTC_CURSOR_REVERSE : CRTC_CURSOR_UNDERLINE;
    crtc_cursor_blink = crtc_format[2] & FORMAT_BLINKING_CURSOR;

    crtc_attr_bit7 = crtc_format[4] & FORMAT_ATTR_BIT7;
    crtc_attr_color = crtc_format[4] & FORMAT_ATTR_COLOR;
    crtc_attr_none = crtc_format[4] & FORMAT_ATTR_NONE;
    // The field holds the number of pairs less one: 0x53 gives 0x13 + 1 = 20. Up to 32 could be
    // asked for, so the result is capped.
    crtc_attr_pairs =
        crtc_attr_none ? 0 : std::min((crtc_format[4] & FORMAT_ATTR_PAIRS) + 1, CRTC_MAX_ATTR_PAIRS);
    crtc_row_bytes = row_bytes();
}

void take_format_byte(uint8_t data) {
    // Bytes beyond the fifth are dropped until a new command restarts the count.
    if (crtc_param_count < std::ssize(crtc_format)) crtc_format[crtc_param_count++] = data;
    // Decoded after each byte, so until the fifth arrives the geometry mixes new bytes with those
    // of the previous format.
    decode_format();
    screen_set_blink_period();
}

void take_cursor_byte(uint8_t data) {
    if (crtc_param_count >= 2) return;
    // The first byte is the column and the second the row. The count advances even when the cursor
    // is off.
    int& coordinate = crtc_param_count++ == 0 ? crtc_cursor_x : crtc_cursor_y;
    coordinate = crtc_cursor_on ? data : CRTC_CURSOR_OFF;
}

void refresh_text_layer() {
    crtc_update_text_display();
    screen_full_redraw = true;
}

// Flips first and then chooses: from false the access gets the low byte, and the one after it the
// high byte. Reads and writes of all channels share the flipflop, so a single stray access swaps
// the halves for those that follow.
int next_byte_shift() {
    dmac_flipflop = !dmac_flipflop;
    return dmac_flipflop ? 0 : 8;
}

void write_next_byte(uint16_t& word, uint8_t data) {
    const int shift = next_byte_shift();
    // Replaces one half and keeps the other: C8 and then F3 written to a zero word give 0x00C8 and
    // then 0xF3C8.
    word = (word & ~(0xFF << shift)) | data << shift;
}

constexpr value_range CURSOR_RANGE{CRTC_CURSOR_OFF, 0xFF};
constexpr int MAX_ROW_BYTES = CRTC_MAX_COLUMNS + 2 * CRTC_MAX_ATTR_PAIRS;

// The ranges keep loaded values fit for use as counts and indexes. `crtc_param_count` may equal
// the size of the format, which means that all its bytes have been taken. Row counts, character
// height and row bytes carry no range here, because `geometry_is_consistent` checks them against
// each other.
const state_table_entry STATE_TABLE[] = {
    {STATE_TYPE_INT, &text_display, {TEXT_DISABLE, TEXT_ENABLE}},
    {STATE_TYPE_INT, &crtc_blink_cycle, {8, 32}},
    {STATE_TYPE_INT, &blink_counter},
    {STATE_TYPE_INT, &text_dma_wait_count, {0, CRTC_MAX_ROWS* MAX_ROW_BYTES}},
    {STATE_TYPE_INT, &crtc_command, {COMMAND_RESET, COMMAND_LAST}},
    {STATE_TYPE_INT, &crtc_param_count, {0, std::size(RESET_FORMAT)}},
    {STATE_TYPE_BYTE, &crtc_status},
    {STATE_TYPE_BYTE, &crtc_light_pen[0]},
    {STATE_TYPE_BYTE, &crtc_light_pen[1]},
    {STATE_TYPE_BYTE, &crtc_cursor_on},
    {STATE_TYPE_INT, &crtc_active, FLAG_RANGE},
    {STATE_TYPE_INT, &crtc_intr_mask, {0, BOTH_INTERRUPTS_MASKED}},
    {STATE_TYPE_INT, &crtc_cursor_x, CURSOR_RANGE},
    {STATE_TYPE_INT, &crtc_cursor_y, CURSOR_RANGE},
    {STATE_TYPE_BYTE, &crtc_format[0]},
    {STATE_TYPE_BYTE, &crtc_format[1]},
    {STATE_TYPE_BYTE, &crtc_format[2]},
    {STATE_TYPE_BYTE, &crtc_format[3]},
    {STATE_TYPE_BYTE, &crtc_format[4]},
    {STATE_TYPE_INT, &crtc_reverse, FLAG_RANGE},
    {STATE_TYPE_INT, &crtc_skip_line, BYTE_RANGE},
    {STATE_TYPE_INT, &crtc_cursor_style, {CRTC_CURSOR_REVERSE, CRTC_CURSOR_UNDERLINE}},
    {STATE_TYPE_INT, &crtc_cursor_blink, BYTE_RANGE},
    {STATE_TYPE_INT, &crtc_attr_bit7, BYTE_RANGE},
    {STATE_TYPE_INT, &crtc_attr_color, BYTE_RANGE},
    {STATE_TYPE_INT, &crtc_attr_none, BYTE_RANGE},
    {STATE_TYPE_INT, &crtc_display_rows},
    {STATE_TYPE_INT, &crtc_rows},
    {STATE_TYPE_INT, &crtc_columns, {2, CRTC_MAX_COLUMNS}},
    {STATE_TYPE_INT, &crtc_attr_pairs, {0, CRTC_MAX_ATTR_PAIRS}},
    {STATE_TYPE_INT, &crtc_row_bytes},
    {STATE_TYPE_INT, &crtc_char_height},
    {STATE_TYPE_INT, &dmac_flipflop, FLAG_RANGE},
    {STATE_TYPE_PAIR, &dmac_address[0]},
    {STATE_TYPE_PAIR, &dmac_address[1]},
    {STATE_TYPE_PAIR, &dmac_address[2]},
    {STATE_TYPE_PAIR, &dmac_address[3]},
    {STATE_TYPE_PAIR, &dmac_counter[0]},
    {STATE_TYPE_PAIR, &dmac_counter[1]},
    {STATE_TYPE_PAIR, &dmac_counter[2]},
    {STATE_TYPE_PAIR, &dmac_counter[3]},
    {STATE_TYPE_INT, &dmac_mode, BYTE_RANGE},
};

bool geometry_is_consistent() {
    // A row count that `snap_rows` would change is not one of 20, 24 and 25. The other three must
    // equal what the format decoding would have derived.
    return crtc_rows == snap_rows(crtc_rows) && crtc_display_rows == display_rows() &&
           crtc_char_height == char_height() && crtc_row_bytes == row_bytes();
}

}  // namespace

void crtc_update_text_display() {
    // Text needs bit 2 of the DMA mode, a started display and both interrupts masked; lacking one
    // of them, it is off.
    const bool running =
        (dmac_mode & 1 << DMAC_TEXT_CHANNEL) && crtc_active && crtc_intr_mask == BOTH_INTERRUPTS_MASKED;
    if (!running) {
        text_display = TEXT_DISABLE;
    } else if (grph_pile & PILE_HIDE_TEXT) {
        // With text hidden, colour graphics need nothing from it, but mono graphics still take
        // their colours from the text attributes.
        text_display = (grph_ctrl & GRPH_COLOR) ? TEXT_DISABLE : TEXT_ATTR_ONLY;
    } else {
        text_display = TEXT_ENABLE;
    }
}

void crtc_write_command(uint8_t data) {
    crtc_command = data >> COMMAND_SHIFT;
    crtc_param_count = 0;
    switch (crtc_command) {
        case COMMAND_RESET:
            crtc_active = 0;
            // The format stays as it was until parameter bytes follow.
            crtc_status &= ~(STATUS_INTERRUPTS | STATUS_DISPLAYING);
            refresh_text_layer();
            break;
        case COMMAND_START_DISPLAY:
            crtc_active = 1;
            crtc_reverse = data & 1;
            crtc_status = (crtc_status & ~STATUS_UNDERRUN) | STATUS_DISPLAYING;
            screen_palette_dirty = true;
            refresh_text_layer();
            break;
        case COMMAND_SET_INTERRUPT_MASK:
            crtc_intr_mask = data & BOTH_INTERRUPTS_MASKED;
            refresh_text_layer();
            break;
        case COMMAND_READ_LIGHT_PEN: crtc_status &= ~STATUS_LIGHT_PEN; break;
        case COMMAND_LOAD_CURSOR:
            crtc_cursor_on = data & 1;
            // The cursor stays hidden until the parameters bring its position, and for good if bit
            // 0 was clear.
            crtc_cursor_x = crtc_cursor_y = CRTC_CURSOR_OFF;
            break;
        case COMMAND_RESET_INTERRUPT:
        case COMMAND_RESET_COUNTERS: crtc_status &= ~STATUS_INTERRUPTS; break;
    }
}

void crtc_write_parameter(uint8_t data) {
    if (crtc_command == COMMAND_RESET) take_format_byte(data);
    if (crtc_command == COMMAND_LOAD_CURSOR) take_cursor_byte(data);
}

uint8_t crtc_read_status() { return crtc_status; }

uint8_t crtc_read_parameter() {
    // After two bytes, or under another command, the port reads 0xFF. The index is the counter
    // that parameter writes use, and each command restarts it.
    if (crtc_command != COMMAND_READ_LIGHT_PEN || crtc_param_count >= std::ssize(crtc_light_pen)) return 0xFF;
    return crtc_light_pen[crtc_param_count++];
}

void dmac_write_address(int channel, uint8_t data) {
    write_next_byte(dmac_address[channel], data);
    // The screen reads its text from this address, so every cell may have changed. The counter has
    // no such effect.
    screen_full_redraw = true;
}

void dmac_write_counter(int channel, uint8_t data) { write_next_byte(dmac_counter[channel], data); }

void dmac_write_mode(uint8_t data) {
    // Gives software a known state: the next address or counter access is to a low byte.
    dmac_flipflop = false;
    dmac_mode = data;
    refresh_text_layer();
}

// A read moves the flipflop just as a write does.
uint8_t dmac_read_address(int channel) { return dmac_address[channel] >> next_byte_shift(); }
uint8_t dmac_read_counter(int channel) { return dmac_counter[channel] >> next_byte_shift(); }
uint8_t dmac_read_status() { return DMAC_STATUS; }

void crtc_reset() {
    // The reset goes through the same functions as the ports. The command comes first, because
    // `crtc_write_parameter` drops format bytes under any other.
    crtc_write_command(COMMAND_RESET << COMMAND_SHIFT);
    for (const uint8_t byte : RESET_FORMAT) crtc_write_parameter(byte);
    // Bit 0 is clear, so the cursor is off, and the two parameters leave both coordinates at
    // `CRTC_CURSOR_OFF`.
    crtc_write_command(COMMAND_LOAD_CURSOR << COMMAND_SHIFT);
    crtc_write_parameter(0);
    crtc_write_parameter(0);
}

void dmac_reset() {
    dmac_address = {};
    dmac_address[DMAC_TEXT_CHANNEL] = RESET_TEXT_ADDRESS;
    dmac_counter = {};
    dmac_flipflop = false;
}

bool statesave_crtc() { return statesave_table("CRTC", STATE_TABLE) == STATE_OK; }
bool stateload_crtc() { return stateload_table("CRTC", STATE_TABLE, geometry_is_consistent) == STATE_OK; }
