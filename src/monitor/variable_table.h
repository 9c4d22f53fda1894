// The variables of the whole emulator that "show" and "set" know by name.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <variant>

#include "range.h"
#include "sound/sound.h"

// Rows that are no plain variables.
struct section_end {};
struct key_matrix {};
struct master_volume {};
using device_listing = void (*)();

struct monitor_variable {
    const char* name;     ///< empty for a row that cannot be named
    const char* comment;  ///< the option or port behind it
    std::variant<section_end, int*, uint8_t*, double*, key_matrix, device_listing, master_volume,
                 sound_mix_kind>
        target;
    std::optional<value_range> range = value_range{};  ///< none for a read-only variable
    void (*after_set)() = nullptr;
};

std::span<const monitor_variable> monitor_var_table();
