// Disks, tapes, state files and the screen, from the monitor.
#include <gmock/gmock.h>

#include <filesystem>

#include "support/disk_image.h"
#include "support/monitor_session.h"
#include "text.h"

namespace {

using testing::AllOf;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

// Checks the commands that handle disk images, drives, tape, printer and serial files, saved
// states and the screen, mostly through the exact text of their replies. Each test gets a new
// directory and a monitor running in it, so files the test writes can be named without a path. The
// rows of a test build on one another: an image made, renamed or protected by one line is what a
// later line lists. Several tests then look past the reply at the file itself, to see that a
// refused command changed nothing.
class MonitorMedia : public testing::Test {
protected:
    /// Makes "d.d88" with two images, and returns the size of one.
    size_t create_disk() {
        // The second create adds an image to the same file instead of replacing it. The long name
        // is cut to 16 characters, A_NAME_THAT_IS_T, which is what the listings show.
        monitor.expect({{"file create d.d88", "Create blank image complete.\n"},
                        {"file create d.d88", "Create blank image complete.\n"},
                        {"file rename d.d88 1 FIRST", "Rename image complete.\n"},
                        {"file rename d.d88 2 A_NAME_THAT_IS_TOO_LONG", "Rename image complete.\n"}});
        // Both images are of the same kind and size, so one is half of the file.
        return read_file(home / "d.d88").size() / 2;
    }

    // Declared before the monitor, which is built from it and must be destroyed first.
    const temp_dir home;
    monitor_session monitor{home};
};

TEST_F(MonitorMedia, EditsAndListsImageFiles) {
    const size_t size = create_disk();
    // Protecting both images and then freeing the first leaves one RW and one RO for the listing.
    // Image 3 is a valid number that the file lacks, so it gets a message; 33 is past the limit of
    // 32 and is refused as a word.
    monitor.expect({
        {"file format d.d88 1", "Format complete.\n"},
        {"file unformat d.d88 1", "Unformat complete.\n"},
        {"file protect d.d88 1", "Set Protect complete.\n"},
        {"file protect d.d88 2", "Set Protect complete.\n"},
        {"file unprotect d.d88 1", "Unset Protect complete.\n"},
        {"file show d.d88", text_format("filename = d.d88   size = %zu\n"
                                        "  -No------Name-----------R/W-Type---Size--\n"
                                        "    1   FIRST              RW  2D   %zu\n"
                                        "    2   A_NAME_THAT_IS_T   RO  2D   %zu\n\n",
                                        2 * size, size, size)},
        {"file format d.d88 3", "Image No. 3 not exist.\n"},
        {"file format d.d88 33", monitor_refusal(4)},
        {"file rename d.d88 1", monitor_refusal(4)},
        {"file eject d.d88", monitor_refusal(2)},
        {"file format none 1", "Open error! none\n"},
        {"file show none", "Open error! none\n"},
        {"file create no/dir", "Open error! no/dir\n"},
    });

    // Leaves the first image whole and ten bytes of the second, too few to be an image.
    std::filesystem::resize_file(home / "d.d88", size + 10);
    EXPECT_THAT(monitor.ask("file show d.d88"), EndsWith("\n\nImage No. 2 is broken\n"));
    // With the file in a drive, an edit must report the damage for the file and for the drive that
    // holds it.
    monitor.ask("drive set 2 d.d88");
    EXPECT_THAT(monitor.ask("drive"), HasSubstr("No = 1/1 + broken : "));
    EXPECT_EQ(
        monitor.ask("file protect d.d88 2"),
        "Warning! File d.d88 maybe be broken! ..... continued, but not update drive status.\n"
        "Image No. 2 is broken.\nFatal error in File d.d88 ( in DRIVE 2: )\nFile d.d88 maybe be broken.\n");
}

TEST_F(MonitorMedia, FileInAReadOnlyDriveIsNotEdited) {
    create_disk();
    const byte_vector before = read_file(home / "d.d88");
    // A second monitor in the same directory. The file was editable in the first one, so the
    // refusal comes from the read-only drive.
    monitor_session guarded(home, {"-ro", "d.d88"});
    EXPECT_EQ(guarded.ask("file format d.d88 1"), "File d.d88 is read only(in DRIVE 1:)\n");
    EXPECT_EQ(read_file(home / "d.d88"), before);
}

TEST_F(MonitorMedia, OperatesTheDrives) {
    const size_t size = create_disk();
    // A dash stands for the file already in the drive, so it fails while there is none and
    // afterwards only changes the image. "drive empty" does nothing without a disk; with one it
    // switches a state on, and the same line switches it off again further down.
    monitor.expect({
        {"drive", "DRIVE 1: lamp[   ]\n\nDRIVE 2: lamp[   ]\n\n"},
        {"drive empty 1", ""},
        {"drive set 1 -", "** Disk not exist in DRIVE:1 **\n"},
        {"drive set 1 d.d88", "== Disk insert to DRIVE 1: ==\n   file ->[d.d88] image number ->[1]\n"},
        {"drive set 1 - 3", "** Image number 3 is not exist in DRIVE:1 **\n"},
        {"drive set 1 - 2", "== Image change in DRIVE 1: ==\n   image number ->[2]\n"},
        {"file protect d.d88 2", "Set Protect complete.\n"},
        {"drive empty 1", "** Set DRIVE 1: Empty **\n"},
    });
    // The drive counts as empty now, but the disk has not been ejected and its file can still be
    // listed.
    EXPECT_THAT(monitor.ask("file show d.d88"), HasSubstr("FIRST"));
    // The reply prints a pointer that differs from run to run, so only the text on either side of
    // it is compared. The protection set through the file command has reached the inserted image,
    // shown as RO.
    EXPECT_THAT(
        monitor.ask("drive show"),
        AllOf(StartsWith("DRIVE 1: lamp[   ]  ..... *** Empty ***\n    filename = d.d88\n    FILE *fp = "),
              EndsWith(text_format(" : read only? = Read Write\n"
                                   "    Selected image No = 2/2          : protect = RO : media = 2D\n"
                                   "    ------------------------------------------\n"
                                   "       1 FIRST              RW  2D   %zu\n"
                                   "    *  2 A_NAME_THAT_IS_T   RO  2D   %zu\n\n"
                                   "DRIVE 2: lamp[   ]\n\n",
                                   size, size))));
    monitor.expect({
        {"drive empty 1", "** Unset DRIVE 1: Empty **\n"},
        {"drive set 2 d.d88 2", "== Disk insert to DRIVE 2: ==\n   file ->[d.d88] image number ->[2]\n"},
        {"drive eject 3", monitor_refusal(3)},
    });
    // The old disk is ejected before the new file is opened, so a failed insert leaves the drive
    // without a disk.
    EXPECT_THAT(monitor.ask("drive set 1 none"), AllOf(StartsWith("-- Disk Eject from DRIVE 1: --\n"),
                                                       EndsWith("** Disk none can't insert **\n")));
    // Drive 1 lost its disk in the failed insert, so ejecting it says nothing, and the eject
    // without a number reports drive 2 alone.
    monitor.expect({
        {"drive eject 1", ""},
        {"drive eject", "-- Disk Eject from DRIVE 2: --\n"},
    });
}

TEST_F(MonitorMedia, AssignsTapePrinterAndSerialFiles) {
    write_file(home / "f", std::string(200, 'x'));
    const struct {
        std::string command, title, confirmation, failure, progress;
    } cases[] = {
        {"tapeload", "Tape load", "Tape set as load", "Tape", ""},
        {"tapesave", "Tape save", "Tape set as save", "Tape", ""},
        {"printer", "Printout", "Printout image set", "Printout image", ""},
        {"serialin", "Serial-In", "Serial-In image set", "Serial-In image", " (  0%)"},
        {"serialout", "Serial-Out", "Serial-Out image set", "Serial-Out image", ""},
    };
    for (const auto& device : cases) {
        // The row after the refused "- -" shows that a refusal leaves the file assigned; a single
        // dash then takes it off.
        monitor.expect({
            {device.command + " f", "-- " + device.confirmation + " --\n   file ->[f] \n"},
            {device.command + " - -", monitor_refusal(3)},
            {device.command, "  " + device.title + " image is -> f" + device.progress + "\n"},
            {device.command + " -", "  " + device.title + " image is NOT set\n"},
        });
        EXPECT_THAT(monitor.ask(device.command + " no/dir"),
                    EndsWith("** " + device.failure + " no/dir can't set **\n"));
    }
}

// Opening a file for writing would empty it before the first byte is saved, so the save commands
// must refuse any file that a drive or device holds. Each of the four media is tried with each of
// five commands, and the bytes are compared after every one.
TEST(MonitorFiles, SavingNeverEmptiesAFileInUseAsAMedium) {
    const temp_dir home;
    write_disks(home / "game.d88", {standard_disk("", 2)});
    write_file(home / "tape.cmt", std::string(64, 't'));
    write_file(home / "print.txt", "printed\n");
    write_file(home / "serial.out", "sent\n");
    monitor_session monitor(home, {"game.d88"});
    monitor.ask("tapeload tape.cmt");
    monitor.ask("printer print.txt");
    monitor.ask("serialout serial.out");

    for (const char* name : {"game.d88", "tape.cmt", "print.txt", "serial.out"}) {
        const byte_vector before = read_file(home / name);
        for (const char* command : {"savemem %s main 0 #256", "savefont %s 0 0", "savefont %s 1 0",
                                    "savebas %s", "savebas %s binary"}) {
            const std::string line = text_format(command, name);
            EXPECT_EQ(monitor.ask(line), text_format("file [%s] can't open\n", name)) << line;
            EXPECT_EQ(read_file(home / name), before) << line;
        }
    }

    // Once ejected, the same file is an ordinary one: it is overwritten and shrinks to the 256
    // bytes saved.
    monitor.ask("drive eject 1");
    EXPECT_EQ(monitor.ask("savemem game.d88 main 0 #256"), "Save [game.d88] -> MAIN (size 256 )\n");
    EXPECT_EQ(read_file(home / "game.d88").size(), 256U);
}

TEST_F(MonitorMedia, LoadedStateRunsOnWithTheBreakpointsOfToday) {
    monitor.ask("reg bc 0x1234");
    // The name given to a failed save is remembered too, so the bare stateload looks for no/dir.
    // The later save puts s.sta in its place.
    monitor.expect({
        {"statesave no/dir", "statesave failed\n"},
        {"stateload", "state-file \"no/dir\" not exist or broken\n"},
        {"statesave a b", monitor_refusal(3)},
        {"statesave s.sta", "statesave succsess\n  state-file = s.sta\n"},
    });
    // Changes made after the save tell the two sides apart: BC must come back as 1234 from the
    // file, while the breakpoint, which the file cannot know of, must still stop the machine as it
    // runs on.
    monitor.ask("reg bc 0");
    monitor.ask("break 0");
    EXPECT_THAT(monitor.ask("stateload"),
                AllOf(StartsWith("stateload succsess\n  state-file = s.sta\n*** Break at 0000"),
                      HasSubstr("BC:1234")));

    std::filesystem::resize_file(home / "s.sta", 100);
    EXPECT_THAT(monitor.ask("stateload"), EndsWith("stateload failed\n"));
}

TEST_F(MonitorMedia, PrintsTheTextThatIsOnTheScreen) {
    // 80 columns by 25 rows, from F3C8h.
    for (const char* out :
         {"0x30 1", "0x31 0x21", "0x51 0", "0x50 0xCE", "0x50 0x98", "0x50 0x6F", "0x50 0x58", "0x50 0x53",
          "0x64 0xC8", "0x64 0xF3", "0x65 0xB7", "0x65 0x8B", "0x68 0xE4", "0x51 0x43", "0x51 0x20"}) {
        // The order of the list matters, since some ports take several values in turn: port 64h
        // gets C8 and then F3, the start address with its low byte first.
        monitor.ask(std::string("out ") + out);
    }
    std::string rows(25 * 120, '\0');
    // Rows lie 120 bytes apart, so 120 and 240 are the second and third. The length is given
    // because the text contains a zero byte. Zero prints as a space, B1 as the two bytes 8E B1,
    // and F0 as X, or as a dot after ".x".
    rows.replace(120, 4, "A\0\xB1\xF0", 4);
    rows.replace(240, 1, "B");
    write_file(home / "rows", rows);
    monitor.ask("loadmem rows ram 0xF3C8");
    monitor.ask("loadmem rows high 0xF3C8");

    const auto blank_rows = [](int count, int width) {
        std::string text;
        for (int i = 0; i < count; ++i) text += std::string(width, ' ') + "\n";
        return text;
    };
    monitor.expect({
        {"redraw", ""},
        {"textscr", " \nA \x8E\xB1X\nB   \n" + blank_rows(22, 4)},
        {"textscr .x", " \nA \x8E\xB1.\nB   \n" + blank_rows(22, 4)},
    });
    // Now every second cell counts and there are 20 rows: A and B1 at columns 0 and 2 make the
    // widest row two cells, and three rows plus 17 blank ones make 20.
    monitor.ask("out 0x30 0");
    monitor.ask("out 0x31 1");
    EXPECT_EQ(monitor.ask("textscr"), " \nA\x8E\xB1\nB \n" + blank_rows(17, 2));
}

TEST_F(MonitorMedia, ResizesAndTakesSnapshots) {
    monitor.expect({{"resize double", ""},
                    {"resize", ""},
                    {"resize big", monitor_refusal(2)},
                    {"snapshot now", monitor_refusal(2)},
                    {"snapshot", ""}});
    // Exactly one picture also shows that the refused "snapshot now" wrote none.
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(home.path())) {
        pictures += entry.path().extension() == ".bmp";
    }
    EXPECT_EQ(pictures, 1);

    // The monitor is still running in this directory, so the next picture has nowhere to go.
    std::filesystem::remove_all(home.path());
    EXPECT_THAT(monitor.ask("snapshot"), EndsWith("save-snapshot failed\n"));
}

}  // namespace
