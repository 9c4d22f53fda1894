/*
 * Operates the menu's disk page by the texts on the screen, and checks the result in the drives'
 * state and in the image files. Each test starts the emulator after the fixture has put a file of
 * three images into its home directory, then opens the menu with visit() and clicks through a list
 * of labels in order. The tests cover which image goes into which drive, editing and appending
 * images, and failures, after which the files must be as they were.
 */
#include <filesystem>

#include "filename.h"
#include "machine/drive.h"
#include "machine/main_board.h"
#include "media.h"
#include "menu_fixture.h"
#include "support/disk_image.h"

namespace {

constexpr int NONE = -1;

// The file is written before any test body runs, so a test may change `disks` and write it again
// before it starts the emulator.
class DiskPage : public menu_fixture {
protected:
    DiskPage() { write_disks(emulator.home / "game.d88", disks); }

    std::vector<test_disk> disks{standard_disk("FIRST", 2), standard_disk("SECOND", 2),
                                 standard_disk("THIRD", 2)};
};

// Gives the selected image of both drives, counted from 0, with NONE for a drive that is empty.
std::pair<int, int> images_in() {
    const auto image = [](int drive) { return drives[drive].empty ? NONE : drives[drive].selected_image; };
    return {image(0), image(1)};
}

TEST_F(DiskPage, TheBootDeviceAndTheFileNamesFollowTheDisks) {
    emulator.start();
    visit(DISK_PAGE, [&] {
        click({"BOTH  OPEN", "game.d88", "  OK  "});
        EXPECT_EQ(images_in(), std::pair(0, 1));
        EXPECT_EQ(boot_from_rom, 0);
        EXPECT_TRUE(shows("  3  THIRD             RW"));
        click({"Show Filename"});
        EXPECT_TRUE(shows("[2:] " + emulator.home / "game.d88"));
        EXPECT_TRUE(shows("Same file"));
        toolkit_key(KEY88_ESC);
        // The pages are reached by key codes too, so a test can change pages within one visit.
        toolkit_key(MISC_PAGE);
        EXPECT_TRUE(shows("game.sta"));

        toolkit_key(DISK_PAGE);
        // Once for each drive. The boot device changes back to the ROM when no disk is left.
        click({"CLOSE", "CLOSE"});
        EXPECT_EQ(boot_from_rom, 1);
        toolkit_key(RESET_PAGE);
        EXPECT_TRUE(shows("Boot from ROM"));
    });
}

// Drive 2 gets the image after the one in drive 1: the third beside "SECOND", none beside "THIRD"
// as the file ends there, and the first when drive 1 is empty. Sharing by the button and opening
// the same file again have to agree.
TEST_F(DiskPage, ASharedFileGivesTheImageBesideTheOtherDrives) {
    const struct {
        const char* in_first;
        std::pair<int, int> images;
    } cases[] = {{"SECOND", {1, 2}}, {"THIRD", {2, NONE}}, {"< EMPTY >", {NONE, 0}}};
    emulator.start({"game.d88"});
    visit(DISK_PAGE, [&] {
        for (const auto& [in_first, images] : cases) {
            click({"[2:]          CLOSE", in_first, "[1:] => [2:]"});
            EXPECT_EQ(images_in(), images) << "shared beside " << in_first;
            click({"[2:]          CLOSE", "[2:]           OPEN", "  OK  "});
            EXPECT_EQ(images_in(), images) << "opened beside " << in_first;
        }
        // Drive 2 still holds the first image from the last case. Sharing the other way leaves
        // drive 1 empty.
        click({"[1:]          CLOSE", "[1:] <= [2:]"});
        EXPECT_EQ(images_in(), std::pair(NONE, 0));
    });
}

TEST_F(DiskPage, EveryListedFileOpens) {
    emulator.start();
    // The last name isn't valid UTF-8. It can still be picked from the list, and the path has to
    // keep its bytes.
    for (const std::string name : {"ゲーム.d88", "caf\xC3\xA9.d88", "\xFF\xFE.d88"}) {
        write_disks(emulator.home / name, disks);
        visit(DISK_PAGE, [&] {
            click({"[1:]           OPEN", name, "  OK  "});
            EXPECT_EQ(file_disk[0], emulator.home / name);
            click({"CLOSE"});
        });
    }
}

// Works on images 2, 4 and 5 of one file. The neighbours have to come out unchanged, so the
// expected disks are edited in the same way and compared at the end.
TEST_F(DiskPage, EditsReachOnlyTheSelectedImage) {
    // Four characters of two bytes each in Shift JIS.
    disks[1].name = "\x83\x66\x83\x42\x83\x58\x83\x4E";
    disks.push_back(blank_disk());
    write_disks(emulator.home / "game.d88", disks);
    emulator.start({"game.d88", "2"});
    visit(DISK_PAGE, [&] {
        click({"CHANGE ATTRIBUTE", "RENAME"});
        click_near("  OK  ", -3);
        toolkit_key(KEY88_BS);
        // The backspace took one whole character and left 6 bytes. The name holds 16, so ten of
        // the thirteen digits and letters fit and "ABC" is dropped.
        toolkit_type("0123456789ABC");
        toolkit_key(KEY88_RETURN);
        click({"CHANGE ATTRIBUTE", "PROTECT", " SET PROTECT"});
        EXPECT_TRUE(shows("  2  ディス0123456789  RO"));

        click({"  4  ", "CHANGE ATTRIBUTE", "(UN)FORMAT", " FORMAT "});
        EXPECT_EQ(read_disks("game.d88")[3].tracks.at(79).size(), 16);
        click(
            {"CHANGE ATTRIBUTE", "(UN)FORMAT", " UNFORMAT ", "CHANGE ATTRIBUTE", "APPEND BLANK", " APPEND "});
        EXPECT_TRUE(shows("  5  "));
    });
    disks[1].name =
        "\x83\x66\x83\x42\x83\x58"
        "0123456789";
    disks[1].protect = D88_PROTECT;
    const auto written = read_disks("game.d88");
    ASSERT_EQ(written.size(), 5);
    // Compares only the first three images. The fourth was formatted and unformatted again, so it
    // is enough that its last track is empty.
    EXPECT_TRUE(std::equal(disks.begin(), disks.begin() + 3, written.begin()));
    EXPECT_TRUE(written[3].tracks.at(79).empty());
}

TEST_F(DiskPage, CreatesABlankFileOrAppendsAfterAsking) {
    emulator.start({"game.d88"});
    visit(DISK_PAGE, [] {
        // The first round creates new.d88 without a question, the other two find an existing file
        // and have to confirm. As game.d88 is in the drive, its list shows the fourth image at
        // once.
        for (const char* name : {"new.d88", "new.d88", "game.d88"}) {
            const bool exists = std::filesystem::exists(name);
            click({"Create Blank"});
            enter_file(name);
            if (exists) click({" APPEND "});
        }
        EXPECT_TRUE(shows("  4  "));
        click({"Create Blank"});
        enter_file("new.d88");
        // Leaving at the question must append nothing, so new.d88 keeps its two images.
        toolkit_key(KEY88_ESC);
    });
    EXPECT_TRUE(read_file("new.d88") == disk_bytes({blank_disk(), blank_disk()}));
    EXPECT_EQ(read_disks("game.d88").size(), 4);
}

// Dismisses the message as well, so that the clicks that follow reach the page again.
void expect_error(const char* text) {
    EXPECT_TRUE(shows(text));
    toolkit_key(KEY88_RETURN);
}

TEST_F(DiskPage, FailuresAreReportedAndLeaveTheFilesAlone) {
    byte_vector broken = disk_bytes(disks);
    // Cuts into the end of the file, so its last image is incomplete while the ones before it can
    // still be opened.
    broken.resize(broken.size() - 100);
    write_file(emulator.home / "broken.d88", broken);
    write_file(emulator.home / "text.d88", "no disk");
    emulator.start();
    visit(DISK_PAGE, [] {
        click({"Create Blank", "  OK  "});
        expect_error("Error / can't open the file.");
        for (const char* name : {"broken.d88", "text.d88"}) {
            click({"Create Blank", name, "  OK  ", " APPEND "});
            expect_error("Error / maybe broken.");
        }
        click({"[2:]           OPEN", "text.d88", "  OK  "});
        expect_error("File in DRIVE 2: / can't open the file, or bad format.");

        // The broken file can be opened for reading, but an edit is refused and the file keeps its
        // bytes.
        click({"[2:]           OPEN", "broken.d88", "  OK  ", "CHANGE ATTRIBUTE", "PROTECT", " SET PROTECT"});
        expect_error("File in DRIVE 2: / maybe broken.");
        EXPECT_TRUE(shows(" 2+BROKEN"));

        // The drive has the file open as read only here, which has to block both an edit in the
        // drive and an append through "Create Blank".
        click({"[1:]           OPEN", "game.d88", "Read only", "  OK  ", "CHANGE ATTRIBUTE", "(UN)FORMAT",
               " UNFORMAT "});
        expect_error("File in DRIVE 1: / can't write the file.");
        click({"Create Blank", "  OK  ", " APPEND "});
        expect_error("Error / can't write the file.");

        click({"[1:]          CLOSE", "[1:]           OPEN", "game.d88", "  OK  "});
        // Leaves room for 1000 more bytes, too few for a blank image, so the append fails partway.
        // The limit holds until the end of this block. Afterwards the file must read back as its
        // three images.
        const file_size_limit full_disk(std::filesystem::file_size("game.d88") + 1000);
        click({"CHANGE ATTRIBUTE", "APPEND BLANK", " APPEND "});
        expect_error("File in DRIVE 1: / WRITE Error.");
    });
    EXPECT_TRUE(read_disks("game.d88") == disks);
    EXPECT_TRUE(read_file("broken.d88") == broken);
}

}  // namespace
