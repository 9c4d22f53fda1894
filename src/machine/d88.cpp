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

// Some images have a shorter table, which ends where their first track begins.
d88_track_table decode_table(byte_view image_start, uint32_t image_size) {
    d88_track_table table{};
    size_t table_end = image_start.size();
    bool first = true;
    for (int track = 0; static_cast<size_t>(d88_table_offset(track + 1)) <= table_end; ++track) {
        const uint32_t entry = read_le32(image_start, d88_table_offset(track));
        const size_t lowest = first ? d88_table_offset(track + 1) : table_end;
        if (entry < lowest || entry >= image_size) continue;
        table[track] = entry;
        table_end = std::min<size_t>(table_end, entry);
        first = false;
    }
    return table;
}

// Tracks may lie in any order. Of several that begin at one offset, only the last has any room.
uint32_t track_end(const d88_track_table& table, int track, uint32_t image_size) {
    uint32_t end = image_size;
    for (int other = 0; other < D88_TRACKS; ++other) {
        const bool follows = other > track ? table[other] >= table[track] : table[other] > table[track];
        if (follows) end = std::min(end, table[other]);
    }
    return end;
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
    if (table[track] != 0)
        space = {image_top + table[track], image_top + track_end(table, track, image_size)};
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
