// D88 files: disk images back to back, each a header, a table of tracks and the tracks' sectors.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "bytes.h"
#include "file.h"

constexpr int D88_MAX_IMAGES = 32;
constexpr int D88_TRACKS = 164;
constexpr int D88_HEADER_SIZE = 32;
constexpr int D88_SECTOR_HEADER_SIZE = 16;

// The fields of an image's header. The table of track offsets follows it.
constexpr int D88_NAME_LENGTH = 16;
constexpr int D88_PROTECT_OFFSET = 0x1A;
constexpr int D88_MEDIA_OFFSET = 0x1B;
constexpr int D88_SIZE_OFFSET = 0x1C;
constexpr int d88_table_offset(int track) { return D88_HEADER_SIZE + 4 * track; }

constexpr uint8_t D88_WRITABLE = 0x00;
constexpr uint8_t D88_PROTECT = 0x10;

constexpr uint8_t D88_MEDIA_2D = 0x00;
constexpr uint8_t D88_MEDIA_2DD = 0x10;
constexpr uint8_t D88_MEDIA_2HD = 0x20;

constexpr uint8_t D88_DENSITY_MFM = 0x00;
constexpr uint8_t D88_DENSITY_FM = 0x40;

constexpr uint8_t D88_MARK_NORMAL = 0x00;
constexpr uint8_t D88_MARK_DELETED = 0x10;

constexpr uint8_t D88_STATUS_OK = 0x00;
constexpr uint8_t D88_STATUS_ID_CRC = 0xA0;
constexpr uint8_t D88_STATUS_DATA_CRC = 0xB0;
constexpr uint8_t D88_STATUS_NO_ID = 0xE0;
constexpr uint8_t D88_STATUS_NO_DATA = 0xF0;

enum d88_result {
    D88_SUCCESS = 0,
    D88_NO_IMAGE = 1,  ///< the file ends before that image
    D88_BAD_IMAGE = 2,
    D88_MANY_IMAGE = 3,  ///< beyond the 32nd image, or beyond 2 GB
    D88_ERR_SEEK = 4,
    D88_ERR_WRITE = 5,
    D88_ERR_READ = 6,
};

/// What an image's header says.
struct d88_image_info {
    std::string name;  ///< Shift-JIS, at most 16 bytes
    uint8_t protect = D88_WRITABLE;
    uint8_t media = D88_MEDIA_2D;
    int size = 0;  ///< of the whole image, in bytes
};

/// A sector's name, as the controller compares it.
struct d88_sector_id {
    uint8_t c = 0;  ///< cylinder
    uint8_t h = 0;  ///< head
    uint8_t r = 0;  ///< record
    uint8_t n = 0;  ///< size code

    bool operator==(const d88_sector_id&) const = default;
};

/// The bytes that are read or written for size code `n`.
constexpr int d88_sector_size(uint8_t n) { return 128 << (n & 7); }

/// The size that `n` claims, to compare with a stored size. From 9 up it is more than any.
constexpr int d88_nominal_size(uint8_t n) { return 128 << std::min<int>(n, 9); }

struct d88_sector_header {
    d88_sector_id id;
    int sectors = 0;  ///< on this track
    uint8_t density = D88_DENSITY_MFM;
    uint8_t deleted = D88_MARK_NORMAL;
    uint8_t status = D88_STATUS_OK;
    int size = 0;  ///< of the data that follows, whatever the ID says
};

/// The bytes of the file that belong to a track. Both ends are 0 for a track that the image does not have.
struct d88_track_space {
    int64_t top = 0;
    int64_t end = 0;

    [[nodiscard]] bool exists() const { return top != 0; }
};

// Access by offsets in the file. What is written is flushed at once.
[[nodiscard]] d88_result d88_read_at(const file_handle& file, int64_t offset, byte_span bytes);
[[nodiscard]] d88_result d88_write_at(const file_handle& file, int64_t offset, byte_view bytes);
[[nodiscard]] d88_result d88_read_track_space(const file_handle& file, int64_t image_top, int image_size,
                                              int track, d88_track_space& space);
[[nodiscard]] d88_result d88_read_sector_header(const file_handle& file, int64_t offset,
                                                d88_sector_header& header);

/// Writes what changes with a sector's data: its mark, its status and its size.
[[nodiscard]] d88_result d88_update_sector_header(const file_handle& file, int64_t offset,
                                                  const d88_sector_header& header);

/// Adds a sector that holds only `filler` to the bytes of a track.
void d88_append_sector(byte_vector& track, const d88_sector_header& header, uint8_t filler);

/// The `drive` of an editing function, for a file that is in no drive.
constexpr int D88_NO_DRIVE = -1;

// Images count from 0. These functions leave the file's position as it was; those that edit bring `drive` up
// to date, and the other drive too when it holds the same file.
[[nodiscard]] d88_result d88_read_header(const file_handle& file, int64_t offset, d88_image_info& info);
[[nodiscard]] d88_result d88_find_image(const file_handle& file, int image, int64_t& offset);

/// Adds a 2D image whose tracks have room, but no sectors.
[[nodiscard]] d88_result d88_append_blank(const file_handle& file, int drive);
[[nodiscard]] d88_result d88_set_protect(const file_handle& file, int drive, int image, uint8_t protect);
[[nodiscard]] d88_result d88_rename(const file_handle& file, int drive, int image, std::string_view name);
[[nodiscard]] d88_result d88_unformat(const file_handle& file, int drive, int image);

/// Makes the image an empty data disk of the disk BASIC.
[[nodiscard]] d88_result d88_format(const file_handle& file, int drive, int image);
