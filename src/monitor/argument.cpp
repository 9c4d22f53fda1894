/*
 * Splits a command line into words and hands them out one at a time. `monitor_tokenize` stores the
 * words, and `monitor_next_arg` classifies the next one into `monitor_arg_kind`,
 * `monitor_arg_value` and `monitor_arg_str`. The take functions check that current word, copy what
 * they return and move on; a word that does not fit throws `argument_error`. All of this is shared
 * state, so only one line can be in progress at a time.
 */
#include "monitor/argument.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "machine/drive.h"
#include "text.h"

namespace {

// The command counts as a word, which leaves room for seven arguments.
constexpr size_t MAX_WORDS = 8;

/// Typed wholly in upper or wholly in lower case.
struct monitor_keyword {
    const char* name;
    // `argument_kind` bits, one for each use the word can have.
    int kinds;
    // The same for all uses: R gives `KEYWORD_R` both as a bank and as a register.
    keyword_value value;
};

// Names must be in upper case, since `classify` compares a word with the name as it stands and
// with its lower-case form; "Main" matches neither. They must also be unique: the search does not
// stop at a match, so a later row would win.
constexpr monitor_keyword MONITOR_KEYWORD_TABLE[] = {
    {"MAIN", ARG_CPU | ARG_BANK, KEYWORD_MAIN},
    {"SUB", ARG_CPU | ARG_BANK, KEYWORD_SUB},
    {"ROM", ARG_BANK, KEYWORD_ROM},
    {"RAM", ARG_BANK, KEYWORD_RAM},
    {"N", ARG_BANK | ARG_RESET, KEYWORD_N},
    {"HIGH", ARG_BANK, KEYWORD_HIGH},
    {"EXT0", ARG_BANK, KEYWORD_EXT0},
    {"EXT1", ARG_BANK, KEYWORD_EXT1},
    {"EXT2", ARG_BANK, KEYWORD_EXT2},
    {"EXT3", ARG_BANK, KEYWORD_EXT3},
    {"B", ARG_BANK, KEYWORD_B},
    {"R", ARG_BANK | ARG_REG, KEYWORD_R},
    {"G", ARG_BANK, KEYWORD_G},
    {"PCG", ARG_BANK, KEYWORD_PCG},
    {"AF", ARG_REG, KEYWORD_AF},
    {"BC", ARG_REG, KEYWORD_BC},
    {"DE", ARG_REG, KEYWORD_DE},
    {"HL", ARG_REG, KEYWORD_HL},
    {"IX", ARG_REG, KEYWORD_IX},
    {"IY", ARG_REG, KEYWORD_IY},
    {"SP", ARG_REG, KEYWORD_SP},
    {"PC", ARG_REG | ARG_BREAK, KEYWORD_PC},
    {"AF'", ARG_REG, KEYWORD_ALT_AF},
    {"BC'", ARG_REG, KEYWORD_ALT_BC},
    {"DE'", ARG_REG, KEYWORD_ALT_DE},
    {"HL'", ARG_REG, KEYWORD_ALT_HL},
    {"I", ARG_REG, KEYWORD_I},
    {"IFF", ARG_REG, KEYWORD_IFF},
    {"IM", ARG_REG, KEYWORD_IM},
    {"HALT", ARG_REG, KEYWORD_HALT},
    {"READ", ARG_BREAK | ARG_FBREAK, KEYWORD_READ},
    {"WRITE", ARG_BREAK | ARG_FBREAK, KEYWORD_WRITE},
    {"IN", ARG_BREAK, KEYWORD_IN},
    {"OUT", ARG_BREAK, KEYWORD_OUT},
    {"DIAG", ARG_FBREAK, KEYWORD_DIAG},
    {"CLEAR", ARG_BREAK | ARG_FBREAK, KEYWORD_CLEAR},
    {"V2", ARG_RESET, KEYWORD_V2},
    {"V1H", ARG_RESET, KEYWORD_V1H},
    {"V1S", ARG_RESET, KEYWORD_V1S},
    {"CHANGE", ARG_TRACE, KEYWORD_CHANGE},
    {"CALL", ARG_STEP, KEYWORD_CALL},
    {"JP", ARG_STEP, KEYWORD_JP},
    {"REP", ARG_STEP, KEYWORD_REP},
    {"ALL", ARG_STEP | ARG_ALL, KEYWORD_ALL},
    {"FULL", ARG_RESIZE, KEYWORD_FULL},
    {"HALF", ARG_RESIZE, KEYWORD_HALF},
    {"DOUBLE", ARG_RESIZE, KEYWORD_DOUBLE},
    {"FULLSCREEN", ARG_RESIZE, KEYWORD_FULLSCREEN},
    {"WINDOW", ARG_RESIZE, KEYWORD_WINDOW},
    {"SHOW", ARG_DRIVE | ARG_FILE, KEYWORD_SHOW},
    {"EJECT", ARG_DRIVE, KEYWORD_EJECT},
    {"EMPTY", ARG_DRIVE, KEYWORD_EMPTY},
    {"SET", ARG_DRIVE, KEYWORD_SET},
    {"CREATE", ARG_FILE, KEYWORD_CREATE},
    {"RENAME", ARG_FILE, KEYWORD_RENAME},
    {"PROTECT", ARG_FILE, KEYWORD_PROTECT},
    {"UNPROTECT", ARG_FILE, KEYWORD_UNPROTECT},
    {"FORMAT", ARG_FILE, KEYWORD_FORMAT},
    {"UNFORMAT", ARG_FILE, KEYWORD_UNFORMAT},
    {"BINARY", ARG_BASIC, KEYWORD_BINARY},
    {"ASCII", ARG_BASIC, KEYWORD_ASCII},
};

std::vector<std::string> monitor_argv;
// Index of the next word to classify. Once a word has been classified, this equals its position
// counted from 1: the first argument is element 1 and leaves 2 here, which is the number that
// `argument_error` reports.
size_t monitor_arg_pos = 0;

// The upper limits alone decide byte and word, so -1 is both but not `ARG_UNSIGNED`, while 300 is
// a word but no byte. Drive and image numbers count from 1.
int number_kinds(int value) {
    int kinds = ARG_NUMBER;
    if (value >= 0) kinds |= ARG_UNSIGNED;
    if (value <= 0xFF) kinds |= ARG_BYTE;
    if (value <= 0xFFFF) kinds |= ARG_WORD;
    if (value >= 1 && value <= DRIVE_COUNT) kinds |= ARG_DRIVE_NO;
    if (value >= 1 && value <= D88_MAX_IMAGES) kinds |= ARG_IMAGE_NO;
    return kinds;
}

/// Also a word that only begins like a number has that value.
int leading_number(const std::string& text) {
    using limits = std::numeric_limits<int>;
    // Base 0 reads 0x10 as 16 and 010 as 8. "12ab" gives 12, a word without leading digits gives
    // 0, and values beyond `int` stop at its limits.
    return std::clamp<long long>(std::strtoll(text.c_str(), nullptr, 0), limits::min(), limits::max());
}

// Numbers are tried before keywords. A word that is neither stays `ARG_STRING`, with its leading
// number as the value.
void classify(const std::string& word) {
    const bool counted = word.starts_with('#');
    const std::string digits = word.substr(counted ? 1 : 0);
    monitor_arg_str = word;
    monitor_arg_value = leading_number(digits);
    monitor_arg_kind = ARG_STRING;

    if (text_parse_int(digits)) {
        if (!counted) monitor_arg_kind = number_kinds(monitor_arg_value);
        // "#16" becomes a size of 16, while "#0" stays a string.
        if (counted && monitor_arg_value > 0) monitor_arg_kind = ARG_SIZE;
        return;
    }
    for (const monitor_keyword& keyword : MONITOR_KEYWORD_TABLE) {
        if (word != keyword.name && word != text_lower(keyword.name)) continue;
        monitor_arg_kind = keyword.kinds;
        monitor_arg_value = keyword.value;
    }
}

}  // namespace

const std::vector<std::string>& monitor_tokenize(std::string_view line) {
    constexpr std::string_view BLANKS = " \t";
    // A character that is not found gives `npos`, the largest value, so the minimum is the first
    // terminator, or the whole line if there is none.
    line = line.substr(0, std::min(line.find('\n'), line.find('\0')));
    monitor_argv.clear();
    // Skips the command. The current word is still that of the previous line until
    // `monitor_next_arg` is called.
    monitor_arg_pos = 1;

    for (size_t start = line.find_first_not_of(BLANKS); start != std::string_view::npos;) {
        // A line with more than eight words thus returns nine entries, the last one empty.
        if (monitor_argv.size() == MAX_WORDS) {
            // An empty word stands for all the rest, and no command accepts it.
            monitor_argv.emplace_back();
            break;
        }
        // For the last word `end` is `npos`; `substr` then stops at the end of the line, and the
        // next search returns `npos`, which ends the loop.
        const size_t end = line.find_first_of(BLANKS, start);
        monitor_argv.emplace_back(line.substr(start, end - start));
        start = line.find_first_not_of(BLANKS, end);
    }
    return monitor_argv;
}

void monitor_next_arg() {
    if (monitor_arg_pos < monitor_argv.size()) {
        classify(monitor_argv[monitor_arg_pos++]);
    } else {
        // Only the kind is reset. The value and the text keep the previous word, so test
        // `monitor_has_arg` before reading them.
        monitor_arg_kind = ARG_NONE;
    }
}

void monitor_refuse_arg() { throw argument_error{static_cast<int>(monitor_arg_pos)}; }

int monitor_take_arg(int kinds, value_range allowed) {
    // Copied first, because `monitor_next_arg` overwrites it. At the end of the line the kind is
    // 0, which matches no mask, so a missing word is refused as well.
    const int value = monitor_arg_value;
    if (!monitor_arg_is(kinds) || !allowed.contains(value)) monitor_refuse_arg();
    monitor_next_arg();
    return value;
}

// Only a word of another kind is passed over. One of the right kind but outside `allowed` is
// refused, not left for the next step.
std::optional<int> monitor_take_optional_arg(int kinds, value_range allowed) {
    if (!monitor_arg_is(kinds)) return std::nullopt;
    return monitor_take_arg(kinds, allowed);
}

std::string monitor_take_word() {
    if (!monitor_has_arg()) monitor_refuse_arg();
    std::string word = monitor_arg_str;
    monitor_next_arg();
    return word;
}

std::optional<std::string> monitor_take_optional_word() {
    if (!monitor_has_arg()) return std::nullopt;
    return monitor_take_word();
}

void monitor_end_args() {
    if (monitor_has_arg()) monitor_refuse_arg();
}

// Searches by value, the reverse of `classify`: `KEYWORD_ALT_AF` gives "AF'". A value without a
// row gives an empty string, not null.
const char* monitor_keyword_name(int value) {
    const auto* keyword = std::ranges::find(MONITOR_KEYWORD_TABLE, value, &monitor_keyword::value);
    return keyword == std::end(MONITOR_KEYWORD_TABLE) ? "" : keyword->name;
}
