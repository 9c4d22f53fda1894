// The demo firmware on the whole machine.
#include <gmock/gmock.h>

#include "machine/keyboard.h"
#include "machine/memory.h"
#include "support/disk_image.h"
#include "support/emulator.h"
#include "support/paths.h"
#include "support/process.h"

using testing::AllOf;
using testing::HasSubstr;

namespace {

const std::string SECTOR_TEXT = "Hello from disk";
// The hex bytes spell SECTOR_TEXT and must change with it. The text has to be defined above, as
// globals in a file are initialised in order.
const std::string SECTOR_LINE = "48 65 6C 6C 6F 20 66 72 6F 6D 20 64 69 73 6B " + SECTOR_TEXT;

// Only the start of the first sector on the first track gets the text; the rest stays as
// standard_disk made it.
std::string write_greeting_disk(const temp_dir& home) {
    test_disk disk = standard_disk("DEMO", 2);
    std::ranges::copy(SECTOR_TEXT, disk.tracks[0][0].data.begin());
    return write_disks(home / "demo.d88", {disk});
}

std::string text_row(int row) {
    // Rows lie 120 bytes apart, of which the first 80 are the characters: row 20 starts at F3C8h +
    // 960h = FD28h.
    const auto start = main_ram.begin() + 0xF3C8 + row * 120;
    return {start, start + 80};
}

/// What the monitor sees on the screen when the demo first waits for an interrupt.
std::string screen_after_boot(const temp_dir& home, std::vector<std::string> arguments) {
    arguments.insert(arguments.end(), {"-romdir", build_path("firmware"), "-nowait", "-monitor"});
    // The breakpoint stops the first "go" at a read of port 0, "textscr" prints the screen as it
    // is then, and "quit" lets the run end.
    const process_result result = run_velmora(home, arguments, "break in 0\ngo\ntextscr\nquit\n");
    EXPECT_EQ(result.status, 0) << result.err;
    return result.out;
}

TEST(Demo, BootsInTheBuiltProgramAndSaysWhatItIs) {
    EXPECT_THAT(screen_after_boot(temp_dir(), {}),
                AllOf(HasSubstr("This is a demo"), HasSubstr("N88.ROM"), HasSubstr("none in drive 1")));
}

TEST(Demo, ReadsTheDiskHoweverTheCpusShareTheTime) {
    const temp_dir home;
    const std::string disk = write_greeting_disk(home);
    // One image serves all six combinations, and each starts the program afresh.
    for (const char* timing : {"0", "1", "2"}) {
        for (const char* wait : {"-fdc_wait", "-fdc_nowait"}) {
            EXPECT_THAT(screen_after_boot(home, {"-cpu", timing, wait, disk}), HasSubstr(SECTOR_LINE))
                << timing << wait;
        }
    }
    const std::string blank = write_disks(home / "blank.d88", {blank_disk()});
    EXPECT_THAT(screen_after_boot(home, {blank}), HasSubstr("no sector 1"));
}

TEST(Demo, EchoesKeysAndCountsItsInterrupts) {
    test_emulator emulator;
    emulator.start({"-romdir", build_path("firmware")});
    // The demo needs time to boot before it can take keys.
    emulator.run_frames(30);
    for (const char key : std::string("pc 8801")) {
        keyboard_press(key);
        // Key down and key up each last two frames, so that a demo that looks once a frame sees
        // both.
        emulator.run_frames(2);
        keyboard_release(key);
        emulator.run_frames(2);
    }
    EXPECT_THAT(text_row(20), HasSubstr("Typed     PC 8801 "));

    // The tune is sixteen notes of four ticks, and ends at the next.
    emulator.run_frames(250);
    // The counters are in hex: 41h is 65, the 16 * 4 ticks of the tune and one more. The test runs
    // 30 + 7 * 4 + 250 = 308 frames, or 134h, and the pattern takes 120h to 13Fh.
    EXPECT_THAT(text_row(17), testing::ContainsRegex("VSYNC 01[23].    clock 0[CD]..    sound timer 0041"));
}

}  // namespace
