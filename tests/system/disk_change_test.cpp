// Changing the disk in a drive from the monitor while the disk unit is at work on it.
#include <gmock/gmock.h>

#include "support/assembler.h"
#include "support/disk_image.h"
#include "support/monitor_session.h"

namespace {

using testing::StartsWith;

/// Writes records 3 to 5 of the first track with the bytes 0 to 255 each, and keeps the result bytes from
/// 5000h. Ends in the loop at 0080h.
constexpr const char* WRITE_THREE_SECTORS = R"(
        ld sp,8000h
        ld hl,command
        ld b,9
send:   in a,(0FAh)
        rla
        jr nc,send
        ld a,(hl)
        out (0FBh),a
        inc hl
        djnz send
        ld de,3*256
        ld c,0
write:  in a,(0FAh)
        rla
        jr nc,write
        and 40h             ; execution, after the shift
        jr z,results
        ld a,c
        out (0FBh),a
        inc c
        dec de
        ld a,d
        or e
        jr nz,write
        in a,(0F8h)
results:
        ld hl,5000h
take:   in a,(0FAh)
        rla
        jr nc,take
        rla
        jp nc,done
        in a,(0FBh)
        ld (hl),a
        inc hl
        jr take
command: db 45h, 0, 0, 0, 3, 1, 5, 0Eh, 0FFh
        org 80h
done:   jr done
)";

/// The byte that the monitor's "read" shows.
int byte_read(monitor_session& monitor, int address) {
    // The address goes out in decimal, 5000h as 20480, but the two digits after the arrow are read
    // as hex.
    const std::string reply = monitor.ask("read sub " + std::to_string(address));
    return std::stoi(reply.substr(reply.find("-> ") + 3, 2), nullptr, 16);
}

// The write is stopped at its first sector, the image is swapped, and the program then runs on to
// its final loop. The sector under way must land in the old image, and the other two in neither.
TEST(DiskChange, ImageChangedAtABreakpointEndsTheWriteAsNotReady) {
    const temp_dir home;
    // Both images go into one file, so the drive can change between them without opening another.
    const std::vector<test_disk> disks{standard_disk("ONE", 1), standard_disk("TWO", 1)};
    write_disks(home / "two.d88", disks);
    write_file(home / "N88SUB.ROM", assemble(WRITE_THREE_SECTORS));
    monitor_session monitor(home, {"-cpu", "2", "two.d88"});

    // Drive 1, track 0, record 3: the first of the three sectors that the program writes.
    monitor.ask("fbreak write 1 0 3");
    // The program reaches this loop only after it has stored the result bytes, so they can be read
    // at the stop.
    monitor.ask("break sub pc 0x80");
    EXPECT_EQ(monitor.ask("go"), "*** Break at D:1 T:0 S:3 *** ( Write )\n");
    EXPECT_EQ(monitor.ask("drive set 1 - 2"), "== Image change in DRIVE 1: ==\n   image number ->[2]\n");
    EXPECT_THAT(monitor.ask("go"), StartsWith("*** Break at 0080 *** ( SUB[#1] : PC )"));

    // The first three result bytes are the controller's ST0, ST1 and ST2.
    const std::vector<int> status{byte_read(monitor, 0x5000), byte_read(monitor, 0x5001),
                                  byte_read(monitor, 0x5002)};
    // 48h is 40h, an abnormal end, with 08h, not ready. Zeros in the other two rule out a lost
    // byte or a missing sector as the cause.
    EXPECT_THAT(status, testing::ElementsAre(0x48, 0, 0));
    byte_vector counting(256);
    // The program's counter wraps after 255, so every sector it sends has this same content.
    for (int i = 0; i < 256; ++i) counting[i] = i;
    const std::vector<test_disk> found = read_disks(home / "two.d88");
    ASSERT_EQ(found.size(), 2);
    for (const int image : {0, 1}) {
        for (const int record : {3, 4, 5}) {
            // The comparison must hold for record 3 of the first image and fail for the other
            // five. Records count from 1, the vector from 0.
            EXPECT_EQ(found[image].tracks.at(0).at(record - 1).data == counting, image == 0 && record == 3)
                << "image " << image + 1 << ", record " << record;
        }
    }
    std::vector<test_disk> expected = disks;
    // Index 2 is record 3. Comparing whole disks also covers the tracks that the loop above does
    // not look at.
    expected[0].tracks[0][2].data = counting;
    EXPECT_EQ(found, expected) << "nothing else has changed";
}

}  // namespace
