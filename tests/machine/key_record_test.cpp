/*
 * Checks that a recording of keys, mouse and disk changes replays to the same machine state, and
 * how bad files are handled. The recorder writes one record of 24 bytes per frame: 16 rows of the
 * key matrix, the mouse movement, then an image byte for each drive. Some tests run a whole
 * emulator with the recording options. Others set the file names directly and call the open,
 * update and close functions in that order.
 */
#include "machine/key_record.h"

#include <SDL.h>
#include <gmock/gmock.h>

#include "machine/drive.h"
#include "machine/keyboard.h"
#include "machine/memory.h"
#include "support/console.h"
#include "support/disk_image.h"
#include "support/emulator.h"

using testing::ElementsAre;

namespace {

constexpr size_t RECORD_SIZE = 24;

/// Logs a running sum of the matrix and the mouse from 9000h on, so that the time of every input shows.
constexpr const char* INPUT_LOGGER = R"(
        ld hl,9000h
        ld de,0100h
        ld a,0Eh
        out (44h),a
sample: ld c,15
rows:   in a,(c)
        add a,e
        ld e,a
        dec c
        jp p,rows
        ld b,4
nibble: ld a,d
        xor 40h
        ld d,a
        out (40h),a
        in a,(45h)
        add a,e
        ld e,a
        djnz nibble
        ld (hl),e
        inc hl
        jr sample
)";

class KeyRecord : public testing::Test {
protected:
    // Returns a copy of the 12,288 bytes from 9000h to BFFFh, so a later run cannot alter what was
    // kept.
    static byte_vector logged() { return {&main_ram[0x9000], &main_ram[0xC000]}; }

    // Five frames per event make five records, so the four events of the playback test give 20.
    void run_after(SDL_Event event) {
        SDL_PushEvent(&event);
        emulator.run_frames(5);
    }

    test_emulator emulator;
};

TEST_F(KeyRecord, PlaybackLeavesTheRamOfTheRecordedRun) {
    emulator.set_main_rom(INPUT_LOGGER);
    emulator.start({"-mouse", "-grab_mouse", "-record", "run.key"});
    run_after({.key = {SDL_KEYDOWN, 0, SDL_PRESSED, {0, SDLK_q}}});
    run_after({.motion = {SDL_MOUSEMOTION, 0, 0, 0, 0, -300, 258}});
    run_after({.button = {SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_LEFT, SDL_PRESSED}});
    run_after({.key = {SDL_KEYUP, 0, SDL_RELEASED, {0, SDLK_q}}});
    const byte_vector recorded_run = logged();
    emulator.stop();

    const byte_vector file = read_file("run.key");
    ASSERT_EQ(file.size(), 20 * RECORD_SIZE);
    // The first frame after the mouse moved. Q is still down as a cleared bit 1 in row 4. The
    // movement follows with the high byte first: FED4h is -300 and 0102h is 258.
    const byte_vector sixth{0xFF, 0xFF, 0xFF, 0xFF, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                            0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xD4, 0x01, 0x02, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(byte_vector(&file[5 * RECORD_SIZE], &file[6 * RECORD_SIZE]), sixth);

    emulator.start({"-playback", "run.key"});
    emulator.run_frames(20);
    EXPECT_EQ(logged(), recorded_run);

    // The control run: if the log came out the same without input, the comparison above would
    // prove nothing.
    emulator.start();
    emulator.run_frames(20);
    EXPECT_NE(logged(), recorded_run) << "without the input";
}

TEST_F(KeyRecord, DiskChangesAreRecordedOnceAndPlayedBack) {
    write_disks("two.d88", {standard_disk("A", 1), standard_disk("B", 1)});
    emulator.start({"-f1", "IMAGE-NEXT1", "-record", "run.key", "two.d88", "1"});
    emulator.run_frames(2);
    for (const bool pressed : {true, false}) {
        keyboard_key_event(KEY88_F1, pressed);
        emulator.run_frames(2);
    }
    emulator.stop();

    byte_vector file = read_file("run.key");
    byte_vector changes;
    for (size_t at = 20; at < file.size(); at += RECORD_SIZE) changes.push_back(file[at]);
    // Byte 20 of a record speaks for the first drive: 0 is no change, 0xFF an empty drive, other
    // values an image counted from 1. The first frame records the inserted image, the key press
    // the opened drive and the release image 2.
    ASSERT_THAT(changes, ElementsAre(1, 0, 0xFF, 0, 2, 0));

    // Images that the drives do not have change nothing.
    file[5 * RECORD_SIZE + 20] = 3;
    file[5 * RECORD_SIZE + 21] = 0x80;
    write_file(emulator.home / "run.key", file);
    emulator.start({"-playback", "run.key", "two.d88", "1"});
    emulator.run_frames(4);
    EXPECT_TRUE(drive_check_empty(0));
    emulator.run_frames(2);
    EXPECT_FALSE(drive_check_empty(0));
    // The recorded number 2 becomes index 1, as the drive counts its images from 0.
    EXPECT_EQ(drives[0].selected_image, 1);
}

TEST_F(KeyRecord, PlaybackEndsAtTheLastWholeRecord) {
    // One whole record and a stray byte. Cleared bits mean pressed keys, so A is down during the
    // only frame that is played.
    write_file(emulator.home / "short.key", byte_vector(RECORD_SIZE + 1, 0x00));
    emulator.start({"-playback", "short.key"});
    EXPECT_EQ(stdout_of([&] { emulator.run_frames(1); }), "");
    EXPECT_TRUE(keyboard_is_pressed(KEY88_A));
    // Three more frames after the end still give a single message.
    EXPECT_EQ(stdout_of([&] { emulator.run_frames(3); }), " (( short.key : Playback file EOF ))\n");
}

TEST_F(KeyRecord, RecordingOverTheFileBeingPlayedIsRefused) {
    const byte_vector recording(RECORD_SIZE, 0x55);
    write_file(emulator.home / "same.key", recording);
    // Playback opens the file first. Opening it again for writing would empty it before it could
    // be read.
    file_playback = file_record = "same.key";
    EXPECT_EQ(stdout_of(keyboard_record_open), "Can't open <same.key>\nKey-Input Record is invalid\n");
    EXPECT_EQ(read_file(emulator.home / "same.key"), recording);
}

TEST_F(KeyRecord, FailuresAreReportedOnceAndTheMachineRunsOn) {
    file_playback = "missing";
    file_record = "no/such/place";
    EXPECT_EQ(stdout_of(keyboard_record_open),
              "Can't open <missing>\nKey-Input PlayBack is invalid\n"
              "Can't open <no/such/place>\nKey-Input Record is invalid\n");
    file_playback.clear();

    // A short record fails only when it is closed.
    for (const int frames : {10, 1000}) {
        file_record = "full.key";
        keyboard_record_open();
        const std::string messages = stdout_of([&] {
            // Starts after the file was opened and lasts until after the close, so that the last
            // flush fails too.
            const file_size_limit full_disk(100);
            for (int frame = 0; frame < frames; ++frame) keyboard_record_update();
            keyboard_record_close();
        });
        EXPECT_EQ(messages, "Can't write Record file <full.key>\n") << frames << " frames";
    }
}

}  // namespace
