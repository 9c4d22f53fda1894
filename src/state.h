// The blocks of a state file. A device lists its variables once, in a table that serves for saving and for
// loading:
//
//     const state_table_entry STATE_TABLE[] = {
//         {STATE_TYPE_INT, &crtc_rows, {20, 25}},
//         {STATE_TYPE_BYTE, &crtc.status},
//     };
//     bool statesave_crtc() { return statesave_table("CRTC", STATE_TABLE) == STATE_OK; }
//
// A state file is outside input, so every row that serves as an index, divisor, count or mode has a range.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "bytes.h"
#include "range.h"

/// How a value is stored. Numbers are little-endian.
enum state_type {
    STATE_TYPE_INT,     ///< 4 bytes
    STATE_TYPE_LONG,    ///< 4 bytes
    STATE_TYPE_SHORT,   ///< 2 bytes
    STATE_TYPE_CHAR,    ///< 1 byte
    STATE_TYPE_BYTE,    ///< 1 byte, without a sign
    STATE_TYPE_WORD,    ///< 2 bytes, without a sign
    STATE_TYPE_PAIR,    ///< a Z80 register pair, as a word
    STATE_TYPE_DOUBLE,  ///< millionths, in 4 bytes
    STATE_TYPE_256,     ///< 256 raw bytes
    STATE_TYPE_STR,     ///< 1024 bytes, padded with NUL
};

enum state_result { STATE_OK = 0, STATE_ERROR = -1, STATE_MISSING = -2, STATE_WRONG_SIZE = -3 };

/// A variable of any integer, enumeration or floating type. A double holds all that a file can store.
struct state_number {
    void* variable;
    double (*get)(const void* variable);
    void (*set)(void* variable, double value);
    value_range capacity;  ///< what its type can hold
};

template <class Number>
constexpr state_number state_number_at(Number* variable) {
    using plain = typename std::conditional_t<std::is_enum_v<Number>, std::underlying_type<Number>,
                                              std::type_identity<Number>>::type;
    using limits = std::numeric_limits<std::conditional_t<std::is_same_v<plain, bool>, int, plain>>;
    return {variable,
            [](const void* at) { return static_cast<double>(*static_cast<const Number*>(at)); },
            [](void* at, double value) { *static_cast<Number*>(at) = Number(static_cast<plain>(value)); },
            {static_cast<double>(limits::lowest()), static_cast<double>(limits::max())}};
}

struct state_table_entry {
    template <class Number>
    constexpr state_table_entry(state_type stored_as, Number* variable, value_range allowed = {})
        : type(stored_as), target(state_number_at(variable)), range(allowed) {}
    constexpr state_table_entry(state_type stored_as, std::array<uint8_t, 256>* bytes)
        : type(stored_as), target(byte_span(*bytes)) {}
    constexpr state_table_entry(state_type stored_as, std::string* text) : type(stored_as), target(text) {}

    state_type type;
    std::variant<state_number, byte_span, std::string*> target;
    value_range range;
};

using state_table = std::span<const state_table_entry>;

/// Fails on a number or a text that its stored form cannot hold.
[[nodiscard]] state_result statesave_table(std::string_view tag, state_table table);
[[nodiscard]] state_result statesave_block(std::string_view tag, byte_view data);

/// Loads all of the rows or none. `consistent` sees the loaded variables, and checks those that depend on
/// each other; when it refuses them, they get their old values back. A block that the file does not have is
/// STATE_MISSING.
[[nodiscard]] state_result stateload_table(std::string_view tag, state_table table,
                                           const std::function<bool()>& consistent = {});
[[nodiscard]] state_result stateload_block(std::string_view tag, byte_span data);

/// Tells the user that a block is missing which the files of these `versions` did not have yet.
void stateload_report_old(const char* versions);

/// Writes a header and the blocks that `save_blocks` saves. On failure the old file is untouched.
[[nodiscard]] bool statesave_to(const std::string& path, const std::function<bool()>& save_blocks);

/// Checks the header, and lets `load_blocks` load from the file. `any_version` forgives a foreign version.
[[nodiscard]] bool stateload_from(const std::string& path, const std::function<bool()>& load_blocks,
                                  bool any_version = false);
