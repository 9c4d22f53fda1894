// The controller's phases, its seeks and its timing.
#include <gmock/gmock.h>

#include <random>

#include "emu.h"
#include "fdc_host.h"
#include "hotkey.h"
#include "monitor/breakpoints.h"
#include "run.h"
#include "state.h"
#include "state_file.h"
#include "support/console.h"
#include "support/emulator.h"
#include "verbose.h"

using testing::ElementsAre;
using testing::HasSubstr;
using Fdc = fdc_host;

TEST_F(Fdc, UnknownAndScanCommandsEndAsInvalid) {
    EXPECT_EQ(in(0xFA), 0x80);
    // With no result waiting, the data port reads 0xFF.
    EXPECT_EQ(in(0xFB), 0xFF);
    EXPECT_THAT(ask({0x1F}), ElementsAre(0x80));
    // A scan command takes all its nine bytes before it is refused; the message names the code
    // without the MFM flag, 0x19 instead of 0x59.
    EXPECT_EQ(
        stderr_of([&] { EXPECT_THAT(ask(sector_command{.code = MFM | 0x19}.bytes()), ElementsAre(0x80)); }),
        "FDC unsupported 19(SCAN LOW OR EQUAL -----)\n");
    EXPECT_EQ(in(0xFA), 0x80);
}

TEST_F(Fdc, SeekEndIsReportedUntilAcknowledged) {
    insert({standard_disk("", 12)});
    send({SEEK, 0, 5});
    EXPECT_TRUE(fdc_intr_request);
    // 0x80 is ready for a command, and bit 0 marks drive 0 as having a seek that is not
    // acknowledged yet.
    EXPECT_EQ(in(0xFA), 0x81);
    EXPECT_THAT(ask({SENSE_INTERRUPT}), ElementsAre(0x20, 5));
    EXPECT_FALSE(fdc_intr_request);
    EXPECT_EQ(in(0xFA), 0x80);
    // Head 1 on cylinder 5 is track 11, the last of the twelve on the disk.
    EXPECT_THAT(ask({MFM | READ_ID, 4}), ElementsAre(4, 0, 0, 5, 1, 1, 1));
    // Unit 2 has no drive: 0x6A is seek end 0x20 with abnormal end 0x40, not ready 0x08 and the
    // unit number 2.
    EXPECT_THAT(seek(9, 2), ElementsAre(0x6A, 0));

    verbose_fdc = 1;
    // The seek end is left unacknowledged on purpose. The read that follows is logged but must
    // still deliver its data.
    send({RECALIBRATE, 0});
    EXPECT_EQ(stdout_of([&] { EXPECT_EQ(read({}, 256).data, standard_track(0)[0].data); }),
              "FDC log : Missing SENSE INT STATUS $$$$\n");
}

TEST_F(Fdc, OverlappingSeeksMoveBothHeadsAndAreBothReported) {
    fdc_wait = 1;
    insert({standard_disk("", 12)});
    drive_share_file(0, 1, 0);
    // None of these commands has a result, so they can go out in one run. At 24,000 states a step,
    // the heads need 48,000 and 96,000 states, and the read below comes while drive 0 is still on
    // its way.
    send({SPECIFY, 0xDF, 0x03, SEEK, 0, 2, SEEK, 1, 4});
    EXPECT_THAT(status_of(read({.c = 2}).result), ElementsAre(0x48, 0, 0)) << "not ready while seeking";
    pass(200'000);
    EXPECT_THAT(ask({SENSE_INTERRUPT}), ElementsAre(0x20, 2));
    EXPECT_THAT(ask({SENSE_INTERRUPT}), ElementsAre(0x21, 4));
    // Cylinder 4 on side 0 is track 8, which shows that each head stands where its own seek sent
    // it.
    EXPECT_EQ(read({.unit = 1, .c = 4}, 256).data, standard_track(8)[0].data);
    EXPECT_EQ(read({.unit = 0, .c = 2}, 256).data, standard_track(4)[0].data);
}

TEST_F(Fdc, DeviceStatusTellsOfTheDiskAndOfAChange) {
    EXPECT_THAT(ask({SENSE_DEVICE, 0}), ElementsAre(0x30));
    EXPECT_THAT(ask({SENSE_DEVICE, 0}), ElementsAre(0x30));
    // 7 is unit 3 with the head bit 4; such a unit answers with the fault bit 0x80 on top.
    EXPECT_THAT(ask({SENSE_DEVICE, 7}), ElementsAre(0x87));

    insert({{.protect = 0x00}, {.protect = 0x10}});
    // 0x3C is ready 0x20, track 0 0x10, two sides 0x08 and the head bit 0x04.
    EXPECT_THAT(ask({SENSE_DEVICE, 4}), ElementsAre(0x3C));
    seek(1);
    disk_exchange = 1;
    drive_select_image(0, 1);
    // The first answer after the exchange leaves out the bits 0x40 and 0x08, which is how a
    // program can notice it. The second gives the true state of the new disk: 0x68 with write
    // protect 0x40, and no track 0 bit because of the seek.
    EXPECT_THAT(ask({SENSE_DEVICE, 0}), ElementsAre(0x20));
    EXPECT_THAT(ask({SENSE_DEVICE, 0}), ElementsAre(0x68));
}

TEST_F(Fdc, CommandWaitsForADisk) {
    send(sector_command{}.bytes());
    pass(100'000);
    // Busy 0x10 with direction 0x40, but without the ready bit 0x80: the command hangs instead of
    // failing.
    EXPECT_EQ(in(0xFA), 0x50);
    EXPECT_FALSE(fdc_drive_idle(0));
    EXPECT_TRUE(fdc_drive_idle(1));

    // The waiting command picks up the new disk by itself; it is not sent again.
    insert({standard_disk("", 1)});
    EXPECT_EQ(take(256), standard_track(0)[0].data);
    EXPECT_THAT(stop(), ElementsAre(0, 0, 0, 0, 0, 2, 1));
    EXPECT_TRUE(fdc_drive_idle(0));
}

TEST_F(Fdc, DiskThatLeavesInMidCommandEndsItAsNotReady) {
    const std::vector<test_disk> disks{standard_disk("ONE", 1), standard_disk("TWO", 1)};
    const test_track& track = disks[0].tracks.at(0);
    const byte_vector whole = joined({track[0].data, track[1].data, track[2].data});
    const byte_vector data = disk_pattern(3 * 256, 5);
    // One whole sector and 10 bytes of the second, so the change falls into the middle of record
    // 2.
    constexpr size_t BEFORE = 256 + 10;
    const struct {
        const char* what;
        // A plain function pointer is enough, since the lambdas capture nothing.
        void (*change)();
        bool ends;
    } cases[] = {
        {"image keys",
         [] {
             hotkey_image_hold(0);
             hotkey_image_step(0, 1);
         },
         true},
        {"another image", [] { drive_select_image(0, 1); }, true},
        {"marked empty", [] { drive_toggle_empty(0); }, true},
        {"ejected", [] { drive_eject(0); }, true},
        {"the same image again", [] { drive_select_image(0, 0); }, false},
        {"the other drive", [] { drive_share_file(0, 1, 1); }, false},
    };
    for (const int wait : {0, 1}) {
        fdc_wait = wait;
        for (const auto& [what, change, ends] : cases) {
            SCOPED_TRACE(std::string(what) + ", wait " + std::to_string(wait));
            // An abnormal end names the record that it stopped in; a terminal count, the one after the last.
            const byte_vector answer =
                ends ? byte_vector{0x48, 0, 0, 0, 0, 2, 1} : byte_vector{0, 0, 0, 1, 0, 1, 1};
            // One case puts the file into drive 1 too, and insert ejects only drive 0. Without
            // this the file would be rewritten while drive 1 still has it.
            drive_eject(1);
            insert(disks);
            send(sector_command{.eot = 3}.bytes());
            byte_vector read = take(BEFORE);
            change();
            read = joined({read, take(3 * 256 - BEFORE)});
            // When the disk leaves, not one byte more may arrive than was taken before the change.
            EXPECT_EQ(read, ends ? byte_vector(whole.begin(), whole.begin() + BEFORE) : whole);
            EXPECT_EQ(stop(), answer);

            drive_eject(1);
            insert(disks);
            send(sector_command{.code = MFM | WRITE_DATA, .eot = 3}.bytes());
            give(byte_view(data).first(BEFORE));
            change();
            // If the command has ended, give drops these bytes, as none is wanted any more.
            give(byte_view(data).subspan(BEFORE));
            EXPECT_EQ(stop(), answer);
            std::vector<test_disk> written = disks;
            // A sector reaches the file only when it is complete. Record 2 had received 10 bytes
            // when the disk left, so just record 1 is new.
            for (int record = 0; record < (ends ? 1 : 3); ++record) {
                written[0].tracks[0][record].data =
                    byte_vector(data.begin() + record * 256, data.begin() + (record + 1) * 256);
            }
            // Compares the whole file, so a write that strayed into the second image would show as
            // well.
            EXPECT_EQ(read_file(path), disk_bytes(written));
        }
    }
}

TEST_F(Fdc, DrivesTakeTheirTimeOnlyWhenAsked) {
    insert({standard_disk("", 1)});
    // 0xDF sets a step time of 3 x 8000 = 24,000 states and a head unload time of 15 x 128,000 =
    // 1,920,000. The 1 in the upper seven bits of 0x03 is the head load time of 16,000.
    send({SPECIFY, 0xDF, 0x03});
    const auto time_of = [&](const auto& action) {
        const int64_t start = elapsed;
        action();
        return static_cast<double>(elapsed - start);
    };
    const auto first_byte = [&] {
        send(sector_command{}.bytes());
        byte_wanted();
    };
    EXPECT_LT(time_of([&] { seek(40); }), 500);

    fdc_wait = 1;
    EXPECT_NEAR(time_of([&] { seek(0); }), 40 * 24'000, 500) << "forty steps";
    // 7680 is 60 bytes at 128 states each: sync, ID mark, ID, CRC, gap, sync and data mark, 16 + 4
    // + 2 + 22 + 16, all before the first data byte.
    EXPECT_NEAR(time_of(first_byte), 16'000 + 7680, 500) << "with the head to load";
    // The first byte is already waiting, so a hundred bytes take only 99 byte times.
    EXPECT_NEAR(time_of([&] { take(100); }), 99 * 128, 500);
    // The sector runs to its end even after the terminal count: 156 bytes are left, and 2 of CRC.
    EXPECT_NEAR(time_of([&] { stop(); }), (156 + 2) * 128, 500);
    // Two turns of 6250 x 128 = 800,000 states pass before the search gives up.
    EXPECT_NEAR(time_of([&] { ask({MFM | READ_ID, 4}); }), 1'600'000, 500) << "an unformatted track";
    pass(1'920'000);
    EXPECT_NEAR(time_of(first_byte), 16'000 + 7680, 500) << "the head was unloaded meanwhile";
}

TEST_F(Fdc, SeekTakesOneStepTimeForEachCylinder) {
    insert({standard_disk("", 80)});
    fdc_wait = 1;
    const struct {
        uint8_t rate;  // the high nibble of SPECIFY's first byte
        uint8_t cylinder;
        int steps, step_time;
    } cases[] = {{0xD, 39, 39, 24'000}, {0x8, 36, 3, 64'000}, {0x0, 37, 1, 128'000}, {0xF, 37, 0, 8000}};
    // The order matters, as each seek starts where the one before it ended: 0 to 39, back to 36,
    // on to 37, and then no move at all. The step time is (16 - rate) x 8000, so rate 8 gives
    // 64,000. A seek without a step takes no time, whatever the rate.
    for (const auto& [rate, cylinder, steps, step_time] : cases) {
        send({SPECIFY, static_cast<uint8_t>(rate << 4 | 0x0F), 0x03});
        const int64_t start = elapsed;
        EXPECT_THAT(seek(cylinder), ElementsAre(0x20, cylinder));
        EXPECT_NEAR(static_cast<double>(elapsed - start), steps * step_time, 500) << steps << " steps";
        // Reading a sector proves that the head is really there and not only reported to be.
        EXPECT_EQ(read({.c = cylinder}, 256).data, standard_track(cylinder * 2)[0].data);
    }
}

TEST_F(Fdc, TerminalCountMayComeWithinTheCrcHoweverSlowTheLastByte) {
    insert({standard_disk("", 1)});
    send(sector_command{}.bytes());
    take(255);
    // Reads the last byte without passing time, so that the time after it can go by in one long
    // piece of 1000 states.
    sub_in(0xFB);
    fdc_run(1000);
    // 224 states are less than the 2 x 128 = 256 of the CRC bytes. If the long piece above counted
    // against them, the controller would already be in record 2 and the result would name a later
    // record.
    pass(220);
    EXPECT_THAT(stop(), ElementsAre(0, 0, 0, 0, 0, 2, 1));
}

TEST_F(Fdc, TraceJoinsTheSectorsOfATrack) {
    insert({standard_disk("", 6)});
    seek(2);
    fdc_debug_mode = 1;
    const std::string trace = stdout_of([&] {
        read({.c = 2}, 3 * 256);
        read({.c = 2, .h = 1}, 256);
        write({.code = MFM | WRITE_DATA, .c = 2, .h = 1, .r = 7}, byte_vector(256));
        read({.code = MFM | READ_DIAGNOSTIC, .c = 2}, 256);
    });
    // Drives count from 1, and the track is cylinder x 2 + side: cylinder 2 gives 4 and 5. Sectors
    // of one transfer share a line, while the write starts a new one although it stays on track 5.
    EXPECT_EQ(trace, "\nR D:1 T:4 S:1,2,3\nR D:1 T:5 S:1\nW D:1 T:5 S:7\nD D:1 T:4 S:1");
}

TEST_F(Fdc, BreakpointsStopAtTheirOwnAccessAndLetItComplete) {
    insert({standard_disk("", 2)});
    // The fields are the kind of access, the drive from 1, the track and the sector. The slots
    // used are not adjacent, so the search must not stop at an unused one.
    fdc_break_point[0] = {BP_READ, 2, 0, BREAK_ANY_SECTOR};
    fdc_break_point[4] = {BP_READ, 1, 1, BREAK_ANY_SECTOR};
    fdc_break_point[9] = {BP_WRITE, 1, 0, 3};
    // Needed after the table has been changed by hand.
    fdc_update_break_flag();
    const byte_vector data = disk_pattern(512, 7);

    // Drive 1, track 0 matches neither read breakpoint: one is for drive 2, the other for track 1.
    EXPECT_EQ(stdout_of([&] { read({}); }), "");
    EXPECT_NE(emu_get_request(), MODE_MONITOR);
    // The write covers records 2 and 3 and meets its breakpoint only at the second. Both must
    // still reach the disk, as the next read checks.
    EXPECT_EQ(stdout_of([&] { write({.code = MFM | WRITE_DATA, .r = 2}, data); }),
              "*** Break at D:1 T:0 S:3 *** ( Write )\n");
    EXPECT_EQ(emu_get_request(), MODE_MONITOR);
    EXPECT_EQ(read({.r = 2}, 512).data, data);
    EXPECT_EQ(stdout_of([&] { read({.h = 1, .r = 9}, 256); }), "*** Break at D:1 T:1 S:9 *** ( Read )\n");
}

TEST_F(Fdc, WriteSavedInMidSectorFinishesWithTheSameData) {
    test_disk disk = standard_disk("", 8);
    write_disks(path, {disk});
    test_emulator emulator;
    emulator.start({"-exchange", path});
    // Cleared after the start, which has itself put a disk in, so that only what follows can set
    // it.
    disk_changed = 0;
    seek(2);
    const byte_vector data = disk_pattern(256, 99);
    send(sector_command{.code = MFM | WRITE_DATA, .c = 2, .h = 1, .r = 5}.bytes());
    give(byte_view(data).first(100));
    ASSERT_TRUE(statesave_file());

    // Wipes the running command, so the rest of the write can only come from the state file.
    run_machine_reset();
    ASSERT_TRUE(run_stateload());
    give(byte_view(data).subspan(100));
    EXPECT_THAT(stop(), ElementsAre(4, 0, 0, 2, 1, 6, 1));
    // Cylinder 2, side 1 is track 5, and record 5 has index 4.
    disk.tracks[5][4].data = data;
    EXPECT_EQ(read_file(path), disk_bytes({disk}));
    EXPECT_EQ(disk_changed, 0) << "a load is no change of disks";
}

TEST_F(Fdc, ReadSavedInMidSectorKeepsThePlaceOnTheTrack) {
    write_disks(path, {standard_disk("", 2)});
    test_emulator emulator;
    emulator.start({path});
    send(sector_command{.h = 1, .r = 5}.bytes());
    const byte_vector start = take(100);
    ASSERT_TRUE(statesave_file());

    run_machine_reset();
    ASSERT_TRUE(run_stateload());
    EXPECT_EQ(joined({start, take(156)}), standard_track(1)[4].data);
    stop();
    // The next ID after record 5 must be that of 6, so the position of the head was restored along
    // with the data.
    EXPECT_THAT(ask({MFM | READ_ID, 4}), ElementsAre(4, 0, 0, 0, 1, 6, 1));
}

TEST_F(Fdc, DiagnosticReadSavedInMidCommandGoesOnAlongTheTrack) {
    write_disks(path, {standard_disk("", 1)});
    const test_track track = standard_track(0);
    const byte_vector whole = joined({track[0].data, track[1].data, track[2].data, track[3].data});
    test_emulator emulator;
    emulator.start({path});
    // Saves once within the second sector and once within the third.
    for (const size_t before : {256 + 100, 2 * 256 + 100}) {
        SCOPED_TRACE(before);
        send(sector_command{.code = MFM | READ_DIAGNOSTIC}.bytes());
        const byte_vector start = take(before);
        ASSERT_TRUE(statesave_file());

        run_machine_reset();
        ASSERT_TRUE(run_stateload());
        EXPECT_EQ(joined({start, take(whole.size() - before)}), whole);
        EXPECT_THAT(stop(), ElementsAre(0, 0, 0, 0, 0, 5, 1));
    }
}

TEST_F(Fdc, AnyOrderOfAccessesGivesLoadableStatesAndSparesTheOtherImages) {
    const std::vector<test_disk> disks(3, standard_disk("", 4));
    // The middle image is selected, so a stray write in either direction would hit a neighbour.
    insert(disks, 1);
    const std::string state = folder / "state";
    // The seed is fixed, so a failing round comes up again in the next run.
    std::minstd_rand random(1);
    const auto pick = [&](const byte_vector& values) { return values[random() % values.size()]; };
    // Values that are listed twice are drawn more often. The odd ones, such as cylinder 255 or
    // size code 255, are meant to lead into the error paths.
    const auto random_command = [&] {
        const uint8_t code =
            pick({2, 3, 4, 5, 5, 6, 7, 8, 9, 10, 12, 13, 15}) | pick({MFM, MFM, MT | MFM | SK, 0});
        return byte_vector{code,
                           pick({0, 0, 4, 3}),
                           pick({0, 0, 0, 1, 255}),
                           pick({0, 0, 1}),
                           pick({1, 2, 16}),
                           pick({0, 1, 1, 1, 7, 255}),
                           pick({1, 16}),
                           0,
                           pick({0, 255})};
    };
    stdout_of([&] {
        for (int round = 0; round < 400; ++round) {
            fdc_wait = round % 8 == 0;
            // The odd rounds go without a reset, so their bytes reach the controller in whatever
            // phase the round before left it.
            if (round % 2 == 0) drive_reset();
            for (const uint8_t byte : random_command()) {
                out(byte);
                in(0xFA);
            }
            for (int left = random() % 700; left > 0; --left) {
                if (random() % 200 == 0) terminal_count();
                in(0xFB);
                // Bit 4 means that a command is running, so these bytes are data, or parameters if
                // the command is still incomplete.
                if (round % 2 == 0 && (in(0xFA) & 0x10)) out(pick({0, 0, 1, 1, 2, 7, 255}));
            }
            ASSERT_TRUE(statesave_to(state, statesave_fdc) && stateload_from(state, stateload_fdc)) << round;
        }
    });
    const byte_vector image = disk_bytes({disks[0]});
    const byte_vector file = read_file(path);
    ASSERT_EQ(file.size(), 3 * image.size());
    EXPECT_TRUE(std::equal(image.begin(), image.end(), file.begin()));
    // Comparing backwards from the end of the file checks the third image, as the line above
    // checks the first.
    EXPECT_TRUE(std::equal(image.rbegin(), image.rend(), file.rbegin()));
}

TEST_F(Fdc, StateBlocksKeepTheirLayoutAndRefuseImpossibleTransfers) {
    insert({{.tracks = {{0, standard_track(0, 9, 2)}}}});
    send(sector_command{.code = MFM | WRITE_DATA, .r = 9, .n = 2}.bytes());
    give(byte_vector(300));
    const std::string state = folder / "state";
    ASSERT_TRUE(statesave_to(state, statesave_fdc));
    // The block as the sum of its parts, 2227 bytes. COMMAND begins after the first two, at 2048 +
    // 32 = 2080.
    byte_vector block(2 * 1024 + 8 * 4 + 29 * 4 + 4 + 27);
    byte_vector buffer(16384);
    ASSERT_TRUE(stateload_from(state, [&] {
        return stateload_block("FDC ", block) == STATE_OK && stateload_block("FDC0", buffer) == STATE_OK;
    }));
    constexpr size_t COMMAND = 2080, STEP = COMMAND + 8, COUNT = COMMAND + 12, INDEX = COMMAND + 16;
    constexpr size_t UNIT = COMMAND + 29 * 4 + 7;
    // The index counts the bytes of the sector received so far.
    EXPECT_EQ(read_le32(block, INDEX), 300);
    EXPECT_EQ(block[UNIT + 4], 9) << "the record";

    const auto loads_with = [&](size_t offset, uint8_t value) {
        // Works on a copy, so each case has exactly one wrong byte.
        byte_vector changed = block;
        changed[offset] = value;
        const auto save = [&] {
            return statesave_block("FDC ", changed) == STATE_OK &&
                   statesave_block("FDC0", buffer) == STATE_OK;
        };
        return statesave_to(state, save) && stateload_from(state, stateload_fdc);
    };
    // 0x3F in the second byte makes the count at least 0x3F00 = 16,128. From index 300 that
    // reaches 16,428, beyond the 16,384 bytes of the buffer.
    EXPECT_FALSE(loads_with(COUNT + 1, 0x3F)) << "past the end of the buffer";
    EXPECT_FALSE(loads_with(UNIT, 2));
    EXPECT_FALSE(loads_with(STEP, 6));
    EXPECT_FALSE(loads_with(COMMAND, 15));
    // Unit 1 is a possible drive, so this state loads, with a message, although the transfer was
    // begun on drive 0.
    EXPECT_THAT(stdout_of([&] { EXPECT_TRUE(loads_with(UNIT, 1)); }), HasSubstr("Statefile is old"));
}
