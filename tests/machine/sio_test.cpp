// The USART with the tape and the serial line behind it, and the printer.
#include "machine/sio.h"

#include <gmock/gmock.h>

#include "machine/cmt.h"
#include "machine/intr.h"
#include "machine/main_board.h"
#include "machine/main_io.h"
#include "machine/memory.h"
#include "machine/printer.h"
#include "run.h"
#include "state_file.h"
#include "support/console.h"
#include "support/main_program.h"

namespace {

// The low byte comes first: number(240, 4) gives F0 00 00 00.
std::string number(uint32_t value, size_t size) {
    byte_vector bytes;
    append_le(bytes, value, size);
    return {bytes.begin(), bytes.end()};
}

// A tag is a two-byte id, a two-byte length that counts the body alone, and the body.
std::string tag(int id, const std::string& body) { return number(id, 2) + number(body.size(), 2) + body; }
// The twelve filler bytes stand where a data block has its own header. They must not turn up among
// the bytes read.
std::string data_tag(const std::string& bytes) { return tag(0x0101, std::string(12, '#') + bytes); }
// Four filler bytes come before the length of the silence, which is in ticks of 1/4800 second.
std::string silence_tag(uint32_t ticks, int id = 0x0100) { return tag(id, "####" + number(ticks, 4)); }
std::string t88(const std::string& tags) { return "PC-8801 Tape Image(T88)" + number(0, 1) + tags; }

// Covers the tags around the data too: a version, two kinds of silence, a data block without any
// data, and the end tag.
const std::string HELLO_T88 = t88(tag(1, "v1") + silence_tag(480, 0x0103) + data_tag("Hel") + data_tag("") +
                                  silence_tag(240, 0x0102) + data_tag("lo") + tag(0, ""));

// 0CEh is the USART's mode word, with eight data bits and two stop bits, so a character takes 11
// bits with its start bit. The 5 then enables transmitter and receiver. The mode word has to come
// first.
constexpr const char* OPEN_TAPE = "put 30h,19h\n put 21h,0CEh\n put 21h,5\n";
// One stop bit here, so a character on the serial line takes 10 bits.
constexpr const char* OPEN_SERIAL = "put 21h,4Eh\n put 21h,5\n";

constexpr const char* READ_BY_INTERRUPT = R"(
        vector 0,arrived
        put 0E6h,4
        ei
        jr $
arrived: note_in 20h
        put 0E4h,1
        ei
        ret
)";

// Bit 1 of the status says that a byte has been received.
constexpr const char* READ_BY_POLLING = R"(
poll:   in a,(21h)
        and 2
        jr z,poll
        note_in 20h
        jr poll
)";

// The rotation moves status bit 0, transmitter ready, into the carry.
constexpr const char* SEND = R"(
send:   in a,(21h)          ; the byte in C
        rra
        jr nc,send
        ld a,c
        out (20h),a
        ret
)";

std::string received() {
    const byte_vector log = program_log();
    return {log.begin(), log.end()};
}

class Usart : public testing::Test {
protected:
    // The ROM is set before the start. Tests call this repeatedly, and each call starts the
    // emulator again with the new tape.
    void start_reading(const std::string& tape, const char* reader, std::vector<std::string> options = {}) {
        options.insert(options.end(), {"-tapeload", write_file(emulator.home / "tape", tape)});
        emulator.set_main_rom(main_program(std::string(OPEN_TAPE) + reader));
        emulator.start(options);
    }

    // Runs until the program has logged `count` bytes: IX is its write pointer into the log at
    // 9000h. Counting begins at the call, so consecutive calls measure the gaps between bytes. The
    // slices of 20 states make the result slightly coarse, hence the tolerance of 60 in the tests,
    // and the limit of 5,000,000 states ends the wait for a byte that never comes.
    static int64_t states_until_received(size_t count) {
        int64_t states = 0;
        while (main_cpu.ix != 0x9000 + count && states < 5'000'000) states += z80_cpu_run(main_cpu, 20);
        return states;
    }

    test_emulator emulator;
};

}  // namespace

TEST_F(Usart, BothTapeFormatsAreReadByInterruptAndByPolling) {
    for (const std::string& tape : {HELLO_T88, std::string("Hello")}) {
        for (const auto& [reader, pace] : {std::pair{READ_BY_INTERRUPT, "-cmt_intr"},
                                           {READ_BY_POLLING, "-cmt_intr"},
                                           {READ_BY_POLLING, "-cmt_poll"}}) {
            start_reading(tape, reader, {pace});
            EXPECT_EQ(cmt_tell().value_or(device_progress{}).size, tape.size());
            emulator.run_frames(15);
            EXPECT_EQ(received(), "Hello") << pace << reader;
            // At its end the tape stays loaded and merely has nothing left to read.
            EXPECT_TRUE(cmt_is_loading());
            EXPECT_FALSE(cmt_can_read());
        }
    }
}

// Silences are rounded up to whole characters. The 240 ticks between "Hel" and "lo" are 240 / 44 =
// 5.45 characters at 1200 baud, so 6, and 240 / 11 = 21.8 at 4800 baud, so 22. Without waiting
// there is no silence at all.
TEST_F(Usart, TapeKeepsItsBaudRateAndItsSilences) {
    const struct {
        std::vector<std::string> options;
        int baud, silent_characters;
    } cases[] = {{{}, 1200, 6}, {{"-cmt_speed", "4800"}, 4800, 22}, {{"-cmt_nowait"}, 4800, 0}};
    for (const auto& [options, baud, silent_characters] : cases) {
        // At 1200 baud this is 36,608 states, at 4800 baud 9,152.
        const int character = 3'993'600 * 11 / baud;
        start_reading(HELLO_T88, READ_BY_INTERRUPT, options);
        // Gets the silence at the start of the tape out of the way before anything is measured.
        states_until_received(2);
        EXPECT_NEAR(states_until_received(3), character, 60);
        EXPECT_NEAR(states_until_received(4), (1 + silent_characters) * character, 60);
    }
}

TEST_F(Usart, TapeLoadSurvivesAChangeOfClock) {
    start_reading("abc", READ_BY_INTERRUPT);
    states_until_received(1);
    cpu_clock_mhz = 12;
    intr_reset_timing();
    // The second byte may have been under way when the clock changed, so only the gap after it is
    // measured: 12,000,000 * 11 / 1200 = 110,000 states.
    states_until_received(2);
    EXPECT_NEAR(states_until_received(3), 110'000, 60);
}

TEST_F(Usart, OddT88Images) {
    std::string ages;
    // These silences add up to about 3.0e14 ticks, far more than 32 bits can hold. If the sum
    // wrapped around, the "b" behind them could arrive early.
    for (int i = 0; i < 70000; ++i) ages += silence_tag(0xFFFFFFFF);
    // Whatever follows the end tag is read as plain bytes, and so is the body of a tag too short
    // for its own header. A block cut off by the end of the file gives what is there: 19 bytes are
    // 4 of tag, 12 of filler and "cut".
    const struct {
        std::string tags, bytes;
    } cases[] = {
        {data_tag("a") + tag(0, "") + "rest", "arest"},
        {tag(0x0101, "short") + "!", "short!"},
        {tag(0x0100, "odd"), "odd"},
        {data_tag("cut off").substr(0, 19), "cut"},
        {data_tag("a") + silence_tag(1), "a"},
        {data_tag("a") + ages + data_tag("b"), "a"},
    };
    for (const auto& [tags, bytes] : cases) {
        // The high speed lets two frames suffice for every case.
        start_reading(t88(tags), READ_BY_INTERRUPT, {"-cmt_speed", "65535"});
        emulator.run_frames(2);
        EXPECT_EQ(received(), bytes);
    }
}

// The tape runs on while the motor stops inside a block, which costs the "b" of "abc". Between two
// blocks, or on a tape of plain bytes, nothing is lost.
TEST_F(Usart, MotorOffLosesAByteOfAT88Block) {
    for (const auto& [tape, bytes] : {std::pair{t88(data_tag("abc")), "ac"},
                                      {t88(data_tag("a") + data_tag("bc")), "abc"},
                                      {"abc", "abc"}}) {
        start_reading(tape, READ_BY_INTERRUPT);
        states_until_received(1);
        // 11h differs from the 19h of OPEN_TAPE in bit 3 alone, which is the motor.
        main_io_out(0x30, 0x11);
        emulator.run_frames(3);
        EXPECT_EQ(received(), "a");
        main_io_out(0x30, 0x19);
        emulator.run_frames(3);
        EXPECT_EQ(received(), bytes);
    }
}

// Saving appends to the file. The program sends all 256 byte values, as C goes from 0 until it
// wraps around to 0.
TEST_F(Usart, SavedTapeReadsBack) {
    emulator.set_main_rom(
        main_program(std::string(OPEN_TAPE) + "ld c,0\nnext: call send\n inc c\n jr nz,next", SEND));
    emulator.start({"-tapesave", write_file(emulator.home / "saved", "old")});
    finish_program(emulator);
    EXPECT_TRUE(cmt_is_saving());

    std::string expected = "old";
    for (int byte = 0; byte < 256; ++byte) expected += static_cast<char>(byte);
    start_reading(read_text(emulator.home / "saved"), READ_BY_POLLING, {"-cmt_poll"});
    // At 1200 baud the 259 bytes would take over two seconds, so this also shows that -cmt_poll
    // hands them over as fast as the program asks.
    emulator.run_frames(2);
    EXPECT_EQ(received(), expected);
}

TEST_F(Usart, TapeLoadResumesOnTheSameState) {
    start_reading(HELLO_T88, READ_BY_INTERRUPT);
    states_until_received(3);
    // Goes on into the silence after "Hel", so that the state is saved with part of the wait still
    // to come. After loading, the next bytes have to take exactly as many states as before.
    z80_cpu_run(main_cpu, 50'000);
    ASSERT_TRUE(statesave_file());
    const int64_t uninterrupted = states_until_received(5);

    ASSERT_TRUE(run_stateload());
    EXPECT_EQ(received(), "Hel");
    EXPECT_EQ(states_until_received(5), uninterrupted);
    EXPECT_EQ(received(), "Hello");

    ASSERT_TRUE(cmt_check_image());
    emulator.run_frames(15);
    EXPECT_EQ(received(), "HelloHello") << "a rewind must not bring the saved silence back";
}

TEST_F(Usart, MachineCodeLoadsDirectlyUpToAFault) {
    // Starts a machine code tape: junk before the colon, the address A010h and a checksum that
    // brings the sum to zero, as A0h + 10h + 50h = 100h.
    const std::string header = "..:\xA0\x10\x50";
    // A block has a colon, its length, the data and a checksum over both: 02h + 41h + 42h + 7Bh =
    // 100h. The literals are split so that "AB" isn't taken for more digits of the hex escape.
    const std::string first =
        ":\x02"
        "AB\x7B";
    const std::string second =
        "..:\x01"
        "C\xBC";
    // A block of length zero ends the load, so the second "C" isn't stored. With a wrong checksum
    // (7Ch) the block's bytes are already in memory, but loading stops there. A wrong checksum in
    // the header, or the -n mode, leaves memory untouched.
    const struct {
        std::string tape;
        const char* basic;
        std::string memory;
    } cases[] = {
        {header + first + second + ":" + number(0, 1) + second, "-v2", "ABC-"},
        {header +
             ":\x02"
             "AB\x7C" +
             second,
         "-v2", "AB--"},
        {header + ":\x02"
                  "A",
         "-v2", "A---"},
        {":\xA0\x10\x51" + first, "-v2", "----"},
        {header + first, "-n", "----"},
    };
    for (const auto& [tape, basic, memory] : cases) {
        start_reading(tape, "", {basic});
        std::fill_n(&main_ram[0xA010], 4, '-');
        // Writing to port 0 is what triggers the direct load.
        main_io_out(0x00, 0);
        EXPECT_EQ(text_of(byte_view(main_ram).subspan(0xA010, 4)), memory);
    }
}

// The program listens four times. After it sends 13h (XOFF) the "b" is held back and it notes a
// dash, after 11h (XON) the "b" arrives, and the last dash is the end of the input. Both control
// characters still go to the output file.
TEST_F(Usart, SerialInputPausesBetweenXoffAndXon) {
    emulator.set_main_rom(main_program(std::string(OPEN_SERIAL) + R"(
        call listen
        ld c,13h
        call send
        call listen
        ld c,11h
        call send
        call listen
        call listen
    )",
                                       std::string(SEND) + R"(
listen: ld b,0              ; for about five characters
again:  in a,(21h)
        and 2
        jr nz,arrived
        djnz again
        ld a,'-'
        jr keep
arrived: in a,(20h)
keep:   note
        ret
    )"));
    write_file(emulator.home / "in", "ab");
    emulator.start({"-serialin", "in", "-serialout", "out", "-baudrate", "19200"});
    finish_program(emulator);
    EXPECT_EQ(received(), "a-b-");
    EXPECT_EQ(read_text(emulator.home / "out"), "\x13\x11");
}

TEST_F(Usart, SerialLineKeepsItsRateAndReportsItsEndOnce) {
    emulator.set_main_rom(main_program(std::string(OPEN_SERIAL) + READ_BY_INTERRUPT));
    write_file(emulator.home / "in", "abc");
    emulator.start({"-serialin", "in", "-baudrate", "19200"});
    states_until_received(1);
    // 3,993,600 * 10 / 19,200 = 2080 states for a character.
    EXPECT_NEAR(states_until_received(2), 2080, 60);

    // 12 selects no valid rate, so input stands still. The 8 below brings it back without losing
    // the "c" that waits.
    write_ports({{0x6F, 12}, {0x21, 5}});
    emulator.run_frames(2);
    EXPECT_EQ(received(), "ab") << "no such rate";

    write_ports({{0x6F, 8}, {0x21, 5}});
    // Two frames last for dozens of characters at this rate, so the end of the file is met again
    // and again, yet reported once.
    EXPECT_EQ(stdout_of([&] { emulator.run_frames(2); }), " (( in : Serial input file EOF ))\n");
    EXPECT_EQ(received(), "abc");
}

TEST_F(Usart, InternalResetAwaitsANewModeWord) {
    emulator.start();
    // After the start the first byte is the mode word, and 01h is then a command that enables the
    // transmitter. In the second pair 41h is itself a command, the internal reset, so 01h counts
    // as a mode word and the transmitter stays off: bit 0 of the status is clear.
    write_ports({{0x21, 0x41}, {0x21, 0x01}});
    EXPECT_EQ(main_io_in(0x21), 0x85);
    write_ports({{0x21, 0x41}, {0x21, 0x01}});
    EXPECT_EQ(main_io_in(0x21), 0x84);
    write_ports({{0x21, 0x01}, {0x30, 0x08}});
    EXPECT_EQ(main_io_in(0x21), 0x84) << "no tape to save to";
}

TEST(Printer, AppendsOnTheRisingStrobe) {
    test_emulator emulator;
    // The printer takes the byte when bit 0 of port 40h goes from 0 to 1. So "x" is replaced
    // before any strobe, and the repeated 0Fh doesn't print "P" twice.
    emulator.set_main_rom(main_program(R"(
        put 10h,'x'
        put 40h,0Eh
        put 10h,'P'
        put 40h,0Fh
        put 40h,0Fh
        put 10h,'Q'
        put 40h,0Eh
        put 40h,0Fh
    )"));
    emulator.start({"-printer", write_file(emulator.home / "paper", "O")});
    finish_program(emulator);
    EXPECT_EQ(read_text(emulator.home / "paper"), "OPQ");
}

TEST(DeviceFiles, FailuresAreReportedOnce) {
    const struct {
        bool (*open)(const std::string&);
        const char* title;
        uint8_t line;
    } cases[] = {{cmt_open_save, "Tape save image", 0x08},
                 {sio_open_out, "Serial output file", 0x20},
                 {printer_open, "Printer output file", 0x00}};
    for (const auto& device : cases) {
        test_emulator emulator;
        emulator.start();
        const std::string messages = stdout_of([&] {
            EXPECT_FALSE(device.open("no/where"));
            // /dev/full can be opened, but writing to it fails for want of space. That gives a
            // write error without filling a disk.
            EXPECT_TRUE(device.open("/dev/full"));
            write_ports({{0x30, device.line}, {0x21, 0x4E}, {0x21, 0x01}});
            // Writes to all the outputs three times, while one message is expected. Stopping
            // inside the capture includes errors that show up only when the file is closed.
            for (int i = 0; i < 3; ++i) write_ports({{0x20, 0}, {0x40, 0}, {0x40, 1}});
            emulator.stop();
        });
        EXPECT_EQ(messages, std::string("\n[[[ no/where : ") + device.title + " can't open ]]]\n\n" +
                                "\n[[[ /dev/full : " + device.title + " can't write ]]]\n\n");
    }
}
