/*
 * Checks where the emulator looks for its directories, how it lists one, and how it finds disk
 * images and names state files and snapshots. Each test works in its own temporary directory,
 * which is also made the current one, so relative names resolve there. Tests create files and set
 * variables first, and then call dir_init if they need the standard directories.
 */
#include "dir.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "filename.h"
#include "media.h"
#include "support/files.h"
#include "support/process.h"

namespace fs = std::filesystem;
using testing::ElementsAre;

namespace {

// Environment and current directory belong to the whole process, so both are set anew before each
// test.
class Dir : public testing::Test {
protected:
    Dir() {
        forget_velmora_variables();
        fs::current_path(cwd.path());
    }

    // A directory that cannot be opened makes value() throw, which fails the test.
    static std::vector<std::string> listing(const std::string& path) {
        std::vector<std::string> lines;
        const dir_list entries = dir_open(path).value();
        for (const auto& entry : entries) lines.push_back(entry.display);
        return lines;
    }

    const temp_dir cwd;
};

TEST_F(Dir, TheVariableWinsThenHomeThenTheCurrentDirectory) {
    fs::create_directories("home/ROM");
    fs::create_directories("home/DISK");
    setenv("VELMORA_HOME", "home", 1);
    // Leads out of home to a directory that does not exist: the variable still wins, and the path
    // comes back absolute and without the dots.
    setenv("VELMORA_DISK_DIR", "home/../nowhere", 1);
    ASSERT_TRUE(dir_init());
    EXPECT_EQ(dir_get_gcfg(), cwd / "home");
    EXPECT_EQ(dir_get_rom(), cwd / "home/ROM");
    EXPECT_EQ(dir_get_disk(), cwd / "nowhere");
    // Home has no directory for tapes and no variable names one, which leaves the current
    // directory.
    EXPECT_EQ(dir_get_tape(), cwd.path());
}

TEST_F(Dir, ListsTheWayUpThenDirectoriesThenFiles) {
    for (const char* name : {"b.d88", "A.d88", "a.d88", "zoo/x", "-first/x"}) write_file(name, "");
    fs::create_symlink("gone", "dangling");
    fs::create_symlink("zoo", "link");
    // A link to a directory counts as a directory, and one that leads nowhere as a file.
    EXPECT_THAT(listing(""),
                ElementsAre("[..]", "[-first]", "[link]", "[zoo]", "A.d88", "a.d88", "b.d88", "dangling"));
    EXPECT_FALSE(dir_open(std::string(237, 'a')));
}

TEST_F(Dir, AnUnreadableDirectoryStillLeadsUp) {
    write_file("closed/secret", "");
    fs::permissions("closed", fs::perms::none);
    constexpr uid_t NOBODY = 65534;
    // Root may read the directory whatever its permissions, so the rights are dropped for the
    // listing. They are taken back only if this worked.
    const bool was_root = geteuid() == 0 && seteuid(NOBODY) == 0;
    EXPECT_THAT(listing("closed"), ElementsAre("[..]"));
    if (was_root) std::ignore = seteuid(0);
    // Without this the temporary directory could not be emptied afterwards.
    fs::permissions("closed", fs::perms::owner_all);
}

TEST_F(Dir, ABareDiskNameIsLookedForInTheDiskDirectoryFirst) {
    for (const char* name : {"DISK/both.d88", "both.d88", "here.d88", "DISK/sub/deep.d88"}) {
        write_file(name, "");
    }
    ASSERT_TRUE(dir_init());
    EXPECT_EQ(filename_find_disk_image("both.d88"), cwd / "DISK/both.d88");
    EXPECT_EQ(filename_find_disk_image("here.d88"), cwd / "here.d88");
    EXPECT_EQ(filename_find_disk_image(cwd / "both.d88"), cwd / "both.d88");
    // A name with a directory in it is not looked for in the disk directory, although the file
    // exists there.
    EXPECT_FALSE(filename_find_disk_image("sub/deep.d88"));
    EXPECT_FALSE(filename_find_disk_image("DISK"));
}

TEST_F(Dir, StateAndSnapshotNamesFollowTheFirstDisk) {
    dir_set_state("/state");
    dir_set_snap("/snap/");
    // The first drive with a name decides. Only .d88 is cut off, in either case, so sample.d8
    // keeps its ending. A separator is added to "/state" but not doubled after "/snap/".
    const struct {
        std::string drive1, drive2, state, snap;
    } cases[] = {
        {"/any/sample.d88", "other.d88", "/state/sample.sta", "/snap/sample"},
        {"", "sample.D88", "/state/sample.sta", "/snap/sample"},
        {"sample.d8", "", "/state/sample.d8.sta", "/snap/sample.d8"},
        {"dir/.d88", "", "/state/.sta", "/snap/"},
        {"", "", "/state/velmora.sta", "/snap/save"},
        {std::string(238, 'x'), "", "velmora.sta", "save"},
    };
    for (const auto& [drive1, drive2, state, snap] : cases) {
        file_disk = {drive1, drive2};
        // Only the overlong name fails, and it falls back to a name without a directory.
        EXPECT_EQ(filename_set_state(false), state.starts_with('/'));
        filename_set_snapshot(false);
        EXPECT_EQ(file_state, state);
        EXPECT_EQ(file_snap, snap);
    }
}

}  // namespace
