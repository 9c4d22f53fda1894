// Every option but those of the sound, as rows of data.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>

enum option_kind {
    OPTION_SWITCH,  ///< stores `val1`
    OPTION_INT,     ///< stores its argument, from `val1` to `val2`
    OPTION_DOUBLE,
    OPTION_STRING,
    OPTION_ACTION,   ///< only runs its handler
    OPTION_INVALID,  ///< belongs to other builds, and is refused
};

/// Runs after the value is stored. False when it refuses the argument.
using option_handler = bool (*)(const std::string& argument);

struct option_row {
    int group;  ///< the options of a group exclude each other
    std::string_view name;
    option_kind kind;
    bool takes_argument;
    std::variant<std::monostate, int*, double*, std::string*> target;
    float val1;
    float val2;
    option_handler handler;
};

constexpr int OPTION_GROUP_COUNT = 256;

std::span<const option_row> option_table();
