/*
 * Checks what the read commands deliver: the bytes, the status and the ID in the result. Each test
 * lays out a track with chosen faults, sizes or densities, inserts it, and compares what comes
 * through the ports with the sectors it was built from. The diagnostic reads are also followed
 * through gaps, marks and the index, with the expected bytes worked out from the track layout.
 * Some cases run with fdc_wait both off and on, since timing must not change the outcome.
 */
#include <gmock/gmock.h>

#include "fdc_host.h"
#include "support/console.h"

using testing::ElementsAre;
using FdcRead = fdc_host;

TEST_F(FdcRead, TransfersEndWithTheirStatusAndId) {
    test_disk disk = standard_disk("", 2);
    test_track& track = disk.tracks[0];
    // The index counts from 0 and the records from 1, so this is record 3. Records 5, 7, 9, 10, 11
    // and 12 get their oddities below in the same way, and the other records stay plain.
    track[2].deleted = 0x10;
    track[4].status = 0x10;
    track[6].status = 0xA0;
    track[8].status = 0xB0;
    track[9].status = 0xE0;
    track[10].status = 0xF0;
    track[11].density = 0x40;
    insert({disk});

    // A result is ST0 to ST2, then C, H, R and N. After a terminal count the ID is that of the
    // next sector: from record 1 it moves to 2, and from 16, the last one, to record 1 of cylinder
    // 1. With MT, side 0 is followed by side 1 of the same cylinder first. A command that fails
    // names the record it failed at.
    const struct {
        const char* what;
        sector_command command;
        size_t count;
        std::vector<int> sectors;  // on side 1 from 17 on
        byte_vector result;
    } cases[] = {
        {"terminal count", {}, 256, {1}, {0, 0, 0, 0, 0, 2, 1}},
        {"terminal count at the end", {.r = 15}, 512, {15, 16}, {0, 0, 0, 1, 0, 1, 1}},
        {"no terminal count", {.r = 15}, UNTIL_END, {15, 16}, {0x40, 0x80, 0, 0, 0, 16, 1}},
        {"both sides", {.code = MT | MFM | READ_DATA, .r = 16}, 512, {16, 17}, {4, 0, 0, 0, 1, 2, 1}},
        {"end of both sides",
         {.code = MT | MFM | READ_DATA, .h = 1, .r = 16},
         256,
         {32},
         {4, 0, 0, 1, 0, 1, 1}},
        {"deleted", {.r = 2}, UNTIL_END, {2, 3}, {0x40, 0x80, 0x40, 0, 0, 3, 1}},
        {"deleted, in the status", {.r = 5}, 256, {5}, {0, 0, 0x40, 0, 0, 5, 1}},
        {"deleted, skipped", {.code = SK | MFM | READ_DATA, .r = 2}, 768, {2, 4, 6}, {0, 0, 0, 0, 0, 7, 1}},
        {"skipped to the end",
         {.code = SK | MFM | READ_DATA, .r = 3, .eot = 3},
         1,
         {},
         {0x40, 0x80, 0x40, 0, 0, 3, 1}},
        {"deleted, as asked", {.code = MFM | READ_DELETED, .r = 3}, 256, {3}, {0, 0, 0, 0, 0, 4, 1}},
        {"not deleted", {.code = MFM | READ_DELETED}, UNTIL_END, {1}, {0x40, 0x80, 0x40, 0, 0, 1, 1}},
        {"CRC of the ID", {.r = 7}, UNTIL_END, {}, {0x40, 0x20, 0, 0, 0, 7, 1}},
        {"CRC of the data", {.r = 8}, UNTIL_END, {8, 9}, {0x40, 0x20, 0x20, 0, 0, 9, 1}},
        {"no ID mark", {.r = 10}, UNTIL_END, {}, {0x40, 0x04, 0, 0, 0, 10, 1}},
        {"no data mark", {.r = 11}, UNTIL_END, {}, {0x40, 0x01, 0x01, 0, 0, 11, 1}},
        {"FM", {.code = READ_DATA, .r = 12}, 256, {12}, {0, 0, 0, 0, 0, 13, 1}},
        {"FM read as MFM", {.r = 12}, UNTIL_END, {}, {0x40, 0x04, 0, 0, 0, 12, 1}},
        {"MFM track read as FM", {.code = READ_DATA, .h = 1}, UNTIL_END, {}, {0x44, 0x01, 0, 0, 1, 1, 1}},
        {"wrong cylinder", {.c = 3}, UNTIL_END, {}, {0x40, 0x04, 0x10, 3, 0, 1, 1}},
        {"bad cylinder", {.c = 0xFF}, UNTIL_END, {}, {0x40, 0x04, 0x12, 0xFF, 0, 1, 1}},
        {"no such unit", {.unit = 2}, UNTIL_END, {}, {0x4A, 0, 0, 0, 0, 1, 1}},
    };
    for (const int wait : {0, 1}) {
        fdc_wait = wait;
        for (const auto& [what, command, count, sectors, expected] : cases) {
            std::vector<byte_vector> data;
            for (const int sector : sectors) {
                // Sector 17 is tracks[1][0] and sector 32 is tracks[1][15].
                data.push_back(disk.tracks[(sector - 1) / 16][(sector - 1) % 16].data);
            }
            const fdc_answer answer = read(command, count);
            EXPECT_EQ(answer.data, joined(data)) << what << ", wait " << wait;
            EXPECT_EQ(answer.result, expected) << what << ", wait " << wait;
        }
    }
}

TEST_F(FdcRead, SizeCodeZeroGoesByTheDataLengthAndLargeCodesWrap) {
    insert({{.tracks = {
                 {0, {{.n = 0, .data = disk_pattern(128, 1)}, {.n = 0xF9, .data = disk_pattern(256, 2)}}}}}});
    // With N 0 the data length counts: 0x40 gives 64 bytes, while the default 0xFF gives no more
    // than the 128 of the sector. N 0xF9 has 1 in its low three bits, hence 128 << 1 = 256 bytes.
    EXPECT_EQ(read({.n = 0, .eot = 1, .dtl = 0x40}).data, disk_pattern(0x40, 1));
    EXPECT_EQ(read({.n = 0, .eot = 1}).data, disk_pattern(128, 1));
    EXPECT_EQ(read({.n = 0xF9, .eot = 1}).data, disk_pattern(256, 2));
}

TEST_F(FdcRead, ReadIdGoesRoundTheGoodIds) {
    test_track track = standard_track(0, 4);
    track[1].status = 0xA0;
    track[2].status = 0xE0;
    insert({{.tracks = {{0, track}}}});
    // Record 2 has a CRC error in its ID and record 3 has no ID mark, so both are passed over, and
    // after record 4 the track comes round to 1 again.
    for (const int record : {1, 4, 1}) {
        EXPECT_THAT(ask({MFM | READ_ID, 0}), ElementsAre(0, 0, 0, 0, 0, record, 1));
    }
    EXPECT_THAT(ask({READ_ID, 0}), ElementsAre(0x40, 0x01, 0, 0xFF, 0xFF, 0xFF, 0xFF)) << "no FM IDs";
    EXPECT_THAT(ask({MFM | READ_ID, 4}), ElementsAre(0x44, 0x01, 0, 0xFF, 0xFF, 0xFF, 0xFF)) << "unformatted";
}

TEST_F(FdcRead, DiagnosticReadRunsOnThroughTheGapsAndTheIndex) {
    // The sizes are in bytes. An MFM sector of 256 bytes takes 372: 16 for sync and ID mark, 4 of
    // ID, 2 of CRC, a gap of 22, 16 for sync and data mark, 256 of data, 2 of CRC and a gap of 54.
    // The same sum for FM gives 316.
    const struct {
        uint8_t mode, density, filler;
        size_t zeros, syncs, data_gap, id_gap, index_gap, last_gap;
    } layouts[] = {
        // The last gap is what two sectors and the index area leave of 6250 and 3100 bytes.
        {MFM, 0x00, 0x4E, 12, 3, 54, 22, 50, 6250 - 146 - 2 * 372},
        {0, 0x40, 0xFF, 6, 0, 27, 11, 26, 3100 - 73 - 2 * 316},
    };
    for (const auto& layout : layouts) {
        test_track track = standard_track(0, 2);
        track[0].density = track[1].density = layout.density;
        track[1].deleted = 0x10;
        insert({{.tracks = {{0, track}}}});
        const auto gap = [&](size_t size) { return byte_vector(size, layout.filler); };
        const auto mark = [&](uint8_t sync, uint8_t byte) {
            // FM has no sync bytes, so there the sync argument drops out and the mark follows the
            // zeros directly.
            return joined({byte_vector(layout.zeros), byte_vector(layout.syncs, sync), {byte}});
        };
        // The CRCs are whatever the buffer held, so only the bytes between them are compared.
        const auto id = [&](uint8_t record) { return joined({mark(0xA1, 0xFE), {0, 0, record, 1}}); };
        // Starts with the data of record 1 and goes once round the track to the same data again.
        // Record 2 is deleted, hence its mark 0xF8 instead of 0xFB.
        const std::vector<byte_vector> between_crcs = {
            track[0].data,
            joined({gap(layout.data_gap), id(2)}),
            joined({gap(layout.id_gap), mark(0xA1, 0xF8), track[1].data}),
            joined({gap(layout.data_gap + layout.last_gap), mark(0xC2, 0xFC), gap(layout.index_gap), id(1)}),
            joined({gap(layout.id_gap), mark(0xA1, 0xFB), track[0].data}),
        };

        // N 6 asks for 128 << 6 = 8192 bytes in one piece, so the read does not stop at the end of
        // a sector. In MFM the stretches and their CRCs cover the first 6428 of them.
        const fdc_answer answer = read({.code = layout.mode | READ_DIAGNOSTIC, .n = 6}, 8192);
        ASSERT_EQ(answer.data.size(), 8192);
        auto next = answer.data.begin();
        for (const byte_vector& expected : between_crcs) {
            EXPECT_EQ(byte_vector(next, next + expected.size()), expected)
                << "at " << next - answer.data.begin();
            // The 2 steps over the CRC.
            next += expected.size() + 2;
        }
        EXPECT_THAT(status_of(answer.result), ElementsAre(0, 0x24, 0x20));
        EXPECT_THAT(status_of(read({.code = layout.mode | READ_DIAGNOSTIC}, 256).result),
                    ElementsAre(0, 0, 0));
    }
}

TEST_F(FdcRead, DiagnosticReadStartsAtTheIndexAndGoesOnAlongTheTrack) {
    const test_track track = standard_track(0);
    insert({{.tracks = {{0, track}}}});
    for (const int wait : {0, 1}) {
        fdc_wait = wait;
        // Only a diagnostic read that first waits for the index will begin with record 1 from
        // here.
        read({.r = 9}, 256);  // the head is in the middle of the track
        const int64_t start = elapsed;
        const fdc_answer answer = read({.code = MFM | READ_DIAGNOSTIC}, 3 * 256);
        EXPECT_EQ(answer.data, joined({track[0].data, track[1].data, track[2].data})) << "wait " << wait;
        EXPECT_THAT(answer.result, ElementsAre(0, 0, 0, 0, 0, 4, 1)) << "wait " << wait;
        // At 128 states a byte, a turn of 6250 bytes takes 800,000 states. Missing the index once
        // would cost a further turn.
        if (wait) {
            EXPECT_LT(elapsed - start, 800'000) << "once round to the index, and not again";
        }
    }

    // A disk put into the other drive leaves this one's head where it was.
    send(sector_command{.code = MFM | READ_DIAGNOSTIC}.bytes());
    // Stops 10 bytes into record 2, so that the disk goes into the other drive in the middle of a
    // sector.
    const byte_vector start = take(256 + 10);
    drive_share_file(0, 1, 0);
    EXPECT_EQ(joined({start, take(2 * 256 - 10)}), joined({track[0].data, track[1].data, track[2].data}));
    EXPECT_THAT(stop(), ElementsAre(0, 0, 0, 0, 0, 4, 1));
}

TEST_F(FdcRead, DiagnosticReadStopsAtTheEndOfTheBufferOrOfAnOverfullTrack) {
    insert({{.tracks = {{0, standard_track(0, 1)}, {1, standard_track(1, 17)}}}});
    // N 7 asks for 128 << 7 = 16384 bytes, more than can be laid out in the buffer.
    EXPECT_EQ(stdout_of([&] { read({.code = MFM | READ_DIAGNOSTIC, .n = 7}, 1); }),
              "FDC : Buffer overflow\n");
    // Sixteen sectors of 372 bytes take 5952 of the track's 6250 bytes, but seventeen would need
    // 6324.
    EXPECT_EQ(stdout_of([&] { read({.code = MFM | READ_DIAGNOSTIC, .h = 1, .n = 6}, 1); }),
              "Abnormal sector\n");
}

TEST_F(FdcRead, LargeSizeCodesDoNotWrapWhereSizesAreCompared) {
    test_track track = standard_track(0, 3);
    // 9 has the same low three bits as 1, but 128 << 9 would be 65,536. With N 1 the diagnostic
    // read below would end without an error; N 9 has to report one.
    track[0].n = track[1].n = 9;
    // 0x110 is 272 bytes, 16 more than the size that N wraps to, and record 3 must still be found
    // behind them.
    track[1].data.resize(0x110);
    insert({{.tracks = {{0, track}}}});
    EXPECT_EQ(status_of(read({.code = MFM | READ_DIAGNOSTIC, .n = 9}, 256).result),
              (byte_vector{0, 0x20, 0x20}));
    EXPECT_EQ(read({.r = 3}, 256).data, track[2].data) << "record 2 has swallowed nothing";
}

TEST_F(FdcRead, TrackThatClaimsTooManySectorsEndsWithTheFile) {
    byte_vector file = disk_bytes({standard_disk("", 1)});
    // Overwrites the sector count in the header of the track's first sector, so the search for
    // record 17 runs on past the real sectors until the file ends.
    write_le16(file, read_le32(file, d88_table_offset(0)) + 4, 0xFFFF);
    insert_bytes(file);

    const std::string errors =
        stdout_of([this] { EXPECT_THAT(status_of(read({.r = 17}).result), ElementsAre(0x40, 0x04, 0)); });
    EXPECT_EQ(std::ranges::count(errors, '\n'), 2) << "one for each turn";
    // The false count must not keep the sectors that do exist from being read.
    EXPECT_EQ(read({.r = 2}, 256).data, standard_track(0)[1].data);
}
