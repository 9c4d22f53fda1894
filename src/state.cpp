/*
 * Saves and loads a state file, which is a fixed header followed by blocks of a tag, a size and
 * data. Saving appends everything to `saved_bytes`, and the file is replaced only when every block
 * has succeeded. Loading opens the file once, checks the header, and looks each block up by its
 * tag. The buffer and the open file are shared state, so the block and table functions belong
 * inside the callbacks given to `statesave_to` and `stateload_from`, and neither of those may be
 * nested in itself.
 */
#include "state.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "file.h"
#include "verbose.h"

namespace {

constexpr const char* STATE_ID = "VELMORA";
constexpr const char* STATE_VERSION = "0.6.0";
constexpr const char* STATE_REVISION = "1";

constexpr size_t HEADER_SIZE = 32;
constexpr size_t TAG_SIZE = 4;
constexpr size_t BLOCK_HEAD_SIZE = TAG_SIZE + 4;
constexpr size_t STRING_SIZE = 1024;
constexpr double MILLIONTHS = 1e6;

/// A save is put together in memory and written in one go.
byte_vector saved_bytes;

file_handle stateload_fp;
int64_t stateload_file_size = 0;

/// A row's value on its way between the file and the variable.
using row_value = std::variant<double, byte_vector, std::string>;

// These sizes are part of the file format. Changing one changes the size of each block that uses
// it, and older files then give STATE_WRONG_SIZE.
size_t stored_size(state_type type) {
    switch (type) {
        case STATE_TYPE_CHAR:
        case STATE_TYPE_BYTE: return 1;
        case STATE_TYPE_SHORT:
        case STATE_TYPE_WORD:
        case STATE_TYPE_PAIR: return 2;
        case STATE_TYPE_256: return 256;
        case STATE_TYPE_STR: return STRING_SIZE;
        default: return 4;
    }
}

size_t stored_size(state_table table) {
    size_t size = 0;
    for (const auto& row : table) size += stored_size(row.type);
    return size;
}

// BYTE, WORD and PAIR are unsigned whatever the variable is. For the other types the variable
// decides, so an unsigned int stored as INT keeps its full range.
bool is_signed(state_type type, const state_number& number) {
    const bool plain_bits = type == STATE_TYPE_BYTE || type == STATE_TYPE_WORD || type == STATE_TYPE_PAIR;
    return !plain_bits && number.capacity.min < 0;
}

// One byte has 256 values, which gives -128 to 127 with a sign and 0 to 255 without.
value_range stored_range(state_type type, const state_number& number) {
    const double values = std::ldexp(1.0, 8 * static_cast<int>(stored_size(type)));
    return is_signed(type, number) ? value_range{-values / 2, values / 2 - 1} : value_range{0, values - 1};
}

// A value that is a whole number of millionths keeps its last digit even when the product falls a hair
// short of it. Otherwise each save and load could wear a setting down.
double to_millionths(double value) {
    // Two thirds round to 666667, which does not divide back to the same value, so 666666 is
    // stored. That loads as 0.666666, a whole number of millionths, and is saved unchanged from
    // then on.
    const double nearest = std::round(value * MILLIONTHS);
    return nearest / MILLIONTHS == value ? nearest : std::trunc(value * MILLIONTHS);
}

row_value value_of(const state_table_entry& row) {
    if (const auto* number = std::get_if<state_number>(&row.target)) return number->get(number->variable);
    if (const auto* bytes = std::get_if<byte_span>(&row.target)) {
        return byte_vector(bytes->begin(), bytes->end());
    }
    return *std::get<std::string*>(row.target);
}

// The value must be of the same kind as the row's target, as it is when it comes from `decode` or
// `value_of` for the same row; `std::get` throws otherwise.
void assign(const state_table_entry& row, const row_value& value) {
    if (const auto* number = std::get_if<state_number>(&row.target)) {
        number->set(number->variable, std::get<double>(value));
    } else if (const auto* bytes = std::get_if<byte_span>(&row.target)) {
        std::ranges::copy(std::get<byte_vector>(value), bytes->begin());
    } else {
        *std::get<std::string*>(row.target) = std::get<std::string>(value);
    }
}

void assign_all(state_table table, const std::vector<row_value>& values) {
    for (size_t i = 0; i < table.size(); ++i) assign(table[i], values[i]);
}

// `field` must come in zeroed, because a text is copied without its padding. A number is checked
// against its stored form before the cast, but `row.range` is not applied when saving.
bool encode(const state_table_entry& row, byte_span field) {
    if (const auto* number = std::get_if<state_number>(&row.target)) {
        const double value = number->get(number->variable);
        const double stored = row.type == STATE_TYPE_DOUBLE ? to_millionths(value) : value;
        if (!stored_range(row.type, *number).contains(stored)) return false;
        write_le(field, static_cast<int64_t>(stored));
    } else if (const auto* bytes = std::get_if<byte_span>(&row.target)) {
        std::ranges::copy(*bytes, field.begin());
    } else {
        const std::string& text = *std::get<std::string*>(row.target);
        // The longest text is 1022 characters, so there is always a NUL behind it for `decode` to
        // find.
        if (text.size() >= STRING_SIZE - 1) return false;
        std::ranges::copy(text, field.begin());
    }
    return true;
}

std::optional<row_value> decode_number(const state_table_entry& row, byte_view field) {
    const auto& number = std::get<state_number>(row.target);
    const value_range stored = stored_range(row.type, number);
    double value = read_le(field);
    // The field is read without a sign, and the upper half is moved down. For a signed SHORT, -2
    // is stored as 65534; that is above 32767, so 65536 is taken off.
    if (value > stored.max) value -= stored.max - stored.min + 1;
    if (row.type == STATE_TYPE_DOUBLE) value /= MILLIONTHS;
    // The capacity is checked as well as the row's range, because casting a double to an integer
    // type that cannot hold it is undefined.
    if (!row.range.contains(value) || !number.capacity.contains(value)) return std::nullopt;
    return value;
}

std::optional<row_value> decode(const state_table_entry& row, byte_view field) {
    if (row.type == STATE_TYPE_256) return byte_vector(field.begin(), field.end());
    if (row.type != STATE_TYPE_STR) return decode_number(row, field);

    const std::string_view text = text_of(field);
    // No NUL was found in the whole field, so the text has no end.
    if (text.size() == field.size()) return std::nullopt;
    return std::string(text);
}

// The three texts and their NULs must fit into HEADER_SIZE, since the resize would cut off the
// rest. They take 8 + 6 + 2 = 16 of the 32 bytes. It also expects `saved_bytes` to be empty.
void statesave_header() {
    for (const std::string_view text : {STATE_ID, STATE_VERSION, STATE_REVISION}) {
        saved_bytes.insert(saved_bytes.end(), text.begin(), text.end());
        saved_bytes.push_back(0);
    }
    saved_bytes.resize(HEADER_SIZE);
}

// The tag must have exactly TAG_SIZE characters. It is neither padded nor cut, so another length
// would shift the size field and everything after it.
void statesave_block_head(std::string_view tag, size_t size) {
    saved_bytes.insert(saved_bytes.end(), tag.begin(), tag.end());
    append_le(saved_bytes, size, BLOCK_HEAD_SIZE - TAG_SIZE);
}

bool read_whole(byte_span buffer) { return file_read(stateload_fp, buffer) == buffer.size(); }

/// The identifier, the version and the revision.
std::optional<std::array<std::string, 3>> read_header_texts() {
    std::array<uint8_t, HEADER_SIZE> header{};
    if (!file_seek(stateload_fp, 0) || !read_whole(header)) return std::nullopt;

    std::array<std::string, 3> texts;
    byte_view rest = header;
    for (auto& text : texts) {
        text = text_of(rest);
        // Each text needs its NUL inside the header. This also catches a header that is used up
        // before the third text.
        if (text.size() == rest.size()) return std::nullopt;
        rest = rest.subspan(text.size() + 1);
    }
    return texts;
}

// A foreign identifier is always refused, a foreign version only without `any_version`. Another
// revision is at most reported.
bool stateload_header(bool any_version) {
    const auto texts = read_header_texts();
    if (!texts) return false;
    const auto& [id, version, revision] = *texts;
    if (verbose_suspend) {
        std::printf("stateload: file header is \"%s\", \"%s\", \"%s\".\n", id.c_str(), version.c_str(),
                    revision.c_str());
    }
    if (id != STATE_ID) {
        std::printf("stateload: ID mismatch ('%s' != '%s')\n", STATE_ID, id.c_str());
        return false;
    }
    if (version != STATE_VERSION) {
        std::printf("stateload: version mismatch ('%s' != '%s')\n", STATE_VERSION, version.c_str());
        return any_version;
    }
    if (verbose_suspend && revision != STATE_REVISION) {
        std::printf("stateload: older revision ('%s' != '%s')\n", STATE_REVISION, revision.c_str());
    }
    return true;
}

/// Leaves the file at the block's data. A file that is cut short is broken, not old.
state_result stateload_find_block(std::string_view tag, size_t expected_size) {
    for (int64_t place = HEADER_SIZE; place < stateload_file_size;) {
        std::array<uint8_t, BLOCK_HEAD_SIZE> head{};
        if (!file_seek(stateload_fp, place) || !read_whole(head)) return STATE_ERROR;
        if (read_le32(head, 0) == 0) break;

        const uint32_t size = read_le32(head, TAG_SIZE);
        // `place` moves on to the next block before the tag is compared, while the file itself
        // stays behind the head just read. From 32, a block of 100 bytes leads to 140. The sum is
        // made in 64 bits, so a huge size cannot wrap round and pass the next check.
        place += int64_t{BLOCK_HEAD_SIZE} + size;
        if (place > stateload_file_size) return STATE_ERROR;
        if (text_of(byte_view(head).first(TAG_SIZE)) == tag) {
            return size == expected_size ? STATE_OK : STATE_WRONG_SIZE;
        }
    }
    return STATE_MISSING;
}

}  // namespace

state_result statesave_block(std::string_view tag, byte_view data) {
    statesave_block_head(tag, data.size());
    saved_bytes.insert(saved_bytes.end(), data.begin(), data.end());
    return STATE_OK;
}

// The rows are gathered in a local buffer first, so a row that fails adds nothing to
// `saved_bytes`.
state_result statesave_table(std::string_view tag, state_table table) {
    byte_vector data;
    for (const auto& row : table) {
        const size_t size = stored_size(row.type);
        data.resize(data.size() + size);
        if (!encode(row, byte_span(data).last(size))) return STATE_ERROR;
    }
    return statesave_block(tag, data);
}

state_result stateload_block(std::string_view tag, byte_span data) {
    const state_result found = stateload_find_block(tag, data.size());
    if (found != STATE_OK) return found;
    return read_whole(data) ? STATE_OK : STATE_ERROR;
}

state_result stateload_table(std::string_view tag, state_table table,
                             const std::function<bool()>& consistent) {
    byte_vector data(stored_size(table));
    const state_result read = stateload_block(tag, data);
    if (read != STATE_OK) return read;

    std::vector<row_value> before;
    std::vector<row_value> loaded;
    byte_view rest = data;
    // Every row is decoded before any variable is changed, so a bad row in the middle leaves the
    // device as it was. The block has exactly the size of the table, so `rest` cannot run out.
    for (const auto& row : table) {
        auto value = decode(row, rest.first(stored_size(row.type)));
        if (!value) return STATE_ERROR;
        before.push_back(value_of(row));
        loaded.push_back(std::move(*value));
        rest = rest.subspan(stored_size(row.type));
    }

    assign_all(table, loaded);
    if (!consistent || consistent()) return STATE_OK;
    assign_all(table, before);
    return STATE_ERROR;
}

void stateload_report_old(const char* versions) {
    std::printf("stateload : Statefile is old. (ver %s?)\n", versions);
}

// When a block fails, `file_replace` is not called. The buffer is emptied either way, because the
// next header has to start at its first byte.
bool statesave_to(const std::string& path, const std::function<bool()>& save_blocks) {
    statesave_header();
    const bool saved = save_blocks() && file_replace(FILE_KIND_STATE_SAVE, path, saved_bytes);
    saved_bytes = byte_vector();
    return saved;
}

bool stateload_from(const std::string& path, const std::function<bool()>& load_blocks, bool any_version) {
    stateload_fp = file_open(FILE_KIND_STATE_LOAD, path, "rb");
    if (!stateload_fp) return false;
    // Without a size of more than the header, `stateload_find_block` finds no blocks at all.
    stateload_file_size = file_seek(stateload_fp, 0, SEEK_END) ? file_tell(stateload_fp) : 0;
    const bool loaded = stateload_header(any_version) && load_blocks();
    stateload_fp.reset();
    return loaded;
}
