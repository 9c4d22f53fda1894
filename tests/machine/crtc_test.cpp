/*
 * Exercises the text controller and the DMA controller through the machine's ports, as a program
 * would. Commands go to port 0x51 and their parameters to 0x50, so the order of the writes carries
 * the meaning, and the outcome is read from the globals or from the ports. The controllers are
 * global, which is why the tests bring them to a known state or set what they check.
 */
#include "machine/crtc.h"

#include <gmock/gmock.h>

#include "machine/main_io.h"
#include "support/main_program.h"

TEST(Crtc, FormatGivesTheGeometry) {
    const struct {
        byte_vector format;
        std::vector<int> columns_rows_shown_height_pairs_bytes_blink_cursor;
    } cases[] = {
        {{0xCE, 0x98, 0x6F, 0x58, 0x53}, {80, 25, 25, 8, 20, 120, 24, 1}},
        {{0x26, 0x13, 0x2F, 0x58, 0x03}, {40, 20, 20, 10, 4, 48, 8, 8}},
        {{0x7F, 0xD4, 0x40, 0x58, 0x1F}, {80, 24, 25, 8, 20, 120, 32, 1}},
        {{0x00, 0x57, 0x00, 0x58, 0x33, 0xFF}, {2, 24, 25, 8, 0, 2, 16, 8}},
    };
    // The low seven bits of the first byte plus 2 are the columns: 0x4E gives 80, and 0x7F is cut
    // to 80. A row takes the columns and two bytes per attribute pair, 80 + 2 * 20 = 120. In the
    // last case there are no pairs, and the sixth byte changes nothing.
    for (const auto& [format, geometry] : cases) {
        main_io_out(0x51, 0x00);
        for (const uint8_t byte : format) main_io_out(0x50, byte);
        EXPECT_EQ((std::vector{crtc_columns, crtc_rows, crtc_display_rows, crtc_char_height, crtc_attr_pairs,
                               crtc_row_bytes, crtc_blink_cycle, crtc_cursor_style}),
                  geometry);
    }
}

TEST(Crtc, TextShowsOnlyWhileBothControllersRun) {
    // The state builds up from step to step, so the order matters. Command 0x43 shows nothing at
    // first, but brings the text back later, when both controllers have been started. The status
    // bit 0x10 follows the start and stop commands, not the visibility.
    const struct {
        uint8_t port, value;
        int display;
        uint8_t status;
    } steps[] = {
        {0x51, 0x43, TEXT_DISABLE, 0x00},   {0x51, 0x20, TEXT_DISABLE, 0x10},
        {0x68, 0xE4, TEXT_ENABLE, 0x10},    {0x53, 0x01, TEXT_DISABLE, 0x10},
        {0x31, 0x21, TEXT_ATTR_ONLY, 0x10}, {0x51, 0x42, TEXT_DISABLE, 0x10},
        {0x51, 0x43, TEXT_ATTR_ONLY, 0x10}, {0x51, 0x00, TEXT_DISABLE, 0x00},
    };
    test_emulator emulator;
    emulator.start();
    for (const auto& [port, value, display, status] : steps) {
        main_io_out(port, value);
        EXPECT_EQ(text_display, display) << std::hex << int{port} << " " << int{value};
        EXPECT_EQ(main_io_in(0x51), status);
    }
}

TEST(Crtc, CursorAndLightPenHaveTwoBytes) {
    // The command takes a column and a row; the third value, 99, is dropped. With 0x80 the cursor
    // is switched off, shown as -1, although a position follows.
    write_ports({{0x51, 0x81}, {0x50, 12}, {0x50, 7}, {0x50, 99}});
    EXPECT_EQ(std::pair(crtc_cursor_x, crtc_cursor_y), std::pair(12, 7));
    write_ports({{0x51, 0x80}, {0x50, 12}, {0x50, 7}});
    EXPECT_EQ(std::pair(crtc_cursor_x, crtc_cursor_y), std::pair(-1, -1));

    EXPECT_EQ(main_io_in(0x50), 0xFF);
    main_io_out(0x51, 0x60);
    // Elements in braces are evaluated from left to right, so these are three reads in order: the
    // two bytes of the light pen, then 0xFF once they are used up.
    EXPECT_EQ((byte_vector{main_io_in(0x50), main_io_in(0x50), main_io_in(0x50)}), (byte_vector{0, 0, 0xFF}));
}

TEST(Dmac, AllRegistersShareOneFlipFlop) {
    dmac_reset();
    // The third write is a low byte for another register, so the next access anywhere is a high
    // one. Reading 0x61 therefore gives 0x12, and register 2 has a new low byte under its old high
    // byte 0xF3.
    write_ports({{0x61, 0x34}, {0x61, 0x12}, {0x64, 0x00}});
    EXPECT_EQ(main_io_in(0x61), 0x12);
    EXPECT_EQ(dmac_address[2], 0xF300);

    // 0x11 goes to a low byte, and the write to 0x68 sets the flip-flop back. 0x22 is then a low
    // byte again and 0x33 the high one.
    write_ports({{0x66, 0x11}, {0x68, 0}, {0x66, 0x22}, {0x66, 0x33}});
    EXPECT_EQ((byte_vector{main_io_in(0x66), main_io_in(0x66), main_io_in(0x68)}),
              (byte_vector{0x22, 0x33, 0x1F}));
}
