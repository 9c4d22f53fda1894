/*
 * Checks what the floppy controller's write and format commands leave in a D88 image file, and
 * which status they return. A typical test builds disks in memory, inserts them as a file, runs a
 * command, makes the expected change in its own copy and compares the file with that. The status
 * begins with ST0, where 0x40 is an abnormal end, 0x08 a drive that is not ready and 0x04 head 1.
 * Offsets rest on the image layout: a header of 688 bytes, then 16 bytes of sector header before
 * the data, so a 256-byte sector takes 272.
 */
#include <gmock/gmock.h>

#include "fdc_host.h"
#include "support/console.h"

using testing::ElementsAre;

namespace {

constexpr int WRITE = MFM | WRITE_DATA;
constexpr const char* OVER_SIZE = "FDC Over-size Error in DRIVE 1:\n";

class FdcWrite : public fdc_host {
protected:
    /// Formats with the IDs of `track`, and returns ST0 to ST2.
    byte_vector format(const test_track& track, uint8_t head = 0, uint8_t gap = 0x36, uint8_t mode = MFM) {
        // The size code comes from the first sector alone, as the command has one N for the whole
        // track. Each sector's own C, H, R and N follow as data, four bytes apiece.
        send({static_cast<uint8_t>(mode | WRITE_ID), static_cast<uint8_t>(head << 2), track[0].n,
              static_cast<uint8_t>(track.size()), gap, 0xE5});
        for (const test_sector& sector : track) give(byte_vector{sector.c, sector.h, sector.r, sector.n});
        return status_of(stop());
    }

    // The expected result of format(): the IDs of a standard track with 0xE5 in all data, the fill
    // byte that format() sends.
    static test_track formatted(int number, int sectors = 16, uint8_t n = 1) {
        test_track track = standard_track(number, sectors, n);
        for (test_sector& sector : track) sector.data.assign(sector.data.size(), 0xE5);
        return track;
    }

    // Parses the file anew, so the result shows what reached the file and not what the drive holds
    // in memory.
    test_track track_in_file(int number) { return read_disks(path).at(0).tracks.at(number); }

    const byte_vector data = disk_pattern(256, 1234);
};

}  // namespace

TEST_F(FdcWrite, ChangesOnlyTheSectorsOfTheSelectedImage) {
    // Three equal images make a write to the wrong one visible, since the final comparison covers
    // the whole file.
    std::vector<test_disk> disks(3, standard_disk("", 2));
    test_track& track = disks[1].tracks[0];
    track[1].status = 0xF0;
    track[2].status = 0xB0;
    track[2].deleted = 0x10;
    insert(disks, 1);

    // Two blocks starting at record 2 fill records 2 and 3, so the result names record 4 as the
    // next. Writing also clears the bad status and the deleted mark that both sectors were given
    // above.
    EXPECT_THAT(write({.code = WRITE, .r = 2}, joined({data, data})), ElementsAre(0, 0, 0, 0, 0, 4, 1));
    track[1] = {.r = 2, .data = data};
    track[2] = {.r = 3, .data = data};

    // Only 3 of 256 bytes arrive, and the other 253 become zeros. ST2 is 0x40 for the deleted
    // mark, which is stored in the sector as 0x10 in both fields.
    EXPECT_THAT(write({.code = MFM | WRITE_DELETED, .r = 8}, byte_vector{1, 2, 3}),
                ElementsAre(0, 0, 0x40, 0, 0, 9, 1));
    track[7] = {.r = 8, .data = joined({{1, 2, 3}, byte_vector(253)}), .deleted = 0x10, .status = 0x10};

    // With MT the second block goes on from record 16 of head 0 to record 1 of head 1. The result
    // therefore has head 1 in ST0 and H, and record 2 as the next.
    EXPECT_THAT(write({.code = MT | WRITE, .r = 16}, joined({data, data})), ElementsAre(4, 0, 0, 0, 1, 2, 1));
    track[15].data = disks[1].tracks[1][0].data = data;

    // Without MT, EOT 12 ends the command after one sector. The second block finds no place, which
    // ST1 reports as 0x80, end of cylinder, and R stays 12.
    EXPECT_THAT(write({.code = WRITE, .r = 12, .eot = 12}, joined({data, data})),
                ElementsAre(0x40, 0x80, 0, 0, 0, 12, 1));
    track[11].data = data;
    EXPECT_EQ(read_file(path), disk_bytes(disks));
}

TEST_F(FdcWrite, ShortSectorsArePaddedAndUnreadableInMfm) {
    test_track track = standard_track(0, 2, 0);
    track[0].density = 0x40;
    insert({{.tracks = {{0, track}}}});
    // In FM with N = 0, DTL gives the length: 0x40 bytes are written and the other 64 of the
    // 128-byte sector become zeros.
    write({.code = WRITE_DATA, .n = 0, .dtl = 0x40}, disk_pattern(0x40, 5));
    // The same size code in MFM stores all 128 bytes, but the sector is left with status 0xF0.
    write({.code = WRITE, .r = 2, .n = 0}, disk_pattern(128, 6));
    track[0].data = joined({disk_pattern(0x40, 5), byte_vector(0x40)});
    track[1].data = disk_pattern(128, 6);
    track[1].status = 0xF0;
    EXPECT_EQ(track_in_file(0), track);
}

TEST_F(FdcWrite, ProtectedDisksAndReadOnlyFilesStayAsTheyAre) {
    const struct {
        uint8_t protect;
        bool read_only, ignore;
        // ST1 0x02 means not writable. Ignoring a read-only file does not lift the protection of
        // the image itself, as the third row shows. In the fourth the commands report success, and
        // yet the file keeps its bytes.
        byte_vector status;
    } cases[] = {{0x10, false, false, {0x40, 0x02, 0}},
                 {0x00, true, false, {0x40, 0x02, 0}},
                 {0x10, true, true, {0x40, 0x02, 0}},
                 {0x00, true, true, {0, 0, 0}}};
    for (const auto& [protect, read_only, ignore, status] : cases) {
        const test_disk disk{.protect = protect, .tracks = {{0, standard_track(0)}}};
        fdc_ignore_readonly = ignore;
        insert({disk}, 0, read_only);
        EXPECT_EQ(status_of(write({.code = WRITE}, data)), status);
        EXPECT_EQ(format(formatted(0)), status);
        EXPECT_EQ(read_file(path), disk_bytes({disk}));
    }
}

TEST_F(FdcWrite, FailedOrRefusedSectorEndsTheCommand) {
    const test_disk disk = standard_disk("", 1);
    insert({disk});
    send(sector_command{.code = WRITE}.bytes());
    give(byte_view(data).first(200));
    // The drive is empty only while the last 56 bytes arrive. Closing it again must not revive the
    // command, which ends with the drive not ready and R still at the failed sector.
    drive_set_empty(0);
    give(byte_view(data).subspan(200));
    drive_unset_empty(0);
    EXPECT_FALSE(byte_wanted());
    EXPECT_THAT(result(), ElementsAre(0x48, 0, 0, 0, 0, 1, 1));
    {
        // The limit of 1776 bytes is where the header of sector 5 starts, so sectors 1 to 4 lie
        // below it. The format must leave even those four unchanged when the whole track cannot be
        // written.
        const file_size_limit limit(688 + 4 * 272);
        EXPECT_THAT(write({.code = WRITE, .r = 5}, joined({data, data})),
                    ElementsAre(0x48, 0, 0, 0, 0, 5, 1));
        EXPECT_THAT(format(formatted(0)), ElementsAre(0x48, 0, 0));
    }
    EXPECT_EQ(read_file(path), disk_bytes({disk}));
}

TEST_F(FdcWrite, DiskChangesInMidCommandNeverMisplaceTheData) {
    std::vector<test_disk> disks(2, standard_disk("", 2));
    // Head 1 now has record 5 at indexes 1 and 4. A write that searched from the start of the
    // track again would hit the wrong one.
    disks[0].tracks[1][1].r = 5;
    insert(disks);
    read({.h = 1, .r = 3}, 256);  // past the first of the two records 5
    // Changes the drives after 10 of the 256 bytes, when the sector has been found but not yet
    // stored.
    const auto write_across = [&](const auto& change) {
        send(sector_command{.code = WRITE, .h = 1, .r = 5}.bytes());
        give(byte_view(data).first(10));
        change();
        give(byte_view(data).subspan(10));
        return status_of(stop());
    };
    // Giving drive 1 the same file leaves drive 0's disk in place, so the write completes. It is
    // the one write here that reaches the first file, in the sector at index 4.
    EXPECT_THAT(write_across([] { drive_share_file(0, 1, 1); }), ElementsAre(4, 0, 0));
    EXPECT_THAT(write_across([] { drive_select_image(0, 1); }), ElementsAre(0x4C, 0, 0));
    // The other file has the same contents, so a stale position would fit it perfectly. Only the
    // refusal keeps the data out of it.
    const std::string other = write_disks(folder / "other.d88", disks);
    EXPECT_THAT(write_across([&] { EXPECT_TRUE(drive_set_image_file(0, other, 1, false)); }),
                ElementsAre(0x4C, 0, 0));
    EXPECT_EQ(read_file(other), disk_bytes(disks));

    const auto format_across = [&](int image) {
        // Drive 0 may hold another file by now. Drive 1 still has the first one from the sharing
        // above and gives it back.
        drive_share_file(1, 0, 0);
        send({MFM | WRITE_ID, 4, 1, 1, 0x36, 0xE5});
        drive_select_image(0, image);
        give(byte_vector{0, 1, 1, 1});
        return status_of(stop());
    };
    EXPECT_THAT(format_across(1), ElementsAre(0x4C, 0, 0));
    disks[0].tracks[1][4].data = data;
    EXPECT_EQ(read_file(path), disk_bytes(disks));

    // Choosing the image that is already selected is no disk change, so this format goes through
    // and reduces the track to one sector.
    EXPECT_THAT(format_across(0), ElementsAre(4, 0, 0));
    EXPECT_EQ(track_in_file(0), standard_track(0));
    EXPECT_EQ(track_in_file(1), formatted(1, 1));
}

TEST_F(FdcWrite, LongSectorSwallowsItsNeighboursButNotTheNextTrack) {
    test_disk disk{.tracks = {{0, standard_track(0, 4)}, {1, standard_track(1, 4)}}};
    // The IDs now announce 512 bytes while 256 are stored, so a write of the full length has to
    // take room from what follows.
    disk.tracks[0][0].n = disk.tracks[0][3].n = 2;
    insert({disk});
    const byte_vector long_data = disk_pattern(512, 8);

    EXPECT_EQ(stdout_of([&] {
                  EXPECT_THAT(status_of(write({.code = WRITE, .r = 4, .n = 2}, long_data)),
                              ElementsAre(0x48, 0, 0));
              }),
              OVER_SIZE);
    EXPECT_EQ(read_file(path), disk_bytes({disk}));

    EXPECT_THAT(status_of(write({.code = WRITE, .n = 2}, long_data)), ElementsAre(0, 0, 0));
    // Sector 1 grows over its neighbour: its own 256 bytes, the 16 of the next header and that
    // sector's 256 make 528, the size stored at offset 14 of the sector header. Record 2 is gone,
    // and the IDs run 3, 4, 1.
    EXPECT_EQ(read_le16(read_file(path), 688 + 14), 256 + 16 + 256);
    for (const int record : {3, 4, 1, 3}) EXPECT_EQ(ask({MFM | READ_ID, 0}).at(5), record);
    EXPECT_EQ(read({.n = 2}, 512).data, long_data);

    // Sector 4 starts 816 bytes into the track and now ends at 816 + 16 + 512 = 1344. That is past
    // the 1088 bytes of four plain sectors but within the room of 2000.
    disk.track_room = 2000;
    insert({disk});
    EXPECT_THAT(status_of(write({.code = WRITE, .r = 4, .n = 2}, long_data)), ElementsAre(0, 0, 0));
    EXPECT_EQ(read({.r = 4, .n = 2}, 512).data, long_data) << "into the track's spare room";
    EXPECT_EQ(track_in_file(1), standard_track(1, 4));
}

TEST_F(FdcWrite, FormatLaysDownTheIdsThatFitOnATrack) {
    insert({blank_disk()});
    EXPECT_THAT(format(formatted(1), 1), ElementsAre(4, 0, 0));
    EXPECT_EQ(track_in_file(1), formatted(1));

    test_track fm = formatted(0, 26, 0);
    for (test_sector& sector : fm) sector.density = 0x40;
    EXPECT_THAT(format(fm, 0, 0x1B, 0), ElementsAre(0, 0, 0));
    EXPECT_EQ(track_in_file(0), fm);

    test_track crowded = formatted(0);
    EXPECT_EQ(stdout_of([&] { format(crowded, 0, 0x60); }),
              "FDC WRITE ID -------------- : Over Sector 16 -> fixed 15 (DRIVE 1:)\n");
    // With the wide gap 15 of 16 sectors fit, and the one that gives way is the first ID sent, not
    // the last.
    crowded.erase(crowded.begin());
    EXPECT_EQ(track_in_file(0), crowded);

    send({MFM | WRITE_ID, 0, 1, 16, 0x36, 0xE5});
    // Six bytes are one whole ID and half of another. The missing R and N become 0, the announced
    // 16 sectors shrink to two, and the data length still follows the command's N = 1.
    give(byte_vector{0, 0, 1, 1, 7, 8});
    EXPECT_THAT(status_of(stop()), ElementsAre(0, 0, 0));
    const byte_vector filled(256, 0xE5);
    EXPECT_EQ(track_in_file(0), (test_track{{0, 0, 1, 1, filled}, {7, 8, 0, 0, filled}})) << "cut short";
}

TEST_F(FdcWrite, FormatNeedsRoomOfTheTracksOwn) {
    const byte_vector sound = disk_bytes({standard_disk("", 3), standard_disk("", 1)});
    constexpr uint32_t TRACK = 16 * 272;
    const struct {
        const char* what;
        uint32_t entry;
        int sectors;
        const char* message;
    } cases[] = {
        {"into the next track", 688, 9, OVER_SIZE},
        {"into the next image", 688 + 2 * TRACK + 4000, 1, OVER_SIZE},
        {"where the next track begins", 688 + TRACK, 1, OVER_SIZE},
        {"no entry", 0, 1, ""},
        {"outside the image", 688 + 3 * TRACK + 688, 1, ""},
        {"negative", 0xFFFFFF00, 1, ""},
        {"in the header", 4, 1, ""},
    };
    for (const auto& test : cases) {
        byte_vector file = sound;
        // Offset 0x20 is the first entry of the track table, so only track 0 of the first image is
        // misdirected.
        write_le32(file, 0x20, test.entry);
        insert_bytes(file);
        const std::string printed = stdout_of([&] {
            EXPECT_THAT(format(formatted(0, test.sectors, 2)), ElementsAre(0x48, 0, 0)) << test.what;
        });
        EXPECT_EQ(printed, test.message) << test.what;
        EXPECT_EQ(read_file(path), file) << test.what;
    }
}

TEST_F(FdcWrite, TrackStaysItsOwnWhenAnotherEntryRepeatsItsOffset) {
    for (const uint8_t real : {0, 1}) {
        // Both entries point at the same bytes, but only `real` matches the track stored there.
        // Formatting through the other entry must fail, while the true owner stays writable.
        const uint8_t repeated = real ^ 1;
        byte_vector file = disk_bytes({{.tracks = {{real, standard_track(real)}}}});
        write_le32(file, 0x20 + 4 * repeated, 688);
        insert_bytes(file);
        EXPECT_EQ(stdout_of([&] { format(formatted(repeated), repeated); }), OVER_SIZE);
        EXPECT_EQ(read_file(path), file);
        EXPECT_THAT(status_of(write({.code = WRITE, .h = real}, data)), ElementsAre(real << 2, 0, 0));
        EXPECT_EQ(track_in_file(real).at(0).data, data);
    }
}

TEST_F(FdcWrite, ShortTrackTableEndsAtTheFirstTrack) {
    // Read as a table entry, this sector's ID would start a track in the middle of track 0.
    test_disk disk{.tracks = {{0, standard_track(0)}}};
    // The ID bytes 0, 8, 0, 0 read as a little-endian number are 2048, an offset inside track 0.
    // Record 16 starts at 672 + 15 * 272 = 4752, beyond that false border.
    disk.tracks[0][0] = {0, 8, 0, 0, data};
    byte_vector file = disk_bytes({disk});
    // Dropping 16 bytes removes the last four table entries and leaves a 672-byte header. The size
    // at 0x1C and the first entry have to follow.
    file.erase(file.begin() + 672, file.begin() + 688);
    write_le32(file, 0x1C, file.size());
    write_le32(file, 0x20, 672);
    insert_bytes(file);
    EXPECT_THAT(status_of(write({.code = WRITE, .r = 16}, data)), ElementsAre(0, 0, 0));
    EXPECT_EQ(read({.r = 16}, 256).data, data);

    // Entry 0 now points behind entry 1, so the end of the table must come from the lowest track
    // offset and not from the first entry.
    write_le32(file, 0x20, 672 + 15 * 272);
    write_le32(file, 0x24, 672);
    insert_bytes(file);
    EXPECT_THAT(ask({MFM | READ_ID, 4}), ElementsAre(4, 0, 0, 0, 8, 0, 0)) << "track 1 lies before track 0";
}

TEST_F(FdcWrite, DrivesThatShareAnImageSeeEachOthersWrites) {
    insert({blank_disk()});
    ASSERT_TRUE(drive_set_image_file(1, path, 0, false));
    format(formatted(0));
    write({.code = WRITE, .r = 3}, data);
    // Drive 1 opened the file while it was still blank, so it must find the new track and data
    // without being inserted again.
    EXPECT_EQ(read({.unit = 1, .r = 3}, 256).data, data);
}
