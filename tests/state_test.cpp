/*
 * Checks the saved-state format from both sides: variables are saved and read back, and hand-made
 * files are offered to the loader. A file is a 32-byte header followed by blocks, each a
 * four-character tag, a little-endian size and the data. A table pairs a storage type with the
 * address of a live variable, so one table serves both saving and loading. The fixture's save and
 * load share one file, which tests also read or overwrite directly.
 */
#include "state.h"

#include <gtest/gtest.h>

#include "support/console.h"
#include "support/files.h"

using namespace std::string_literals;

namespace {

// The s suffix keeps the zero bytes that end each field. The lengths are 8 + 6 + 2 + 16 = 32.
const std::string HEADER = "VELMORA\0"s + "0.6.0\0"s + "1\0"s + std::string(16, '\0');

std::string block(const std::string& tag, const std::string& data) {
    byte_vector size;
    // The size counts the data only, without the 8 bytes of tag and size.
    append_le(size, data.size(), 4);
    return tag + std::string(size.begin(), size.end()) + data;
}

class State : public testing::Test {
protected:
    bool save(state_table table) const {
        return statesave_to(path, [&] { return statesave_table("TEST", table) == STATE_OK; });
    }

    state_result load(state_table table, const std::function<bool()>& consistent = {}) const {
        // Stays an error if the header is refused and the callback never runs. The callback itself
        // returns true in any case, as the table's result leaves through the capture.
        state_result result = STATE_ERROR;
        std::ignore = stateload_from(path, [&] {
            result = stateload_table("TEST", table, consistent);
            return true;
        });
        return result;
    }

    const temp_dir dir;
    const std::string path = dir / "test.sta";
};

TEST_F(State, EveryTypeHasItsStoredFormAndComesBack) {
    struct values {
        int negative;
        uint32_t bits;
        int16_t small;
        int byte;
        uint16_t pair;
        bool flag;
        double clock;
        std::string name;
        bool operator==(const values&) const = default;
    };
    const values saved{-2, 0xFEDCBA98, -3, 200, 0x1234, true, 3.9936, "disk"};
    values live = saved;
    const state_table_entry table[] = {
        {STATE_TYPE_INT, &live.negative}, {STATE_TYPE_LONG, &live.bits}, {STATE_TYPE_SHORT, &live.small},
        {STATE_TYPE_BYTE, &live.byte},    {STATE_TYPE_PAIR, &live.pair}, {STATE_TYPE_CHAR, &live.flag},
        {STATE_TYPE_DOUBLE, &live.clock}, {STATE_TYPE_STR, &live.name},
    };
    ASSERT_TRUE(save(table));
    // In table order, low byte first: -2 takes four bytes, -3 two, 200 one. The clock is stored in
    // millionths, 3.9936 as 3993600 = 0x3CF000, hence 00 F0 3C 00. Text fills 1024 bytes, here 4 +
    // 1020.
    const std::string numbers = "\xFE\xFF\xFF\xFF\x98\xBA\xDC\xFE\xFD\xFF\xC8\x34\x12\x01\x00\xF0\x3C\x00"s;
    EXPECT_EQ(read_text(path), HEADER + block("TEST", numbers + "disk" + std::string(1020, '\0')));

    // Cleared, so that the comparison can only succeed through the load.
    live = {};
    ASSERT_EQ(load(table), STATE_OK);
    EXPECT_EQ(live, saved);
}

TEST_F(State, ARealIsCutToSixPlacesOnceAndThenStays) {
    double value = 0;
    const state_table_entry table[] = {{STATE_TYPE_DOUBLE, &value}};
    for (const auto& [given, kept] :
         {std::pair{55.4, 55.4}, {1.0000019, 1.000001}, {4.35, 4.35}, {8.2, 8.2}}) {
        value = given;
        // Numbers such as 4.35 have no exact binary form, so a careless cut could lose a millionth
        // at each save. The second round shows that a loaded value is stored unchanged. 1.0000019
        // proves cutting, as rounding would give 1.000002.
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(save(table) && load(table) == STATE_OK);
            EXPECT_EQ(value, kept);
        }
    }
}

TEST_F(State, AValueThatCannotBeStoredFailsTheSaveAndKeepsTheOldFile) {
    // In millionths 2147.0 still fits a signed 32-bit number, whose limit is 2147483647; 2148.0
    // does not.
    double clock = 2147.0;
    std::string name(1022, 'n');
    const state_table_entry table[] = {{STATE_TYPE_DOUBLE, &clock}, {STATE_TYPE_STR, &name}};
    ASSERT_TRUE(save(table));
    const byte_vector good = read_file(path);

    clock = 2148.0;
    EXPECT_FALSE(save(table));
    // Back in range, so that only the name, now 1023 characters, can fail the second save. 1022
    // was accepted above.
    clock = 4.0;
    name += 'n';
    EXPECT_FALSE(save(table));
    EXPECT_EQ(read_file(path), good);
}

TEST_F(State, ABadBlockChangesNoVariable) {
    uint8_t first = 1;
    int mode = 2;
    std::string name = "old";
    // Only `mode` has a range, 0 to 3, so the block with 4 in its place must fail.
    const state_table_entry table[] = {
        {STATE_TYPE_BYTE, &first}, {STATE_TYPE_BYTE, &mode, {0, 3}}, {STATE_TYPE_STR, &name}};
    const std::string text(1024, '\0');
    const std::string good = block("TEST", "\x09\x03" + text);

    const struct {
        const char* what;
        std::string blocks;
        state_result result;
    } cases[] = {
        {"too small", block("TEST", "\x09\x03"), STATE_WRONG_SIZE},
        {"too large", block("TEST", "\x09\x03x" + text), STATE_WRONG_SIZE},
        {"out of range", block("TEST", "\x09\x04" + text), STATE_ERROR},
        {"inconsistent", block("TEST", "\x07\x03" + text), STATE_ERROR},
        {"text without an end", block("TEST", "\x09\x03" + std::string(1024, 'x')), STATE_ERROR},
        {"cut short", good.substr(0, 100), STATE_ERROR},
        {"negative size before it", "LOOP\xF8\xFF\xFF\xFF" + good, STATE_ERROR},
        {"behind a zero tag", std::string(8, '\0') + good, STATE_MISSING},
        {"absent", block("ELSE", "data"), STATE_MISSING},
    };
    // A size of -8 would lead from the end of the LOOP header back to its start, so following it
    // would never end. A zero tag ends the search, which is why the good block behind it counts as
    // missing.
    for (const auto& [what, blocks, result] : cases) {
        write_file(path, HEADER + blocks);
        // The check reads `first` itself, so loaded values must already be in place when it is
        // called. A refusal then has to put the old ones back, or 7 would remain.
        EXPECT_EQ(load(table, [&] { return first != 7; }), result) << what;
        EXPECT_TRUE(first == 1 && mode == 2 && name == "old") << what;
    }

    // A block with another tag is stepped over by its size.
    write_file(path, HEADER + block("ELSE", "data") + good);
    EXPECT_EQ(load(table), STATE_OK);
    EXPECT_EQ(first, 9);
}

TEST_F(State, TheHeaderIsChecked) {
    // Force overrides a different version but not a different ID. The last case fills all 32 bytes
    // without an end to its version and is refused silently, even with force.
    const struct {
        std::string header;
        bool force, accepted;
        std::string message;
    } cases[] = {
        {"OTHER\0"s + "0.6.0\0"s, true, false, "stateload: ID mismatch ('VELMORA' != 'OTHER')\n"},
        {"VELMORA\0"s + "0.5.9\0"s, false, false, "stateload: version mismatch ('0.6.0' != '0.5.9')\n"},
        {"VELMORA\0"s + "0.5.9\0"s, true, true, "stateload: version mismatch ('0.6.0' != '0.5.9')\n"},
        {"VELMORA\0"s + "0.6.0\0"s + "0", false, true, ""},
        {"VELMORA\0"s + std::string(24, '6'), true, false, ""},
    };
    for (const auto& test : cases) {
        // Pads to 32 bytes; a longer header in the table would make the subtraction wrap around.
        write_file(path, test.header + std::string(32 - test.header.size(), '\0'));
        const auto check = [&] {
            EXPECT_EQ(stateload_from(
                          path, [] { return true; }, test.force),
                      test.accepted);
        };
        EXPECT_EQ(stdout_of(check), test.message);
    }
}

}  // namespace
