/*
 * Checks the table of open files: which opens share a handle, which are refused, how failed writes
 * are reported and how a file is replaced as a whole. Tests work on one small disk image in a
 * temporary directory and hold handles in local variables, since a medium counts as in use while
 * its handle lives. The replacement tests also look at what is left on the disk after a failure.
 */
#include "file.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "support/files.h"

namespace fs = std::filesystem;

namespace {

class File : public testing::Test {
protected:
    // Shows leftovers, such as a temporary file that a failed replacement did not remove.
    std::vector<std::string> names_in_dir() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename());
        return names;
    }

    const temp_dir dir;
    // Uses dir, so it has to be declared after it.
    const std::string disk = write_file(dir / "a.d88", "precious");
};

TEST_F(File, ADiskIsSharedUnderEverySpellingButNotUnderAnotherCase) {
    fs::create_symlink(disk, dir / "soft");
    fs::create_hard_link(disk, dir / "hard");
    const file_handle first = file_open(FILE_KIND_DISK, disk, "r+b");
    ASSERT_TRUE(first);
    for (const char* spelling : {"a.d88", "./a.d88", "soft", "hard"}) {
        // Symbolic and hard links lead to the same file, so comparing names would not be enough.
        EXPECT_EQ(file_open(FILE_KIND_DISK, dir / spelling, "r+b"), first) << spelling;
    }

    // Needs a file system that tells upper from lower case.
    const file_handle other = file_open(FILE_KIND_DISK, write_file(dir / "A.d88", "other"), "r+b");
    EXPECT_TRUE(other && other != first);
}

TEST_F(File, AnOpenDiskIsKnownByItsFileAndNotByTheNameItHad) {
    const file_handle first = file_open(FILE_KIND_DISK, disk, "r+b");
    fs::rename(disk, dir / "backup.d88");
    EXPECT_EQ(file_open(FILE_KIND_DISK, dir / "backup.d88", "r+b"), first);

    // The old name now belongs to a new file, which must not get the handle of the renamed one.
    const file_handle successor = file_open(FILE_KIND_DISK, write_file(disk, "another"), "r+b");
    EXPECT_TRUE(successor && successor != first);
}

TEST_F(File, AMediumInUseIsNeitherOpenedOtherwiseNorOverwritten) {
    file_handle held = file_open(FILE_KIND_DISK, disk, "r+b");
    // Another mode is refused as well as another kind, and so is writing to the file in any other
    // role. Only a view may look at it meanwhile.
    EXPECT_FALSE(file_open(FILE_KIND_DISK, disk, "rb"));
    EXPECT_FALSE(file_open(FILE_KIND_TAPE_LOAD, disk, "r+b"));
    EXPECT_FALSE(file_open(FILE_KIND_KEY_RECORD, disk, "wb"));
    EXPECT_FALSE(file_replace(FILE_KIND_STATE_SAVE, disk, bytes_of("state")));
    EXPECT_TRUE(file_open(FILE_KIND_VIEW, disk, "rb"));
    EXPECT_EQ(read_text(disk), "precious");

    EXPECT_TRUE(file_close(held));
    // Closing frees the medium for a different use.
    EXPECT_TRUE(file_open(FILE_KIND_TAPE_LOAD, disk, "rb"));
}

TEST_F(File, TheTableHoldsEight) {
    std::array<file_handle, 8> files;
    // Unlike disks, data files are not shared: the same path takes a new place each time.
    for (auto& file : files) ASSERT_TRUE(file = file_open(FILE_KIND_DATA, disk, "rb"));
    EXPECT_FALSE(file_open(FILE_KIND_DATA, disk, "rb"));
    // Dropping the handle is enough to free its place.
    files[3].reset();
    EXPECT_TRUE(file_open(FILE_KIND_DATA, disk, "rb"));
}

TEST_F(File, FlushAndClosePassOnAFailedWrite) {
    // The device accepts the open but fails each write for lack of space. The byte waits in the
    // buffer, so file_putc succeeds and the error first shows at the flush or the close.
    file_handle full = file_open(FILE_KIND_PRINTER, "/dev/full", "ab");
    ASSERT_TRUE(file_putc(full, 'x'));
    EXPECT_FALSE(file_flush(full));
    ASSERT_TRUE(file_putc(full, 'x'));
    EXPECT_FALSE(file_close(full));
}

TEST_F(File, ReplacingKeepsLinksAndPermissions) {
    const auto permissions = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(disk, permissions);
    fs::create_symlink("a.d88", dir / "link");

    // Renaming a new file over the link would destroy the link, so the replacement has to reach
    // its target and take over the permissions there.
    ASSERT_TRUE(file_replace(FILE_KIND_STATE_SAVE, dir / "link", bytes_of("new")));
    EXPECT_EQ(read_text(disk), "new");
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
    EXPECT_EQ(fs::status(disk).permissions(), permissions);
}

TEST_F(File, AFailedReplacementLeavesTheOldFileAndNothingElse) {
    // The small one only fails at the close.
    for (const size_t size : {100, 100'000}) {
        // Both sizes exceed the limit, which is lifted at the end of each round. The large one
        // also overflows the buffer and fails while writing.
        const file_size_limit limit(50);
        EXPECT_FALSE(file_replace(FILE_KIND_STATE_SAVE, disk, byte_vector(size)));
    }
    // Neither a directory as the target nor a missing parent directory may leave anything behind.
    EXPECT_FALSE(file_replace(FILE_KIND_STATE_SAVE, dir.path(), bytes_of("x")));
    EXPECT_FALSE(file_replace(FILE_KIND_STATE_SAVE, dir / "missing/file", bytes_of("x")));
    EXPECT_EQ(read_text(disk), "precious");
    EXPECT_THAT(names_in_dir(), testing::ElementsAre("a.d88"));
}

}  // namespace
