#include "machine/d88.h"

#include <algorithm>
#include <array>

namespace {

// The fields of a sector's header, after the four bytes of its ID.
constexpr int SECTOR_COUNT_OFFSET = 4;
constexpr int SECTOR_DENSITY_OFFSET = 6;
constexpr int SECTOR_MARK_OFFSET = 7;
constexpr int SECTOR_STATUS_OFFSET = 8;
constexpr int SECTOR_SIZE_OFFSET = 14;

constexpr size_t SHORT_TABLE_END = d88_table_offset(160);

using sector_header_bytes = std::array<uint8_t, D88_SECTOR_HEADER_SIZE>;

/// The offsets of the tracks from the image's start; 0 for those that it does not have.
using d88_track_table = std::array<uint32_t, D88_TRACKS>;

sector_header_bytes encode(const d88_sector_header& header) {
    sector_header_bytes bytes{header.id.c, header.id.h, header.id.r, header.id.n};
    write_le16(bytes, SECTOR_COUNT_OFFSET, header.sectors);
    bytes[SECTOR_DENSITY_OFFSET] = header.density;
    bytes[SECTOR_MARK_OFFSET] = header.deleted;
    bytes[SECTOR_STATUS_OFFSET] = header.status;
    write_le16(bytes, SECTOR_SIZE_OFFSET, header.size);
    return bytes;
}

// Some images have a shorter table, which ends where their first track begins. Only the first entry is
// believed to cut it below 80 cylinders: one damaged entry must not hide the tracks after it.
d88_track_table decode_table(byte_view image_start, uint32_t image_size) {
    d88_track_table table{};
    size_t table_end = image_start.size();
    bool first = true;
    for (int track = 0; static_cast<size_t>(d88_table_offset(track + 1)) <= table_end; ++track) {
        const uint32_t entry = read_le32(image_start, d88_table_offset(track));
        const size_t shortest = first ? 0 : std::min(table_end, SHORT_TABLE_END);
        const size_t lowest = std::max<size_t>(shortest, d88_table_offset(track + 1));
        if (entry < lowest || entry >= image_size) continue;
        table[track] = entry;
        table_end = std::min<size_t>(table_end, entry);
        first = false;
    }
    return table;
}

// Tracks may lie in any order.
uint32_t track_end(const d88_track_table& table, uint32_t start, uint32_t image_size) {
    uint32_t end = image_size;
    for (const uint32_t other : table) {
        if (other > start) end = std::min(end, other);
    }
    return end;
}

// The entry of a track that was never recorded may repeat another's. The bytes there belong to the track that
// their first ID names, or else to the last that begins there.
int owner_of(const file_handle& file, int64_t image_top, const d88_track_table& table, uint32_t start) {
    d88_sector_header first;
    if (d88_read_sector_header(file, image_top + start, first) == D88_SUCCESS && first.sectors > 0) {
        const int named = first.id.c * 2 + first.id.h;
        if (named < D88_TRACKS && table[named] == start) return named;
    }
    return std::find(table.rbegin(), table.rend(), start).base() - table.begin() - 1;
}

}  // namespace

d88_result d88_read_at(const file_handle& file, int64_t offset, byte_span bytes) {
    if (!file_seek(file, offset)) return D88_ERR_SEEK;
    return file_read(file, bytes) == bytes.size() ? D88_SUCCESS : D88_ERR_READ;
}

d88_result d88_write_at(const file_handle& file, int64_t offset, byte_view bytes) {
    if (!file_seek(file, offset)) return D88_ERR_SEEK;
    const bool written = file_write(file, bytes);
    return file_flush(file) && written ? D88_SUCCESS : D88_ERR_WRITE;
}

d88_result d88_read_track_space(const file_handle& file, int64_t image_top, int image_size, int track,
                                d88_track_space& space) {
    space = {};
    byte_vector image_start(std::min(image_size, d88_table_offset(D88_TRACKS)));
    if (const d88_result result = d88_read_at(file, image_top, image_start)) return result;
    const d88_track_table table = decode_table(image_start, image_size);
    const uint32_t start = table[track];
    if (start == 0) return D88_SUCCESS;
    const bool has_room =
        std::ranges::count(table, start) == 1 || owner_of(file, image_top, table, start) == track;
    space = {image_top + start, image_top + (has_room ? track_end(table, start, image_size) : start)};
    return D88_SUCCESS;
}

d88_result d88_read_sector_header(const file_handle& file, int64_t offset, d88_sector_header& header) {
    sector_header_bytes bytes;
    if (const d88_result result = d88_read_at(file, offset, bytes)) return result;
    header = {.id = {bytes[0], bytes[1], bytes[2], bytes[3]},
              .sectors = read_le16(bytes, SECTOR_COUNT_OFFSET),
              .density = bytes[SECTOR_DENSITY_OFFSET],
              .deleted = bytes[SECTOR_MARK_OFFSET],
              .status = bytes[SECTOR_STATUS_OFFSET],
              .size = read_le16(bytes, SECTOR_SIZE_OFFSET)};
    // Older images keep the deleted mark in the status.
    if (header.status == D88_MARK_DELETED) {
        header.deleted = D88_MARK_DELETED;
        header.status = D88_STATUS_OK;
    }
    return D88_SUCCESS;
}

d88_result d88_update_sector_header(const file_handle& file, int64_t offset,
                                    const d88_sector_header& header) {
    const sector_header_bytes bytes = encode(header);
    for (const int field : {SECTOR_MARK_OFFSET, SECTOR_SIZE_OFFSET}) {
        if (const d88_result result =
                d88_write_at(file, offset + field, byte_view(bytes).subspan(field, 2))) {
            return result;
        }
    }
    return D88_SUCCESS;
}

void d88_append_sector(byte_vector& track, const d88_sector_header& header, uint8_t filler) {
    const sector_header_bytes bytes = encode(header);
    const size_t start = track.size();
    track.resize(start + bytes.size() + header.size, filler);
    std::ranges::copy(bytes, track.begin() + start);
}
