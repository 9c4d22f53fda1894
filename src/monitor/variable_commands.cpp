// Showing and setting the rows of the variable table.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>

#include "bytes.h"
#include "machine/keyboard.h"
#include "monitor/argument.h"
#include "monitor/commands.h"
#include "monitor/listings.h"
#include "monitor/variable_table.h"
#include "text.h"

namespace {

/// Sections count the table's `section_end` rows, from 0.
struct monitor_var_group {
    // Compared in full with the word typed after "set", so a shortened group name does not match.
    const char* name;
    int first_section;
    int last_section;
};

// Both section bounds are inclusive and follow the order of the separators in the variable table.
// Groups may overlap: "main" covers sections 1 and 2, while "intr" is section 2 alone. A separator
// added or removed in the table shifts the later sections, so these numbers must change with it.
constexpr monitor_var_group MONITOR_VAR_GROUPS[] = {
    {"boot", 0, 0}, {"main", 1, 2}, {"intr", 2, 2}, {"vol", 8, 8}, {"emu", 9, 10}};
// Kept out of the array so that no typed word can select it. The largest int as the upper bound
// lets the section test pass for the whole table.
constexpr monitor_var_group WHOLE_TABLE{"", 0, std::numeric_limits<int>::max()};

/// Begins a word that gives the pressed keys of each row in hexadecimal.
constexpr char KEY_PATTERN_MARK = '~';

// Visitor for the row's target. std::visit needs an overload for each alternative of the variant,
// so a new kind of target does not compile until it is handled here and in row_setter.
struct row_printer {
    const monitor_variable& row;

    void operator()(section_end /*target*/) const { std::printf("\n"); }
    void operator()(const int* value) const { print_integer(*value); }
    void operator()(const uint8_t* value) const { print_integer(*value); }
    void operator()(const double* value) const { print(text_format("%8.4f", *value)); }
    void operator()(key_matrix /*target*/) const { monitor_list_keys(); }
    void operator()(device_listing list) const { list(); }
    void operator()(master_volume /*target*/) const { print(std::to_string(sound_get_master_volume())); }
    void operator()(sound_mix_kind kind) const { print(std::to_string(sound_get_mixing_level(kind))); }

    // The hexadecimal form shows the bit pattern: 26 prints as 0000001AH (26), and -1 as FFFFFFFFH
    // (-1).
    void print_integer(int value) const { print(text_format("%08XH (%d)", value, value)); }
    void print(const std::string& value) const {
        std::printf("  %-23s %-15s %s\n", row.name, row.comment, value.c_str());
    }
};

void monitor_print_variable(const monitor_variable& row) { std::visit(row_printer{row}, row.target); }

void print_group(const monitor_var_group& group) {
    int section = 0;
    for (const monitor_variable& row : monitor_var_table()) {
        // Printing comes before the count goes up, so a separator belongs to the section it
        // closes. For "intr" this gives the five flag rows and then the blank line of their
        // separator.
        if (section >= group.first_section && section <= group.last_section) monitor_print_variable(row);
        if (std::holds_alternative<section_end>(row.target)) ++section;
    }
}

/// A number with a fraction is 0 as an integer.
struct typed_value {
    int integer;
    double real;
};

// Writes a parsed value through the row's target. set_variable turns away rows without a range
// before it visits with this.
struct row_setter {
    const monitor_variable& row;
    typed_value value;

    void operator()(section_end /*target*/) const {}
    void operator()(int* variable) const { *variable = checked(value.integer); }
    void operator()(uint8_t* variable) const { *variable = value.integer; }
    void operator()(double* variable) const { *variable = checked(value.real); }
    void operator()(master_volume /*target*/) const { sound_set_master_volume(checked(value.integer)); }
    void operator()(sound_mix_kind kind) const { sound_set_mixing_level(kind, checked(value.integer)); }

    void operator()(key_matrix /*target*/) const {
        key_scan.fill(value.integer);
        std::printf("     key_scan[0..15] = %d\n", value.integer);
    }

    // The listing rows keep the default range and so pass the read-only test in set_variable.
    // Their refusal has to come from here.
    void operator()(device_listing /*target*/) const {
        std::printf("Sorry! This variable can't set value. (palette,crtc,pio, and so on)\n");
    }

    // The callers store the result at once, so a refused number must not get past
    // monitor_refuse_arg. Integers are compared as doubles too, which is exact for a 32-bit int.
    [[nodiscard]] double checked(double number) const {
        if (!row.range || !row.range->contains(number)) monitor_refuse_arg();
        return number;
    }
};

const monitor_variable& take_variable() {
    const auto table = monitor_var_table();
    const auto row = std::ranges::find(table, monitor_arg_str, &monitor_variable::name);
    if (row == table.end()) monitor_refuse_arg();
    monitor_next_arg();
    // The reference outlives the local span because the rows themselves have static storage.
    return *row;
}

typed_value take_value() {
    if (const auto integer = monitor_take_optional_arg(ARG_NUMBER)) {
        return {*integer, static_cast<double>(*integer)};
    }

    // The same word gets a second reading as a real number once the monitor's own number syntax
    // has failed on it.
    const auto real = text_parse_real(monitor_arg_str);
    if (!real) monitor_refuse_arg();
    monitor_next_arg();
    return {0, *real};
}

std::optional<byte_vector> parse_hex_bytes(std::string_view digits) {
    if (digits.size() % 2 != 0) return std::nullopt;
    byte_vector bytes(digits.size() / 2);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char* pair = digits.data() + 2 * i;
        // Both characters must be consumed: "1G" stops after the 1 and is rejected. Two
        // hexadecimal digits reach at most 255, so a pair cannot overflow its byte.
        if (std::from_chars(pair, pair + 2, bytes[i], 16).ptr != pair + 2) return std::nullopt;
    }
    return bytes;
}

void set_key_pattern() {
    if (!monitor_arg_str.starts_with(KEY_PATTERN_MARK)) monitor_refuse_arg();
    const std::string word = monitor_take_word();
    monitor_end_args();

    const auto pressed = parse_hex_bytes(std::string_view(word).substr(1));
    // The size limit keeps the loop below inside key_scan. A shorter pattern is accepted and
    // leaves the remaining rows as they were.
    if (!pressed || pressed->size() > key_scan.size()) {
        std::printf("Invalid parameter %s.\n", word.c_str());
        return;
    }
    // A pressed key is a 0 bit in key_scan, hence the inversion: ~0180 puts FE in row 0 and 7F in
    // row 1.
    for (size_t i = 0; i < pressed->size(); ++i) key_scan[i] = ~(*pressed)[i];
    monitor_list_keys();
}

void set_variable(const monitor_variable& row) {
    if (std::holds_alternative<key_matrix>(row.target) && !monitor_arg_is(ARG_NUMBER)) {
        return set_key_pattern();
    }

    const typed_value value = take_value();
    monitor_end_args();
    if (!row.range) {
        std::printf("Sorry! This variable can't set value. \n");
        return;
    }
    std::visit(row_setter{row, value}, row.target);
    // Runs after the store so that the function called sees the new value.
    if (row.after_set) row.after_set();
}

}  // namespace

void monitor_cmd_show() {
    if (!monitor_has_arg()) return print_group(WHOLE_TABLE);

    const monitor_variable& row = take_variable();
    monitor_end_args();
    monitor_print_variable(row);
}

void monitor_cmd_set() {
    if (!monitor_has_arg()) return print_group(WHOLE_TABLE);

    // Groups are searched before variables, so a group name would hide a variable of the same
    // name.
    if (const auto* group = std::ranges::find(MONITOR_VAR_GROUPS, monitor_arg_str, &monitor_var_group::name);
        group != std::end(MONITOR_VAR_GROUPS)) {
        monitor_next_arg();
        monitor_end_args();
        return print_group(*group);
    }
    const monitor_variable& row = take_variable();
    monitor_has_arg() ? set_variable(row) : monitor_print_variable(row);
}
