/*
 * Checks how a disk image file gets into a drive and how its images are listed, selected, shared
 * and ejected. The tests mostly build a file with insert or insert_bytes, then look at the record
 * in drives[] or read through the controller to see which image the head really meets. Drives
 * count from 0 in the calls but from 1 in the printed messages.
 */
#include "machine/drive.h"

#include <gmock/gmock.h>

#include "fdc_host.h"
#include "support/console.h"

using testing::HasSubstr;
using Drive = fdc_host;

TEST_F(Drive, ListsAndSelectsTheImagesOfAFile) {
    insert(
        {standard_disk("FIRST"), blank_disk(), {.name = "SIXTEEN LETTERS!", .protect = 0x10, .media = 0x20}},
        1);
    // A reference, so the checks after drive_select_image see the protect and media values of the
    // newly selected image.
    const drive_record& drive = drives[0];
    ASSERT_EQ(drive.image_count, 3);
    EXPECT_EQ(drive.image[2].name, "SIXTEEN LETTERS!");
    EXPECT_EQ(drive.disk_top, 348'848);
    EXPECT_EQ(drive.disk_end, 822'624);

    EXPECT_EQ(drive_select_image(0, 3), DRIVE_NO_SUCH_IMAGE);
    EXPECT_EQ(drive_select_image(1, 0), DRIVE_NO_FILE);
    EXPECT_EQ(drive_select_image(0, 2), DRIVE_SELECTED);
    EXPECT_EQ(drive.protect, 0x10);
    EXPECT_EQ(drive.media, 0x20);
}

TEST_F(Drive, ImageBeyondTheListLeavesItEmptyAndForgetsTheFileBefore) {
    insert({blank_disk(), blank_disk()}, 1);
    insert({standard_disk("", 1)}, 5);
    EXPECT_TRUE(drives[0].fp && drive_check_empty(0));
    // Taking the empty mark away brings up image 0 of the new file, not the selection of 1 left
    // from the file before.
    drive_toggle_empty(0);
    EXPECT_EQ(read({}, 256).data, standard_track(0)[0].data);
}

TEST_F(Drive, HeadStopsAtTheLastTrackOfItsMedia) {
    for (const auto& [media, last] :
         {std::pair<uint8_t, int>{0x00, 83}, {0x10, 163}, {0x20, 157}, {0x77, 163}}) {
        insert({{.media = media, .tracks = {{last, standard_track(last, 1)}}}});
        // Cylinder 200 lies beyond every limit in the list, and only the last track is formatted,
        // so READ ID finds an ID only if the head stops exactly there. Track 157, for example, is
        // side 1 of cylinder 78.
        seek(200);
        EXPECT_EQ(ask({MFM | READ_ID, 4}).at(3), last / 2);
    }
}

TEST_F(Drive, ListEndsAtABrokenImageOrWhenFull) {
    // 689 is one byte more than the 688 that are left for the second image, and 0xFFFFFD50 + 688
    // wraps to 0 in 32 bits.
    for (const uint32_t size : {0U, 31U, 689U, 0x80000000U, 0xFFFFFD50U}) {
        byte_vector file = disk_bytes({{}, {}});
        write_le32(file, 688 + 0x1C, size);
        EXPECT_THAT(stdout_of([&] { insert_bytes(file); }), HasSubstr("Image No. 2 Broken?")) << size;
        EXPECT_EQ(drives[0].image_count, 1);
        EXPECT_TRUE(drives[0].detect_broken);
    }
    EXPECT_THAT(stdout_of([&] { insert(std::vector<test_disk>(33)); }), HasSubstr("Too many images [>=32]"));
    EXPECT_EQ(drives[0].image_count, 32);
    EXPECT_TRUE(drives[0].over_image && !drives[0].detect_broken);
}

TEST_F(Drive, FileWithoutAnImageIsEjected) {
    const auto refusal = [&] {
        return stdout_of([&] { EXPECT_FALSE(drive_set_image_file(1, path, 0, false)); });
    };
    EXPECT_EQ(refusal(), "\n[[[ Open failed                ]]]\n[[[   Eject Disk from drive 2: ]]]\n\n");
    write_file(path, "");
    EXPECT_THAT(refusal(), HasSubstr("[[[ Image not found            ]]]"));
    EXPECT_FALSE(drives[1].fp);
}

TEST_F(Drive, SharedFileStaysOpenForTheOtherDrive) {
    insert({blank_disk(), standard_disk("", 1)}, 0, true);
    ASSERT_TRUE(drive_set_image_file(1, path, 1, false));
    EXPECT_EQ(drives[0].fp, drives[1].fp);
    EXPECT_TRUE(drives[1].read_only);
    // Drive 1 uses the same open file, so ejecting drive 0 must not close it.
    drive_eject(0);
    EXPECT_EQ(read({.unit = 1}, 256).data, standard_track(0)[0].data);
}
