/*
 * Reads the keyboard configuration, a text file of sections whose lines tie a host key to one or
 * two KEY88 codes. `event_read_keyconf` splits each line into words and feeds them to a
 * `keyconf_reader`, which keeps the lines of the sections meant for the current video driver. Host
 * keys are written as SDL symbol names, looked up in two tables, or as scancodes in angle
 * brackets. A faulty line in such a section is reported and skipped, and reading goes on. The
 * reader carries its state from line to line, so lines must arrive in file order, with `finish`
 * after the last.
 */
#include "host/keyconf.h"

#include <SDL.h>

#include <cstdio>
#include <string_view>

#include "config.h"
#include "file.h"
#include "filename.h"
#include "machine/key88.h"
#include "text.h"
#include "verbose.h"

namespace {

// A longer line arrives in pieces, and each piece is counted and parsed as a line of its own.
constexpr size_t LINE_LIMIT = 255;
// Counts over the whole file, not for each section.
constexpr int NUMLOCK_LIMIT = 64;
constexpr int SCANCODE_MAX = 255;

struct symbol_name {
    std::string_view name;
    SDLKey symbol;
};

// clang-format off
constexpr symbol_name SYMBOL_NAMES[] = {
    {"BACKSPACE", SDLK_BACKSPACE}, {"TAB", SDLK_TAB}, {"CLEAR", SDLK_CLEAR}, {"RETURN", SDLK_RETURN},
    {"PAUSE", SDLK_PAUSE}, {"ESCAPE", SDLK_ESCAPE}, {"SPACE", SDLK_SPACE}, {"EXCLAIM", SDLK_EXCLAIM},
    {"QUOTEDBL", SDLK_QUOTEDBL}, {"HASH", SDLK_HASH}, {"DOLLAR", SDLK_DOLLAR}, {"AMPERSAND", SDLK_AMPERSAND},
    {"QUOTE", SDLK_QUOTE}, {"LEFTPAREN", SDLK_LEFTPAREN}, {"RIGHTPAREN", SDLK_RIGHTPAREN},
    {"ASTERISK", SDLK_ASTERISK}, {"PLUS", SDLK_PLUS}, {"COMMA", SDLK_COMMA}, {"MINUS", SDLK_MINUS},
    {"PERIOD", SDLK_PERIOD}, {"SLASH", SDLK_SLASH}, {"COLON", SDLK_COLON}, {"SEMICOLON", SDLK_SEMICOLON},
    {"LESS", SDLK_LESS}, {"EQUALS", SDLK_EQUALS}, {"GREATER", SDLK_GREATER}, {"QUESTION", SDLK_QUESTION},
    {"AT", SDLK_AT}, {"LEFTBRACKET", SDLK_LEFTBRACKET}, {"BACKSLASH", SDLK_BACKSLASH},
    {"RIGHTBRACKET", SDLK_RIGHTBRACKET}, {"CARET", SDLK_CARET}, {"UNDERSCORE", SDLK_UNDERSCORE},
    {"BACKQUOTE", SDLK_BACKQUOTE}, {"DELETE", SDLK_DELETE}, {"KP_PERIOD", SDLK_KP_PERIOD},
    {"KP_DIVIDE", SDLK_KP_DIVIDE}, {"KP_MULTIPLY", SDLK_KP_MULTIPLY}, {"KP_MINUS", SDLK_KP_MINUS},
    {"KP_PLUS", SDLK_KP_PLUS}, {"KP_ENTER", SDLK_KP_ENTER}, {"KP_EQUALS", SDLK_KP_EQUALS}, {"UP", SDLK_UP},
    {"DOWN", SDLK_DOWN}, {"RIGHT", SDLK_RIGHT}, {"LEFT", SDLK_LEFT}, {"INSERT", SDLK_INSERT},
    {"HOME", SDLK_HOME}, {"END", SDLK_END}, {"PAGEUP", SDLK_PAGEUP}, {"PAGEDOWN", SDLK_PAGEDOWN},
    {"NUMLOCK", SDLK_NUMLOCK}, {"CAPSLOCK", SDLK_CAPSLOCK}, {"SCROLLOCK", SDLK_SCROLLOCK},
    {"RSHIFT", SDLK_RSHIFT}, {"LSHIFT", SDLK_LSHIFT}, {"RCTRL", SDLK_RCTRL}, {"LCTRL", SDLK_LCTRL},
    {"RALT", SDLK_RALT}, {"LALT", SDLK_LALT}, {"RMETA", SDLK_RMETA}, {"LMETA", SDLK_LMETA},
    {"LSUPER", SDLK_LSUPER}, {"RSUPER", SDLK_RSUPER}, {"MODE", SDLK_MODE}, {"COMPOSE", SDLK_COMPOSE},
    {"HELP", SDLK_HELP}, {"PRINT", SDLK_PRINT}, {"SYSREQ", SDLK_SYSREQ}, {"BREAK", SDLK_BREAK},
    {"MENU", SDLK_MENU}, {"POWER", SDLK_POWER}, {"EURO", SDLK_EURO}, {"UNDO", SDLK_UNDO},
};
// clang-format on

/// Consecutive symbols whose names end in a number.
struct symbol_series {
    const char* stem;
    int first_number;
    SDLKey first;
    // Inclusive. The symbols from `first` to here must have consecutive values, as the number is
    // worked out from the distance to `first`.
    SDLKey last;
};

// The empty stem is for the digits, so "7" names SDLK_7.
constexpr symbol_series SYMBOL_SERIES[] = {
    {"", 0, SDLK_0, SDLK_9},
    {"KP", 0, SDLK_KP0, SDLK_KP9},
    {"F", 1, SDLK_F1, SDLK_F15},
    {"WORLD_", 0, SDLK_WORLD_0, SDLK_WORLD_95},
};

// Takes the name without its "SDLK_" prefix, and case matters. Letters need no table, since SDL
// gives them their consecutive ASCII values.
std::optional<int> find_symbol(std::string_view name) {
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return SDLK_a + (name[0] - 'a');
    for (const symbol_name& known : SYMBOL_NAMES) {
        if (known.name == name) return known.symbol;
    }
    for (const auto& [stem, first_number, first, last] : SYMBOL_SERIES) {
        for (int symbol = first; symbol <= last; ++symbol) {
            // For SDLK_F10 this builds "F" and 1 + 9, or "F10". Whole texts are compared, so "F01"
            // finds nothing.
            if (text_format("%s%d", stem, first_number + symbol - first) == name) return symbol;
        }
    }
    return std::nullopt;
}

using word_list = std::vector<std::string>;

word_list split_words(std::string_view text) {
    word_list words;
    // The loop depends on `config_get_word` taking each word off the front of `text`, and it ends
    // at the first empty word.
    for (auto word = config_get_word(text); !word.empty(); word = config_get_word(text)) {
        words.push_back(word);
    }
    return words;
}

class keyconf_reader {
public:
    // Keeps a view and no copy, so the driver's name must outlive the reader.
    explicit keyconf_reader(std::string_view driver_name) : driver(driver_name) {}

    void read_line(const word_list& words) {
        // Blank lines and those of other sections count too, so that warnings give the right place
        // in the file.
        ++line_number;
        if (words.empty()) return;
        // A heading has one or two words. A longer line that starts with a bracket is treated as a
        // key line, and draws a warning only inside a section that is being read.
        if (words.size() <= 2 && words[0].starts_with('[')) {
            read_heading(words);
        } else if (reading && words.size() > 3) {
            std::fprintf(stderr, "warning: too many argument in line %d\n", line_number);
        } else if (reading && !read_key(words)) {
            std::fprintf(stderr, "warning: error in line %d (ignored)\n", line_number);
        }
    }

    std::optional<std::vector<keyconf_line>> finish() {
        end_section();
        // A matching section without any valid line gives an empty list, which differs from the
        // nothing returned when no section matched.
        if (section_found) return lines;
        std::fprintf(stderr, "warning: not configured (use initial config)\n");
        return std::nullopt;
    }

private:
    /// A heading without a driver is for those that had no section before it.
    void read_heading(const word_list& words) {
        // For the driver "x11", "[SDL] x11" matches wherever it stands, but a plain "[SDL]" does
        // so only before any other match. If the plain one comes first, both are read and their
        // lines are joined.
        const bool for_driver = words.size() == 2 ? strcmp_nocase(words[1], driver) == 0 : !section_found;
        // Any other heading, whether of another program or another driver, closes the section
        // being read.
        if (strcmp_nocase(words[0], "[SDL]") != 0 || !for_driver) return end_section();
        if (verbose_proc) std::printf("(read start in line %d)\n", line_number);
        reading = section_found = true;
    }

    void end_section() {
        if (reading && verbose_proc) std::printf("(read end   in line %d)\n", line_number - 1);
        reading = false;
    }

    bool read_key(const word_list& words) {
        if (words.size() < 2) return false;
        const auto key = event_sdlk_name_to_keysym(words[0]);
        const int code = keyboard_name_to_key88(words[1]);
        // Without a third word KEY88_INVALID stands in. It must not be negative, because the next
        // check takes negative codes for unknown names.
        const int numlock_code = words.size() == 3 ? keyboard_name_to_key88(words[2]) : KEY88_INVALID;
        if (!key || code < 0 || numlock_code < 0) return false;

        // Stored only after all words have proved valid, so a rejected line leaves nothing behind.
        lines.push_back({*key, code});
        if (words.size() == 3) add_numlock_code(numlock_code);
        return true;
    }

    void add_numlock_code(int code) {
        // Past the limit the key keeps its normal code and loses just the one for NumLock.
        if (numlock_count == NUMLOCK_LIMIT) {
            std::fprintf(stderr, "warning: too many NumLock-code in %d (ignored)\n", line_number);
            return;
        }
        // Belongs to the line that `read_key` has just added, so that must come first.
        lines.back().numlock_code = code;
        ++numlock_count;
    }

    std::string_view driver;
    std::vector<keyconf_line> lines;
    int line_number = 0;
    int numlock_count = 0;
    bool reading = false;
    // Stays true once set, unlike `reading`: later plain headings and `finish` both depend on it.
    bool section_found = false;
};

}  // namespace

std::optional<std::vector<keyconf_line>> event_read_keyconf(const std::string& driver) {
    // A name set in `keyconf` takes the place of the default file.
    const std::string name = keyconf.empty() ? filename_keyconf().value_or("") : keyconf;
    const file_handle file = file_open(FILE_KIND_DATA, name, "r");
    if (!file) {
        if (verbose_proc) std::printf("can't open keyboard configuration file \"%s\"\n\n", name.c_str());
        return std::nullopt;
    }
    if (verbose_proc) std::printf("\"%s\" read and initialize\n", name.c_str());

    keyconf_reader reader(driver);
    while (const auto line = file_read_line(file, LINE_LIMIT)) reader.read_line(split_words(*line));
    auto lines = reader.finish();
    if (verbose_proc) std::printf("\n");
    // Flushes the console as well, so the messages printed so far appear now.
    file_flush();
    return lines;
}

// "SDLK_a" gives a symbol and "<38>" the scancode 38. An unknown symbol name gives nothing, since
// it cannot pass the test for a bracket either.
std::optional<host_key> event_sdlk_name_to_keysym(const std::string& word) {
    constexpr std::string_view PREFIX = "SDLK_";
    if (word.starts_with(PREFIX)) {
        if (const auto symbol = find_symbol(word.substr(PREFIX.size()))) {
            return host_key{HOST_KEY_SYMBOL, *symbol};
        }
    }
    const size_t end = word.find('>');
    if (word.starts_with('<') && end != std::string::npos) {
        // Text that is no number becomes -1 and fails the range check, as "<256>" does. Whatever
        // follows the closing bracket is ignored.
        const int64_t number = text_parse_int(word.substr(1, end - 1)).value_or(-1);
        if (number >= 0 && number <= SCANCODE_MAX) {
            return host_key{HOST_KEY_SCANCODE, static_cast<int>(number)};
        }
    }
    return std::nullopt;
}
