// The words of a command line, and the steps by which a command takes them one after the other. A command
// takes all of its words before it acts, so a refused line has no effect.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "range.h"

/// What a word can stand for. One word may be of several kinds.
enum argument_kind : int {
    ARG_NONE = 0,       ///< the line has ended
    ARG_STRING = 0x01,  ///< none of the others
    ARG_BYTE = 0x02,    ///< a number up to FFh, negative ones too
    ARG_WORD = 0x04,    ///< a number up to FFFFh, negative ones too
    ARG_UNSIGNED = 0x08,
    ARG_NUMBER = 0x10,
    ARG_DRIVE_NO = 0x20,
    ARG_IMAGE_NO = 0x40,
    ARG_SIZE = 0x80,  ///< '#' and a positive number

    // Keywords.
    ARG_CPU = 0x100,
    ARG_BANK = 0x200,
    ARG_REG = 0x400,
    ARG_BREAK = 0x800,
    ARG_RESET = 0x1000,
    ARG_TRACE = 0x2000,
    ARG_STEP = 0x4000,
    ARG_ALL = 0x8000,
    ARG_RESIZE = 0x10000,
    ARG_FILE = 0x20000,
    ARG_DRIVE = 0x40000,
    ARG_FBREAK = 0x80000,
    ARG_BASIC = 0x100000,
};

/// The values of the keywords.
enum keyword_value : int {
    KEYWORD_MAIN,
    KEYWORD_SUB,
    KEYWORD_ROM,
    KEYWORD_RAM,
    KEYWORD_N,
    KEYWORD_HIGH,
    KEYWORD_EXT0,
    KEYWORD_EXT1,
    KEYWORD_EXT2,
    KEYWORD_EXT3,
    KEYWORD_B,
    KEYWORD_R,
    KEYWORD_G,
    KEYWORD_PCG,
    KEYWORD_AF,
    KEYWORD_BC,
    KEYWORD_DE,
    KEYWORD_HL,
    KEYWORD_IX,
    KEYWORD_IY,
    KEYWORD_SP,
    KEYWORD_PC,
    KEYWORD_ALT_AF,
    KEYWORD_ALT_BC,
    KEYWORD_ALT_DE,
    KEYWORD_ALT_HL,
    KEYWORD_I,
    KEYWORD_IFF,
    KEYWORD_IM,
    KEYWORD_HALT,
    KEYWORD_READ,
    KEYWORD_WRITE,
    KEYWORD_IN,
    KEYWORD_OUT,
    KEYWORD_DIAG,
    KEYWORD_CLEAR,
    KEYWORD_V2,
    KEYWORD_V1H,
    KEYWORD_V1S,
    KEYWORD_CHANGE,
    KEYWORD_CALL,
    KEYWORD_JP,
    KEYWORD_REP,
    KEYWORD_ALL,
    KEYWORD_FULL,
    KEYWORD_HALF,
    KEYWORD_DOUBLE,
    KEYWORD_FULLSCREEN,
    KEYWORD_WINDOW,
    KEYWORD_SHOW,
    KEYWORD_EJECT,
    KEYWORD_EMPTY,
    KEYWORD_SET,
    KEYWORD_CREATE,
    KEYWORD_RENAME,
    KEYWORD_PROTECT,
    KEYWORD_UNPROTECT,
    KEYWORD_FORMAT,
    KEYWORD_UNFORMAT,
    KEYWORD_BINARY,
    KEYWORD_ASCII,
};

/// The current word: its kinds, its number or keyword value, and its text.
inline int monitor_arg_kind = ARG_NONE;
inline int monitor_arg_value = 0;
inline std::string monitor_arg_str;

/// Thrown at a word that does not fit, and caught by the command loop.
struct argument_error {
    int position;  ///< the command itself is word 1
};

/// Starts on a new line, and returns its words. `monitor_next_arg` then moves to the first argument.
const std::vector<std::string>& monitor_tokenize(std::string_view line);
void monitor_next_arg();

[[noreturn]] void monitor_refuse_arg();

inline bool monitor_has_arg() { return monitor_arg_kind != ARG_NONE; }
inline bool monitor_arg_is(int kinds) { return (monitor_arg_kind & kinds) != 0; }

/// Takes the current word and returns its value. Refuses it unless it is of one of `kinds` and `allowed`.
int monitor_take_arg(int kinds, value_range allowed = {});

/// The same, but a word of another kind is left for what follows.
std::optional<int> monitor_take_optional_arg(int kinds, value_range allowed = {});

/// Takes a word of any kind, as it was typed.
std::string monitor_take_word();
std::optional<std::string> monitor_take_optional_word();

/// Refuses whatever is left on the line.
void monitor_end_args();

/// In upper case.
const char* monitor_keyword_name(int value);
