// The text display's CRT controller (ports 50h, 51h) and DMA controller (60h-68h). Nothing is transferred:
// the screen reads the text at the address of the DMAC's text channel.
#pragma once

#include <array>
#include <cstdint>

enum {
    TEXT_DISABLE = 0,
    TEXT_ATTR_ONLY = 1,  ///< only the cells' colours, for the mono graphics
    TEXT_ENABLE = 2,
};

inline int text_display = TEXT_ENABLE;

constexpr int CRTC_MAX_COLUMNS = 80;
constexpr int CRTC_MAX_ROWS = 25;
constexpr int CRTC_MAX_ATTR_PAIRS = 20;
constexpr int CRTC_CURSOR_OFF = -1;

// The attribute bits that the cursor inverts in its cell.
constexpr int CRTC_CURSOR_REVERSE = 0x01;
constexpr int CRTC_CURSOR_UNDERLINE = 0x08;

inline int crtc_active = 0;
inline int crtc_reverse = 0;
inline int crtc_intr_mask = 0;
inline int crtc_cursor_x = CRTC_CURSOR_OFF;
inline int crtc_cursor_y = CRTC_CURSOR_OFF;
inline std::array<uint8_t, 5> crtc_format{};

// What `crtc_format` says. A flag holds its bit of the format byte, not 1.
inline int crtc_columns = CRTC_MAX_COLUMNS;
inline int crtc_rows = 20;          ///< 20, 24 or 25
inline int crtc_display_rows = 20;  ///< 20 or 25
inline int crtc_char_height = 10;
inline int crtc_blink_cycle = 24;  ///< frames
inline int crtc_skip_line = 0;
inline int crtc_cursor_style = CRTC_CURSOR_REVERSE;
inline int crtc_cursor_blink = 0;
inline int crtc_attr_bit7 = 0;
inline int crtc_attr_color = 0;
inline int crtc_attr_pairs = CRTC_MAX_ATTR_PAIRS;
inline int crtc_row_bytes = CRTC_MAX_COLUMNS + 2 * CRTC_MAX_ATTR_PAIRS;

constexpr int DMAC_TEXT_CHANNEL = 2;

inline std::array<uint16_t, 4> dmac_address{};
inline std::array<uint16_t, 4> dmac_counter{};
inline int dmac_mode = 0;

/// The opcode fetches that the text transfer still delays in this frame.
inline int text_dma_wait_count = 0;

/// Sets `text_display` by the two controllers, `grph_pile` and `grph_ctrl`.
void crtc_update_text_display();

void crtc_write_command(uint8_t data);
void crtc_write_parameter(uint8_t data);
uint8_t crtc_read_status();
uint8_t crtc_read_parameter();

void dmac_write_address(int channel, uint8_t data);
void dmac_write_counter(int channel, uint8_t data);
void dmac_write_mode(uint8_t data);
uint8_t dmac_read_address(int channel);
uint8_t dmac_read_counter(int channel);
uint8_t dmac_read_status();

void crtc_reset();
void dmac_reset();

[[nodiscard]] bool statesave_crtc();
[[nodiscard]] bool stateload_crtc();
