/*
 * Tests the calendar chip by running small Z80 programs that talk to it one bit at a time through
 * the ports. A test body is joined with the routines of CHIP_DRIVER and a table of time bytes,
 * becomes the main ROM, and logs what it reads back. The bytes are BCD, except that the month and
 * the weekday share one, with the month in the high nibble.
 */
#include "machine/calendar.h"

#include <gmock/gmock.h>

#include <cstdlib>

#include "support/console.h"
#include "support/main_program.h"

using testing::ElementsAre;
using testing::Lt;

namespace {

// `send` passes a byte lowest bit first: three doublings move the bit to bit 3 of port 10h, and
// `clock` strobes it in. `receive` does the reverse. Adding 0FFh to the masked input carries
// exactly when the bit is set, and `rr c` shifts that carry in from the top, so after eight rounds
// the first bit is the lowest. `extended` sends four bits of C and then gives command 7.
constexpr const char* CHIP_DRIVER = R"(
command: out (10h),a
        put 40h,0Dh
        put 40h,0Fh
        ret
clock:  put 40h,0Bh
        put 40h,0Fh
        ret

send:   ld b,8              ; the byte in C
bits:   ld a,c              ; its B low bits
        and 1
        add a,a
        add a,a
        add a,a
        out (10h),a
        call clock
        rr c
        djnz bits
        ret
send_all: ld c,(hl)         ; E bytes from HL
        inc hl
        call send
        dec e
        jr nz,send_all
        ret
extended: ld b,4            ; the command in C
        call bits
        ld a,7
        jr command

receive: ld b,8             ; E bytes into the log
take:   call clock
        in a,(40h)
        and 10h
        add a,0FFh
        rr c
        djnz take
        ld a,c
        note
        dec e
        jr nz,receive
        ret

read:   ld a,3
        call command
        ld e,6
        jr receive
)";

class Calendar : public testing::Test {
protected:
    // Fixes the host's zone at nine hours ahead of UTC without daylight saving; in this notation
    // the sign is reversed. Results then do not depend on the machine running the tests.
    Calendar() { setenv("TZ", "JST-9", 1); }

    /// The log is second, minute, hour, day, month with weekday, and year.
    byte_vector run(const std::string& body, const std::string& time,
                    const std::vector<std::string>& options = {}) {
        emulator.set_main_rom(main_program(body, CHIP_DRIVER + ("time: db " + time)));
        emulator.start(options);
        return finish_program(emulator);
    }

    test_emulator emulator;
};

// Leaves HL behind the six bytes it sent, so a body may go on with more bytes from the same table.
constexpr const char* SET_WITH_YEAR = R"(
        ld hl,time
        ld e,6
        call send_all
        ld c,2
        call extended
)";

}  // namespace

TEST_F(Calendar, KeepsTheDateThatWasSetInEitherCentury) {
    const struct {
        const char* year;
        uint8_t digits, weekday;
    } cases[] = {{"37h", 0x37, 4}, {"38h", 0x38, 6}, {"99h", 0x99, 5}};
    // 37 is taken as 2037 and 38 as 1938, which the weekday proves: 31 December was a Thursday (4)
    // in the one and a Saturday (6) in the other. The table sends weekday 0, so the value read is
    // calculated from the date. The seconds may have moved on, hence the loose check.
    for (const auto& [year, digits, weekday] : cases) {
        EXPECT_THAT(run(SET_WITH_YEAR + std::string("call read"), std::string("0,34h,12h,31h,0C0h,") + year),
                    ElementsAre(Lt(0x59), 0x34, 0x12, 0x31, 0xC0 | weekday, digits));
    }
}

TEST_F(Calendar, KeepsTheHourUnderDaylightSaving) {
    // Replaces the zone of the fixture with one where July has daylight saving. A setting stored
    // without regard to it would come back an hour off, and from 23:34 that could change the day
    // too.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    EXPECT_THAT(run(SET_WITH_YEAR + std::string("call read"), "0,34h,23h,15h,70h,20h"),
                ElementsAre(Lt(0x59), 0x34, 0x23, 0x15, 0x73, 0x20));
}

TEST_F(Calendar, ShortSettingKeepsTheYear) {
    const std::string program = SET_WITH_YEAR + std::string(R"(
        ld e,5
        call send_all
        ld a,2
        call command
        call read
    )");
    const std::string messages = stdout_of([&] {
        // The second setting sends five bytes and the plain command 2, so the year 88 remains;
        // 1988 is a leap year and has the 29 February asked for. Its weekday digit 7 names no day
        // and is printed as question marks, yet the date reads back as Monday (1).
        EXPECT_THAT(run(program, "0,0,0,15h,63h,88h, 0,59h,23h,29h,27h", {"-verbose", "4"}),
                    ElementsAre(Lt(0x59), 0x59, 0x23, 0x29, 0x21, 0x88));
    });
    EXPECT_EQ(messages, "Set Clock 88/06/15(Wed) 00:00:00\nSet Clock 02/29(?\?\?) 23:59:00\n");
}

TEST_F(Calendar, StoppedClockReadsItsFixedDate) {
    const std::string program = SET_WITH_YEAR + std::string(R"(
        call read
        ld c,3
        call extended       ; leaves the lowest nibble in the register
        ld e,6
        call receive
    )");
    EXPECT_THAT(run(program, "0,34h,12h,31h,0C0h,20h", {"-timestop"}),
                ElementsAre(0, 0, 0, 0x01, 0x10, 0x85, 0, 0, 0, 0x10, 0x00, 0x51));
}
