/*
 * Checks how paths are split, joined and recognised as roots, and how host names are turned into
 * Shift-JIS for display. The path functions take the syntax as an argument, so drive paths and
 * POSIX paths are tested side by side in one run.
 */
#include "platform/path.h"

#include <gtest/gtest.h>

#include "platform/coding.h"
#include "support/console.h"

namespace {

constexpr size_t LIMIT = 240;

// In Shift-JIS the second byte of 表 is a backslash. In UTF-8 the last byte of あ is a Shift-JIS lead byte.
const std::string SJIS_TABLE = "\x95\x5C";

TEST(Path, SplitsAfterTheLastRealSeparator) {
    // directory + name must come back as the same two parts. In the fifth case 0x95 0x95 is one
    // character and the backslash after it is real; looking at just the byte before it would take
    // 0x95 0x5C for a character.
    const struct {
        path_syntax syntax;
        std::string directory, name;
    } cases[] = {
        {DRIVE_PATHS, "DISK\\", "GAME.D88"},
        {DRIVE_PATHS, "", "GAME.D88"},
        {DRIVE_PATHS, "DISK\\", SJIS_TABLE + ".D88"},
        {DRIVE_PATHS, SJIS_TABLE + "\\", "A"},
        {DRIVE_PATHS, "\x95\x95\\", "A"},
        {POSIX_PATHS, "/home/あ/", "game.d88"},
        {POSIX_PATHS, "", "back\\slash"},
        {POSIX_PATHS, "/", ""},
    };
    for (const auto& [syntax, directory, name] : cases) {
        const auto parts = path_split(directory + name, LIMIT, syntax);
        ASSERT_TRUE(parts) << directory << name;
        EXPECT_EQ(parts->directory, directory);
        EXPECT_EQ(parts->name, name);
    }
}

TEST(Path, SplitRefusesAnEmptyOrOverlongPath) {
    // LIMIT characters are already one too many.
    for (const std::string& path : {std::string(), std::string(LIMIT, 'a')}) {
        EXPECT_EQ(stderr_of([&] { EXPECT_FALSE(path_split(path, LIMIT)); }), "internal overflow 706\n");
    }
}

TEST(Path, JoinsWithOneSeparatorUnlessTheNameIsAbsolute) {
    const struct {
        path_syntax syntax;
        std::string directory, name, joined;
    } cases[] = {
        {DRIVE_PATHS, "C:\\", "A.D88", "C:\\A.D88"},
        {DRIVE_PATHS, "ROM", "N88.ROM", "ROM\\N88.ROM"},
        {DRIVE_PATHS, "ROM", "D:\\X", "D:\\X"},
        {DRIVE_PATHS, "ROM", "\\X", "\\X"},
        {DRIVE_PATHS, SJIS_TABLE, "X", SJIS_TABLE + "\\X"},
        {POSIX_PATHS, "あ/", "x", "あ/x"},
        {POSIX_PATHS, "rom", "a:b", "rom/a:b"},
        {POSIX_PATHS, "rom", "/x", "/x"},
        {POSIX_PATHS, "", "x", "x"},
    };
    for (const auto& [syntax, directory, name, joined] : cases) {
        EXPECT_EQ(path_join(directory, name, LIMIT, syntax), joined);
    }
}

TEST(Path, JoinFailsInsteadOfCuttingTheName) {
    // dir/name has 8 characters and needs a limit of 9. An absolute name is measured too, although
    // the directory is dropped.
    EXPECT_EQ(path_join("dir", "name", 9), "dir/name");
    EXPECT_FALSE(path_join("dir", "name", 8));
    EXPECT_FALSE(path_join("dir", "/name", 5));
}

TEST(Path, KnowsTheRootsFromWhichDrivesAreListed) {
    for (const char* root : {"C:", "C:\\", R"(\\server\share)", R"(\\server\share\)"}) {
        EXPECT_TRUE(path_is_drive_root(root, DRIVE_PATHS)) << root;
        EXPECT_FALSE(path_is_drive_root(root, POSIX_PATHS)) << root;
    }
    for (const char* other : {"C:\\DISK", R"(\\server\share\dir)", R"(\\server)", "\\", "\\\\"}) {
        EXPECT_FALSE(path_is_drive_root(other, DRIVE_PATHS)) << other;
    }
}

TEST(Coding, ShowsWhatShiftJisHasAndKeepsEveryHostByte) {
    const std::string name = "aあｱ漢熙髙é\xFF\xE3\x81";
    std::string shown;
    std::string joined;
    for (const auto& character : coding_split(name)) {
        shown += character.sjis;
        joined += character.host;
    }
    // The five question marks stand for 髙, é and the three bytes that form no valid UTF-8, one
    // mark for each byte.
    EXPECT_EQ(shown, "a\x82\xA0\xB1\x8A\xBF\xEA\xA4?????");
    EXPECT_EQ(joined, name);
}

}  // namespace
