/*
 * Tests the operations on D88 files, which hold several disk images one after another: append,
 * find, rename, protect, format and unformat. A test builds disks in memory, inserts them as a
 * file, changes one image through the drive's handle and compares the whole file with the expected
 * bytes, which also shows that the neighbouring images were left alone. The drives keep their own
 * records of the images, so these are checked too, directly or by reading and writing through the
 * disk controller.
 */
#include "machine/d88.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "fdc_host.h"

using testing::ElementsAre;
using D88 = fdc_host;

namespace {

// The expected result of d88_format. Data is 0xFF except on track 37, where sector 13 is all zero
// and the later ones hold 160 bytes of 0xFF followed by 96 zeros, with bytes 74 and 75 set to
// 0xFE.
test_track basic_track(int number) {
    test_track track = standard_track(number);
    for (test_sector& sector : track) {
        sector.data.assign(256, number == 37 && sector.r >= 13 ? 0x00 : 0xFF);
        if (number != 37 || sector.r < 14) continue;
        std::fill_n(sector.data.begin(), 160, 0xFF);
        sector.data[74] = sector.data[75] = 0xFE;
    }
    return track;
}

}  // namespace

TEST_F(D88, AppendsBlankImagesAndFindsThem) {
    const file_handle file = file_open(FILE_KIND_DISK, write_file(path, ""), "r+b");
    ASSERT_EQ(d88_append_blank(file, D88_NO_DRIVE), D88_SUCCESS);
    ASSERT_TRUE(drive_set_image_file(0, path, 0, false));
    drive_share_file(0, 1, 0);
    // An odd position in the middle of the file: the new image must still go to the end, and the
    // last check finds the position unchanged after the append and the searches.
    ASSERT_TRUE(file_seek(file, 123));
    ASSERT_EQ(d88_append_blank(file, 1), D88_SUCCESS);
    EXPECT_EQ(read_file(path), disk_bytes({blank_disk(), blank_disk()}));
    // Both drives use this file, so both must learn of the second image, though just one drive
    // number was passed.
    for (const drive_record& drive : drives) {
        EXPECT_EQ(drive.image_count, 2);
        EXPECT_EQ(drive.image[1].size, 473'776);
    }

    int64_t offset = 0;
    EXPECT_EQ(d88_find_image(file, 1, offset), D88_SUCCESS);
    EXPECT_EQ(offset, 473'776);
    // Images count from 0, so 2 lies past the end of a file with two. Number 32 is refused with an
    // error of its own.
    EXPECT_EQ(d88_find_image(file, 2, offset), D88_NO_IMAGE);
    EXPECT_EQ(d88_find_image(file, 32, offset), D88_MANY_IMAGE);
    EXPECT_EQ(file_tell(file), 123);
}

TEST_F(D88, RenameAndProtectReachTheFileAndBothDrives) {
    std::vector<test_disk> disks{standard_disk("ONE", 1), standard_disk("TWO", 1)};
    insert(disks);
    // Drive 1 gets the second image of the same file. The changes below are made for drive 0, but
    // they must reach this one.
    drive_share_file(0, 1, 1);
    ASSERT_EQ(d88_rename(drives[0].fp, 0, 1, "ABCDEFGHIJKLMNOPQRST"), D88_SUCCESS);
    ASSERT_EQ(d88_rename(drives[0].fp, 0, 0, "1"), D88_SUCCESS);
    ASSERT_EQ(d88_set_protect(drives[0].fp, 0, 1, D88_PROTECT), D88_SUCCESS);
    // The name field holds 16 characters, so the last four of the twenty are cut off.
    EXPECT_EQ(drives[1].image[1].name, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(drives[0].protect, D88_WRITABLE);
    // The controller itself must refuse: 0x41 is an abnormal end on unit 1, and the 2 in the next
    // status byte means not writable.
    EXPECT_THAT(status_of(write({.code = MFM | WRITE_DATA, .unit = 1}, byte_vector(256))),
                ElementsAre(0x41, 2, 0));

    disks[0].name = "1";
    disks[1].name = "ABCDEFGHIJKLMNOP";
    disks[1].protect = 0x10;
    EXPECT_EQ(read_file(path), disk_bytes(disks));
}

TEST_F(D88, FormatAndUnformatShowInTheDriveAtOnce) {
    std::vector<test_disk> disks{standard_disk("", 1), blank_disk(), standard_disk("", 1)};
    disks[1].media = 0x10;
    insert(disks, 1);
    ASSERT_EQ(d88_format(drives[0].fp, 0, 1), D88_SUCCESS);
    disks[1].media = 0x00;
    // The image starts blank, so formatting has to create the tracks 0 to 79 as well as fill them.
    for (int track = 0; track < 80; ++track) disks[1].tracks[track] = basic_track(track);
    EXPECT_EQ(read_file(path), disk_bytes(disks));
    // Read without inserting the disk again, so the drive has to notice the new tracks by itself.
    // After the unformat below the same drive reports a missing address mark, the 1 in the second
    // status byte.
    EXPECT_EQ(read({}, 256).data, byte_vector(256, 0xFF));

    ASSERT_EQ(d88_unformat(drives[0].fp, 0, 1), D88_SUCCESS);
    disks[1] = blank_disk();
    EXPECT_EQ(read_file(path), disk_bytes(disks));
    EXPECT_THAT(status_of(read({.r = 2}).result), ElementsAre(0x40, 0x01, 0));
}

TEST_F(D88, TracksWithoutRoomAreLeftAlone) {
    // Track 0 is absent, and tracks 1 and 3 are built with 15 and 2 in place of the default. Just
    // track 2 can take the new contents; the others must keep theirs, and the formatting still
    // counts as a success.
    test_disk disk{.tracks = {{1, standard_track(1, 15)}, {2, standard_track(2)}, {3, standard_track(3, 2)}}};
    insert({disk, disk});
    EXPECT_EQ(d88_unformat(drives[0].fp, 0, 0), D88_BAD_IMAGE) << "without a track 0";
    ASSERT_EQ(d88_format(drives[0].fp, 0, 0), D88_SUCCESS);
    test_disk formatted = disk;
    formatted.tracks[2] = basic_track(2);
    EXPECT_EQ(read_file(path), disk_bytes({formatted, disk}));
}

TEST_F(D88, FailedWritesAreReportedAndLeaveTheFileWhole) {
    const std::vector<test_disk> disks{standard_disk("ONE", 1), standard_disk("TWO", 1)};
    const byte_vector before = disk_bytes(disks);
    insert(disks);
    const file_handle& file = drives[0].fp;
    {
        // Leaves room for the start of the new image but not for its 473,776 bytes, so the append
        // fails halfway and has to take back what it wrote. The limit ends with the block.
        const file_size_limit limit(before.size() + 10'000);
        EXPECT_EQ(d88_append_blank(file, 0), D88_ERR_WRITE);
    }
    {
        // The two images are equally long, so the second starts at half the file, and a write to
        // it goes beyond the limit.
        const file_size_limit limit(before.size() / 2);
        EXPECT_EQ(d88_rename(file, 0, 1, "NEW"), D88_ERR_WRITE);
        EXPECT_EQ(d88_set_protect(file, 0, 1, D88_PROTECT), D88_ERR_WRITE);
        EXPECT_EQ(d88_format(file, 0, 1), D88_ERR_WRITE);
        EXPECT_EQ(d88_unformat(file, 0, 1), D88_ERR_WRITE);
    }
    // The drive's record must not run ahead of the file: count and name stay as they were before
    // the failed calls.
    EXPECT_EQ(drives[0].image_count, 2);
    EXPECT_EQ(drives[0].image[1].name, "TWO");
    // `file` refers to the handle inside the drive, so it is not used after this. The eject comes
    // before the comparison, which thereby sees the file as the drive leaves it.
    drive_eject(0);
    EXPECT_EQ(read_file(path), before);
}
