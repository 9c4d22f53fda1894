/*
 * Checks the main CPU's I/O ports by writing a list of ports in order and then reading ports back
 * or looking at the globals behind them. It covers boot switches, latches, the sound board, the
 * palette, redraw requests, character generators and reports of unknown ports. Latches keep their
 * values from one access to the next, so the order of the writes, and of the rows in some tables,
 * is part of what is checked.
 */
#include "machine/main_io.h"

#include <gmock/gmock.h>

#include "machine/drive.h"
#include "machine/keyboard.h"
#include "machine/memory.h"
#include "screen/screen.h"
#include "support/console.h"
#include "support/main_program.h"

namespace {

// Reads in the order of the list, which matters because a read can change the machine: reading
// port 0Dh clears disk_changed.
byte_vector read_ports(std::initializer_list<uint8_t> ports) {
    byte_vector values;
    for (const uint8_t port : ports) values.push_back(main_io_in(port));
    return values;
}

}  // namespace

// The switch word D2F5h appears with its low byte at port 30h and its high byte at 31h, and the
// options then replace single bits. In V2 mode, for example, D2h loses its top bit and reads 52h.
// Ports 6Eh and 6Fh read FFh with ROM version 7 but answer with version 8.
TEST(MainIo, SwitchesShowTheBootSettings) {
    const struct {
        std::vector<std::string> options;
        byte_vector values;
    } cases[] = {
        {{"-n", "-setver", "7", "-romboot", "-24k"}, {0xF4, 0x92, 0xEC, 0xFF, 0xFF}},
        {{"-v1s", "-setver", "8", "-diskboot", "-4mhz"}, {0xF5, 0x92, 0xE4, 0x90, 0xF2}},
        {{"-v1h", "-8mhz", "-15k"}, {0xF5, 0xD2, 0xE6, 0x10, 0xF2}},
        {{"-v2", "-baudrate", "19200"}, {0xF5, 0x52, 0xE6, 0x10, 0xF8}},
    };
    test_emulator emulator;
    for (auto [options, values] : cases) {
        // The switches go at the end so that options[0] still names the mode in a failure message.
        // The row is taken by value because it is extended here.
        options.insert(options.end(), {"-dipsw", "0xD2F5"});
        emulator.start(options);
        EXPECT_EQ(read_ports({0x30, 0x31, 0x40, 0x6E, 0x6F}), values) << options[0];
    }
}

TEST(MainIo, LatchesReadBack) {
    test_emulator emulator;
    emulator.start({"-extram", "1"});
    const std::initializer_list<uint8_t> ports = {0x32, 0x5C, 0x70, 0x71, 0xE2, 0xE3};
    EXPECT_EQ(read_ports(ports), (byte_vector{0x90, 0xF8, 0x00, 0xFF, 0xFF, 0x00}));

    // Each write to 78h adds one to the latch of 70h within 8 bits: FFh becomes 00h, then 01h.
    // Port E2h shows its enable bits inverted, so F0h reads EFh. With one card only banks 0 to 3
    // exist, so bank 4 reads FFh.
    write_ports(
        {{0x32, 0x21}, {0x5E, 0}, {0x70, 0xFF}, {0x78, 0}, {0x78, 0}, {0x71, 0x7E}, {0xE2, 0xF0}, {0xE3, 4}});
    EXPECT_EQ(read_ports(ports), (byte_vector{0x21, 0xFC, 0x01, 0x7E, 0xEF, 0xFF}));

    for (const uint8_t port : {0x35, 0x32}) {
        write_ports({{0x5C, 0}, {port, 0xC0}});
        EXPECT_EQ(main_io_in(0x5C), 0xF8) << "the ALU gives the plane up";
    }

    key_scan[13] = 0x5A;
    disk_changed = 3;
    EXPECT_EQ(main_io_in(0x0D), 0x5A);
    EXPECT_EQ(disk_changed, 0);
}

TEST(MainIo, SoundBoardAnswersWhereTheRomVersionPutsIt) {
    test_emulator emulator;
    for (const auto& [version, values] : {std::pair{"3", byte_vector{0xFF, 0xFF, 0x22, 0x00, 0xFF}},
                                          {"8", byte_vector{0x11, 0x00, 0xFF, 0xFF, 0xFF}}}) {
        emulator.start({"-sd2", "-setver", version});
        // Register 0 gets 11h through one pair of ports and 22h through the other, so the value
        // that comes back tells which pair reached the chip.
        write_ports({{0x44, 0}, {0x45, 0x11}, {0xA8, 0}, {0xA9, 0x22}, {0xAA, 0}});
        EXPECT_EQ(read_ports({0x45, 0x46, 0xA9, 0xAC, 0xAA}), values) << version;
    }
}

TEST(MainIo, PaletteIsDigitalOrAnalog) {
    test_emulator emulator;
    emulator.start();
    // Entries are in the order blue, red, green. Digital 45h has bits 0 and 2 set, giving 7, 0, 7.
    // In analog mode bit 6 picks green, so 45h changes only green to 5, while 9Ah sets blue to 2
    // and red to 3. Bit 7 on port 54h sends C3h to the background instead.
    write_ports({{0x55, 0x45}, {0x52, 0x02}, {0x32, 0x20}, {0x56, 0x45}, {0x57, 0x9A}, {0x54, 0xC3}});
    EXPECT_EQ(vram_palette[0], (palette_entry{0, 0, 0}));
    EXPECT_EQ(vram_palette[1], (palette_entry{7, 0, 7}));
    EXPECT_EQ(vram_palette[2], (palette_entry{0, 7, 5}));
    EXPECT_EQ(vram_palette[3], (palette_entry{2, 3, 0}));
    EXPECT_EQ(vram_bg_palette, (palette_entry{0, 7, 3}));
}

TEST(MainIo, OnlyVisibleChangesRedrawTheScreen) {
    const struct {
        uint8_t port, value;
        bool redraw, palette;
    } cases[] = {
        {0x30, 0x39, false, false}, {0x30, 0x38, true, false}, {0x31, 0x17, false, false},
        {0x31, 0x1F, true, false},  {0x31, 0x0F, true, true},  {0x32, 0x83, false, false},
        {0x5B, 0x07, false, false}, {0x5B, 0x06, true, true},  {0x32, 0xA3, true, true},
        {0x53, 0x00, true, false},  {0x64, 0x00, true, false}, {0x65, 0x00, false, false},
    };
    test_emulator emulator;
    emulator.start();
    for (const auto& [port, value, redraw, palette] : cases) {
        // Both flags are cleared before each access, but the latches are not: every row is a
        // change from what the rows before it left. Thus 1Fh on port 31h adds one bit to 17h, and
        // 0Fh then drops another.
        screen_full_redraw = screen_palette_dirty = false;
        main_io_out(port, value);
        EXPECT_EQ(std::pair(screen_full_redraw, screen_palette_dirty), std::pair(redraw, palette))
            << std::hex << int{port} << " " << int{value};
    }
}

TEST(MainIo, CharacterGeneratorsAreReadAndWritten) {
    test_emulator emulator;
    emulator.start();
    // A kanji address names two bytes, so FFFFh is offset 1FFFEh, the last pair of the first ROM.
    // The other two bytes land at the start of the second ROM. The odd port of each pair gives the
    // first byte.
    write_le32(kanji_rom, 0x1FFFE, 0x04030201);
    write_ports({{0xE8, 0xFF}, {0xE9, 0xFF}, {0xEC, 0}, {0xED, 0}});
    EXPECT_EQ(read_ports({0xE9, 0xE8, 0xED, 0xEC}), (byte_vector{1, 2, 3, 4}));

    font_rom[0x712] = pcg_ram[0x712] = 0x77;
    // The low two bits of the control value complete the address: 400h + 300h + 12h = 712h. Bit 4
    // triggers the write, and bit 5 takes the dots from the font ROM instead of port 00h, which is
    // why 33h brings 77h back.
    for (const auto& [control, dots] : {std::pair{0x03, 0x77}, {0x17, 0x5A}, {0x33, 0x77}}) {
        write_ports({{0x00, 0x5A}, {0x01, 0x12}, {0x02, control}});
        EXPECT_EQ(pcg_ram[0x712], dots) << control;
    }
}

TEST(MainIo, UnknownPortsAreReportedButNotVacantOnes) {
    test_emulator emulator;
    emulator.start({"-verbose", "4"});
    EXPECT_EQ(stdout_of([] {
                  // Reading and writing are judged apart: ports 10h and E7h take a write silently,
                  // yet a read from them is reported.
                  write_ports({{0x0D, 1}, {0x10, 2}, {0x33, 0xAB}, {0xA3, 3}, {0xE7, 4}});
                  EXPECT_THAT(read_ports({0x10, 0xC1, 0xE7}), testing::Each(0xFF));
              }),
              "OUT data AB to undecoeded port 33H\n"
              "IN        from undecoeded port 10H\n"
              "IN        from undecoeded port E7H\n");
}
