/*
 * Runs two Z80 programs against each other, to test the disk unit with its controller and the link
 * between the two boards. The main program sends a pseudo-random stream through the ports, and the
 * sub program formats the disk, writes the stream to it, reads it back and returns it for
 * comparison. Each transferred byte takes a full handshake in both directions, so neither side can
 * run ahead. Smaller tests cover the sub board's memory map and its messages about stray accesses.
 */
#include "machine/sub_board.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "machine/main_memory.h"
#include "machine/memory.h"
#include "support/console.h"
#include "support/disk_image.h"
#include "support/emulator.h"
#include "verbose.h"

namespace {

// Counts the sides separately: the sub program seeks to cylinder C / 2 and takes side C & 1, so
// six tracks are three cylinders. The programs get the same value through HANDSHAKE, which keeps
// them in step with the disk that is expected.
constexpr int TRACKS = 6;

// Bit 4 of port C offers a byte and bit 5 takes it; the other side sees them as bits 0 and 1.
const std::string HANDSHAKE = "TRACKS equ " + std::to_string(TRACKS) + R"(
send:   out (0FDh),a
        ld a,09h
        out (0FFh),a
send1:  in a,(0FEh)
        and 2
        jr z,send1
        ld a,08h
        out (0FFh),a
send2:  in a,(0FEh)
        and 2
        jr nz,send2
        ret
take:   in a,(0FEh)
        rra
        jr nc,take
        in a,(0FCh)
        push af
        ld a,0Bh
        out (0FFh),a
take1:  in a,(0FEh)
        rra
        jr c,take1
        ld a,0Ah
        out (0FFh),a
        pop af
        ret
)";

// Sends the tracks' data, and compares what comes back. Leaves 1 at C000h when all is the same, else 2.
const std::string MAIN_PROGRAM = R"(
        ld sp,0E000h
        xor a
        ld (0C000h),a
        ld a,91h
        out (0FFh),a
        ld ix,put
        call stream
        ld ix,check
        call stream
        ld a,1
finish: ld (0C000h),a
        jr $
stream: ld hl,0
        ld bc,TRACKS*16
sector: push bc
        ld b,0
next:   ld d,h          ; HL = 5 HL + 1
        ld e,l
        add hl,hl
        add hl,hl
        add hl,de
        inc hl
        call action
        djnz next
        pop bc
        dec bc
        ld a,b
        or c
        jr nz,sector
        ret
action: jp (ix)
put:    ld a,h
        jr send
check:  call take
        cp h
        ret z
        ld a,2
        jr finish
)" + HANDSHAKE;

// Goes over the disk three times, with the track in C. Stops for good at an abnormal result.
const std::string SUB_PROGRAM = R"(
buffer  equ 5000h
        ld sp,8000h
        ld a,91h
        out (0FFh),a
        ld a,03h        ; SPECIFY
        call command
        ld a,0DAh
        call command
        ld a,03h
        call command
        ld ix,format
        call sweep
        ld ix,write
        call sweep
        ld ix,read
        call sweep
idle:   in a,(0FEh)
        jr idle

sweep:  ld c,0
track:  ld a,0Fh        ; SEEK
        call begin
        ld a,c
        srl a
        call command
        ei
        halt
        ld a,08h        ; SENSE INT STATUS
        call command
        call answer
        call answer
        call action
        inc c
        ld a,c
        cp TRACKS
        jr nz,track
        ret
action: jp (ix)

format: ld hl,buffer
        ld b,1
id:     ld (hl),c
        srl (hl)
        inc hl
        ld a,c
        and 1
        ld (hl),a
        inc hl
        ld (hl),b
        inc hl
        ld (hl),1
        inc hl
        inc b
        ld a,b
        cp 17
        jr nz,id
        ld a,4Dh        ; WRITE ID
        call begin
        ld hl,shape
        ld b,4
        call rest
        ld de,64
        jr output

write:  ld hl,buffer
fill:   call take
        ld (hl),a
        inc hl
        bit 5,h
        jr z,fill
        ld a,45h        ; WRITE DATA
        call sectors
output: ld hl,buffer
out1:   ei
        halt
        in a,(0FAh)
        and 20h
        jr z,$
        ld a,(hl)
        out (0FBh),a
        inc hl
        dec de
        ld a,d
        or e
        jr nz,out1
close:  in a,(0F8h)
        ei
        halt
        call answer
        and 0C0h
        jr nz,$
        ld b,6
close1: call answer
        djnz close1
        ret

read:   ld a,46h        ; READ DATA
        call sectors
        ld hl,buffer
in1:    ei
        halt
        in a,(0FAh)
        and 20h
        jr z,$
        in a,(0FBh)
        ld (hl),a
        inc hl
        dec de
        ld a,d
        or e
        jr nz,in1
        call close
        ld hl,buffer
drain:  ld a,(hl)
        call send
        inc hl
        bit 5,h
        jr z,drain
        ret

sectors: call begin
        ld a,c
        srl a
        call command
        ld a,c
        and 1
        call command
        ld de,4096
        ld hl,whole
        ld b,5
rest:   ld a,(hl)
        call command
        inc hl
        djnz rest
        ret
begin:  call command
        ld a,c
        and 1
        add a,a
        add a,a
command: push af
busy:   in a,(0FAh)
        and 0C0h
        cp 80h
        jr nz,busy
        pop af
        out (0FBh),a
        ret
answer: in a,(0FAh)
        and 0C0h
        cp 0C0h
        jr nz,answer
        in a,(0FBh)
        ret
shape:  db 1,16,36h,0E5h
whole:  db 1,1,16,0Eh,0FFh
)" + HANDSHAKE;

// Builds the disk that the programs should leave behind, by repeating in C++ what the main program
// computes in HL.
test_disk written_disk() {
    test_disk disk = blank_disk();
    // Set once, outside the loops, because the stream runs on over sectors and tracks. A swapped
    // sector or track therefore shows up as wrong data.
    uint16_t value = 0;
    for (int track = 0; track < TRACKS; ++track) {
        disk.tracks[track] = standard_track(track);
        for (test_sector& sector : disk.tracks[track]) {
            for (uint8_t& byte : sector.data) {
                // Has to wrap at 16 bits as HL does. The values begin 1, 6, 31, 156, 781, and
                // their high bytes, which are what is sent, 0, 0, 0, 0, 3.
                value = 5 * value + 1;
                byte = value >> 8;
            }
        }
    }
    disk.track_room = 0;
    return disk;
}

using DiskUnit = testing::TestWithParam<std::tuple<int, bool>>;

}  // namespace

// The main program checks the data that comes back over the link, and the test then compares the
// image file. Both are needed, since an error made alike in writing and reading would cancel out
// on the link.
TEST_P(DiskUnit, FormatsWritesAndReadsBackThroughTheLink) {
    const auto [timing, wait] = GetParam();
    test_emulator emulator;
    emulator.set_main_rom(MAIN_PROGRAM);
    emulator.set_sub_rom(SUB_PROGRAM);
    const std::string path = write_disks(emulator.home / "blank.d88", {blank_disk()});
    emulator.start({"-cpu", std::to_string(timing), wait ? "-fdc_wait" : "-fdc_nowait", path});
    // Gives the main program time to clear C000h. Otherwise a value left there could be taken for
    // its result.
    emulator.run_frames(1);

    // At an abnormal result the sub program loops in place, so its program counter in the message
    // tells which check it stopped at. The limit of 200 frames a track ends the test in that case.
    ASSERT_TRUE(emulator.run_until([] { return main_ram[0xC000] != 0; }, 200 * TRACKS))
        << "at " << sub_cpu.pc;
    EXPECT_EQ(main_ram[0xC000], 1);
    EXPECT_EQ(read_disks(path), std::vector{written_disk()});
}

// Six runs: each of the three CPU timings with and without the wait for the disk controller.
INSTANTIATE_TEST_SUITE_P(Timings, DiskUnit, testing::Combine(testing::Values(0, 1, 2), testing::Bool()));

TEST(SubBoard, MemoryIsMirroredAndOnlyTheRamIsWritable) {
    sub_memory.fill(0);
    // The top address bit doesn't count: 8123h is 0123h in the ROM, which ignores the write, and
    // C123h is 4123h in the RAM. The 7000h is read back below as F000h.
    for (const int address : {0x1234, 0x8123, 0xC123, 0x7000}) sub_write(address, 0x55);
    EXPECT_EQ(sub_read(0x1234) | sub_read(0x0123), 0);
    EXPECT_EQ(sub_read(0x4123), 0x55);
    EXPECT_EQ(sub_read(0xF000), 0x55);

    memory_wait = 1;
    // One state for three fetches: 3FFFh is the last ROM address and 4000h the first of the RAM,
    // and the fetch at 8000h adds none either.
    for (const int address : {0x3FFF, 0x4000, 0x8000}) sub_fetch(address);
    EXPECT_EQ(sub_cpu.state_count, 1) << "only the ROM has a wait state";
}

TEST(SubBoard, ReportsStrayAccesses) {
    verbose_io = 1;
    // The write to port F4h and the one to 4000h have to stay silent. The write to C123h is
    // reported, although it does reach the RAM through the mirror.
    const std::string messages = stdout_of([] {
        sub_out(0xF4, 1);
        sub_out(0xF5, 0xAB);
        EXPECT_EQ(sub_in(0xFF), 0xFF);
        sub_write(0x4000, 0);
        sub_write(0xC123, 0);
    });
    EXPECT_EQ(messages,
              "SUB OUT data AB to undecoeded port F5H\n"
              "SUB IN        from undecoeded port FFH\n"
              "SUB Memory Write BAD c123\n");
}
