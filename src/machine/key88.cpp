/*
 * Turns the text name of a key into its KEY88 code. A word that begins with a digit is read as a
 * number. Other words are searched for in a table of runs, where a name's code is the run's first
 * code plus the name's place in the run. The search goes over the table twice, first for the exact
 * spelling and then without regard to case.
 */
#include "machine/key88.h"

#include <cctype>
#include <sstream>

#include "text.h"

namespace {

/// The numbers that may stand for a key.
constexpr int FIRST_NUMBER = 32;
constexpr int LAST_NUMBER = 247;

/// The names of consecutive codes.
struct name_run {
    const char* prefix;
    int first_code;
    const char* names;
};

// One code may have several names: KP5 and KEY88_KP_5 both give KEY88_KP_0 + 5.
constexpr name_run NAME_RUNS[] = {
    {"KP", KEY88_KP_0, "0 1 2 3 4 5 6 7 8 9 * + = , . - /"},
    {"KEY88_", KEY88_INVALID, "INVALID"},
    {"KEY88_", KEY88_SPACE,
     "SPACE EXCLAM QUOTEDBL NUMBERSIGN DOLLAR PERCENT AMPERSAND APOSTROPHE PARENLEFT PARENRIGHT ASTERISK "
     "PLUS COMMA MINUS PERIOD SLASH"},
    {"KEY88_", KEY88_0, "0 1 2 3 4 5 6 7 8 9 COLON SEMICOLON LESS EQUAL GREATER QUESTION AT"},
    {"KEY88_", KEY88_A, "A B C D E F G H I J K L M N O P Q R S T U V W X Y Z"},
    {"KEY88_", KEY88_BRACKETLEFT, "BRACKETLEFT YEN BRACKETRIGHT CARET UNDERSCORE BACKQUOTE"},
    {"KEY88_", KEY88_a, "a b c d e f g h i j k l m n o p q r s t u v w x y z"},
    {"KEY88_", KEY88_BRACELEFT, "BRACELEFT BAR BRACERIGHT TILDE"},
    {"KEY88_KP_", KEY88_KP_0, "0 1 2 3 4 5 6 7 8 9 MULTIPLY ADD EQUAL COMMA PERIOD SUB DIVIDE"},
    {"KEY88_", KEY88_RETURN, "RETURN HOME UP RIGHT INS_DEL GRAPH KANA SHIFT CTRL STOP"},
    {"KEY88_", KEY88_ESC, "ESC TAB DOWN LEFT HELP COPY CAPS ROLLUP ROLLDOWN"},
    {"KEY88_", KEY88_F1, "F1 F2 F3 F4 F5 F11 F12 F13 F14 F15 F16 F17 F18 F19 F20 F6 F7 F8 F9 F10"},
    {"KEY88_", KEY88_BS, "BS INS DEL HENKAN KETTEI PC ZENKAKU RETURNL RETURNR SHIFTL SHIFTR"},
    {"KEY88_", KEY88_SYS_STATUS, "SYS_STATUS SYS_MENU"},
};

/// The code of the first name that `matches`, or -1.
template <class Predicate>
int find_name(Predicate matches) {
    for (const name_run& run : NAME_RUNS) {
        std::istringstream names(run.names);
        std::string name;
        // The code counts along with the names, so a name added in the middle of a run shifts the
        // ones behind it.
        for (int code = run.first_code; names >> name; ++code) {
            if (matches(run.prefix + name)) return code;
        }
    }
    return -1;
}

int number_to_key88(const std::string& word) {
    const auto number = text_parse_int(word);
    if (!number) return -1;
    // A number outside the range gives KEY88_INVALID, not -1: 300 is a number, but stands for no
    // key.
    return *number >= FIRST_NUMBER && *number <= LAST_NUMBER ? static_cast<int>(*number) : KEY88_INVALID;
}

}  // namespace

int keyboard_name_to_key88(const std::string& name) {
    // An empty name yields the terminating null here, so it goes on to the search and ends as -1.
    if (std::isdigit(static_cast<unsigned char>(name[0]))) return number_to_key88(name);

    // The letters' names differ only in case.
    const int exact = find_name([&](const std::string& known) { return known == name; });
    // Without this pass KEY88_a would find KEY88_A, whose run comes first.
    if (exact >= 0) return exact;
    return find_name([&](const std::string& known) { return strcmp_nocase(known, name) == 0; });
}
