/*
 * Splits a state file into tagged blocks and joins them again. After a 32-byte header, which
 * reading skips unchecked, each block is a 4-byte tag, a 4-byte little-endian length and that many
 * bytes.
 */
#include "support/state_blocks.h"

#include <stdexcept>

#include "support/files.h"

using namespace std::string_literals;

namespace {

constexpr size_t HEADER_SIZE = 32;
constexpr size_t HEAD_SIZE = 8;

}  // namespace

std::vector<state_block> read_state_blocks(const std::string& path) {
    const byte_vector file = read_file(path);
    std::vector<state_block> blocks;
    for (size_t place = HEADER_SIZE; place < file.size();) {
        const byte_view rest = byte_view(file).subspan(place);
        // The head is measured before its length is read, and the subtraction comes after that
        // test, so it cannot wrap below zero.
        if (rest.size() < HEAD_SIZE || rest.size() - HEAD_SIZE < read_le32(rest, 4)) {
            throw std::runtime_error(path + " is cut short");
        }
        const byte_view data = rest.subspan(HEAD_SIZE, read_le32(rest, 4));
        blocks.push_back({std::string(text_of(rest.first(4))), {data.begin(), data.end()}});
        place += HEAD_SIZE + data.size();
    }
    return blocks;
}

void write_state_blocks(const std::string& path, const std::vector<state_block>& blocks) {
    const std::string texts = "VELMORA\0"s + "0.6.0\0"s + "1";
    byte_vector file(texts.begin(), texts.end());
    // The texts take 15 bytes; this fills the other 17 with zeros.
    file.resize(HEADER_SIZE);
    for (const auto& [tag, data] : blocks) {
        file.insert(file.end(), tag.begin(), tag.end());
        append_le(file, data.size(), 4);
        file.insert(file.end(), data.begin(), data.end());
    }
    write_file(path, file);
}
