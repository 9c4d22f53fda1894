/*
 * Turns command line words into settings and a list of disk images. Words that start with a hyphen
 * are looked up in the option table, then offered to the sound options, and the result tells the
 * parser how many words to skip. Other words are disk file names, each followed by up to two image
 * numbers. A priority kept per option group decides whether an option takes effect. Most errors
 * are reported on stderr and parsing goes on; only a fatal result stops it.
 */
#include "option.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "file.h"
#include "machine/d88.h"
#include "option_table.h"
#include "sound/sound_option.h"
#include "text.h"

namespace {

std::array<int, OPTION_GROUP_COUNT> option_priority{};

template <class Number, class Parsed>
bool store_number(const option_row& row, std::optional<Parsed> value) {
    // Both bounds are inclusive, and the test comes before the narrowing cast. With a range of 0
    // to 10, 4294967297 is rejected instead of wrapping to 1. A rejected value leaves the target
    // untouched.
    const bool valid = value && double{row.val1} <= static_cast<double>(*value) &&
                       static_cast<double>(*value) <= double{row.val2};
    if (valid) *std::get<Number*>(row.target) = static_cast<Number>(*value);
    return valid;
}

bool store(const option_row& row, const std::string& argument) {
    switch (row.kind) {
        case OPTION_SWITCH: *std::get<int*>(row.target) = static_cast<int>(row.val1); return true;
        case OPTION_INT: return store_number<int>(row, text_parse_int(argument));
        case OPTION_DOUBLE: return store_number<double>(row, text_parse_real(argument));
        case OPTION_STRING: *std::get<std::string*>(row.target) = argument; return true;
        // Kinds with nothing to store count as success, so that carry_out still runs their
        // handler.
        default: return true;
    }
}

void carry_out(const option_row& row, const std::string& name, const std::string& argument) {
    if (!store(row, argument)) {
        std::fprintf(stderr, "error: invalid value %s %s\n", name.c_str(), argument.c_str());
    } else if (row.handler && !row.handler(argument)) {
        std::fprintf(stderr, "error: invalid option %s %s\n", name.c_str(), argument.c_str());
    }
}

int apply_row(const option_row& row, const std::string& name, const char* next_word, int priority) {
    const char* argument = row.takes_argument ? next_word : nullptr;
    if (row.kind == OPTION_INVALID && argument) {
        std::fprintf(stderr, "error: invalid option %s %s\n", name.c_str(), argument);
    } else if (row.kind == OPTION_INVALID) {
        std::fprintf(stderr, "error: invalid option %s\n", name.c_str());
    } else if (row.takes_argument && !argument) {
        // An equal priority passes, so a later option overrides an earlier one from the same
        // source.
        std::fprintf(stderr, "error: %s requires an argument\n", name.c_str());
    } else if (priority >= option_priority[row.group]) {
        carry_out(row, name, argument ? argument : "");
    }
    option_priority[row.group] = priority;
    // Counts the argument even when the option was rejected or outranked; otherwise the parser
    // would read it as a disk name.
    return argument ? 2 : 1;
}

using word_list = std::span<const std::string>;

/// Takes the next word when it is a number.
std::optional<int> take_image_number(word_list& words) {
    const auto number = words.empty() ? std::nullopt : text_parse_int(words.front());
    if (!number) return std::nullopt;
    // An out-of-range number is consumed as well, so it is not mistaken for a file name. It is
    // reported and image 1 is used.
    words = words.subspan(1);
    if (*number >= 1 && *number <= D88_MAX_IMAGES) return static_cast<int>(*number);

    using limits = std::numeric_limits<int>;
    std::fprintf(stderr, "error: invalid image value %d\n",
                 static_cast<int>(std::clamp<int64_t>(*number, limits::min(), limits::max())));
    return 1;
}

/// Takes a file name and its image numbers, and moves `drive` past the drives that they fill.
void take_disk(word_list& words, size_t& drive) {
    const std::string& name = words.front();
    words = words.subspan(1);
    if (drive == cmdline_disks.size()) {
        std::fprintf(stderr, "warning: too many image file\n");
        return;
    }
    if (name.size() >= FILE_NAME_LIMIT) {
        std::fprintf(stderr, "error: image file name \"%s\" is too long\n", name.c_str());
        return;
    }
    cmdline_disks[drive++] = {name, take_image_number(words).value_or(0)};

    // A second number puts another image of the same file in the next drive: a name followed by 1
    // and 3 fills drive 0 with image 1 and drive 1 with image 3.
    const auto second_image = take_image_number(words);
    if (second_image && drive == cmdline_disks.size()) {
        std::fprintf(stderr, "error: too many image number\n");
    } else if (second_image) {
        cmdline_disks[drive++] = {name, *second_image, true};
    }
}

bool take_option(word_list& words, int priority) {
    const int used = option_apply(words[0], words.size() > 1 ? words[1].c_str() : nullptr, priority);
    if (used == OPTION_UNKNOWN) std::fprintf(stderr, "error: unknown option %s\n", words[0].c_str());
    // Skips at least one word, so an unknown option cannot hold the loop in place.
    words = words.subspan(std::max(used, 1));
    return used != OPTION_FATAL;
}

}  // namespace

int option_apply(const std::string& name, const char* argument, int priority) {
    if (!name.starts_with('-')) return OPTION_FATAL;
    const auto table = option_table();
    const auto row = std::ranges::find(table, std::string_view(name).substr(1), &option_row::name);
    if (row == table.end()) return sound_option_parse(name, argument, priority);
    return apply_row(*row, name, argument, priority);
}

bool option_parse_command_line(const std::vector<std::string>& arguments, int priority) {
    if (arguments.empty()) return true;
    program_name = arguments.front();

    size_t drive = 0;
    for (word_list words = word_list(arguments).subspan(1); !words.empty();) {
        if (!words.front().starts_with('-')) {
            take_disk(words, drive);
        } else if (!take_option(words, priority)) {
            // Options and disks handled before the fatal word stay applied.
            return false;
        }
    }
    return true;
}
