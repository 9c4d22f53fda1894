// A state file taken apart into its blocks, and put together again.
#pragma once

#include <string>
#include <vector>

#include "bytes.h"

struct state_block {
    std::string tag;
    byte_vector data;

    bool operator==(const state_block&) const = default;
};

std::vector<state_block> read_state_blocks(const std::string& path);

/// With the header of the present version.
void write_state_blocks(const std::string& path, const std::vector<state_block>& blocks);
