// Finding, adding and changing whole images of a D88 file.
#include <algorithm>
#include <array>
#include <climits>

#include "machine/d88.h"
#include "machine/drive.h"
#include "machine/drive_head.h"

namespace {

constexpr int BLANK_TRACKS = 84;
constexpr int BLANK_TRACK_SIZE = 5632;
// 688 bytes of header and table and 84 tracks of 5632 make 473776.
constexpr int BLANK_SIZE = d88_table_offset(D88_TRACKS) + BLANK_TRACKS * BLANK_TRACK_SIZE;

// A data disk of the disk BASIC.
constexpr int BASIC_TRACKS = 80;
constexpr int BASIC_SECTORS = 16;
constexpr uint8_t BASIC_SIZE_CODE = 1;
constexpr int BASIC_SECTOR_SIZE = d88_sector_size(BASIC_SIZE_CODE);
// Counted over both sides: track 37 is cylinder 18, head 1.
constexpr int BASIC_DIRECTORY_TRACK = 37;
constexpr int BASIC_ID_SECTOR = 13;  ///< the three copies of the allocation table follow it
constexpr int BASIC_CLUSTERS_PER_TRACK = 2;
constexpr uint8_t BASIC_FREE = 0xFF;
constexpr uint8_t BASIC_RESERVED = 0xFE;

// Runs `action` and then puts the file position back, even after a failure. An error from `action`
// takes precedence over one from the restoring seek, which is reported only when all else went
// well.
template <class Action>
d88_result keeping_position(const file_handle& file, Action action) {
    const int64_t position = file_tell(file);
    if (position < 0) return D88_ERR_SEEK;
    const d88_result result = action();
    return file_seek(file, position) || result != D88_SUCCESS ? result : D88_ERR_SEEK;
}

/// Calls `action` with the number of `drive`, and of the other drive when that holds the same file.
template <class Action>
void for_holders(int drive, Action action) {
    if (drive < 0) return;
    action(drive);
    // Drives come in pairs, and `^ 1` turns 0 into 1 and 1 into 0.
    if (drives[drive ^ 1].fp == drives[drive].fp) action(drive ^ 1);
}

// Seeks each holder to the track it is already on, so that it does not go on with what it knew
// before the edit. A drive with another image selected is left alone.
void reread_track(int drive, int image) {
    for_holders(drive, [&](int holder) {
        if (drives[holder].fp && drives[holder].selected_image == image) {
            drive_seek_track(holder, drives[holder].track);
        }
    });
}

d88_result read_header(const file_handle& file, int64_t offset, d88_image_info& info) {
    std::array<uint8_t, D88_HEADER_SIZE> bytes;
    const size_t count = file_seek(file, offset) ? file_read(file, bytes) : 0;
    // Nothing at all to read means the list of images has ended, whereas a partial header means
    // damage.
    if (count == 0) return D88_NO_IMAGE;
    if (count < bytes.size()) return D88_BAD_IMAGE;

    // Read as signed, so a size of 2 GB or more turns negative and fails the test below.
    const auto size = static_cast<int32_t>(read_le32(bytes, D88_SIZE_OFFSET));
    // A seek beyond the end of a file can succeed, so only reading the image's last byte proves
    // that it is all there.
    if (size < D88_HEADER_SIZE || !file_seek(file, offset + size - 1) || file_getc(file) == EOF) {
        return D88_BAD_IMAGE;
    }
    info = {std::string(text_of(byte_view(bytes).first(D88_NAME_LENGTH))), bytes[D88_PROTECT_OFFSET],
            bytes[D88_MEDIA_OFFSET], size};
    return D88_SUCCESS;
}

// Nothing in the file lists the images, so each header has to be read to learn where the next one
// starts. On failure `offset` is left where the search stopped. Since a valid size is at least 32,
// every step moves forward.
d88_result find_image(const file_handle& file, int image, int64_t& offset, d88_image_info& info) {
    if (image < 0 || image >= D88_MAX_IMAGES) return D88_MANY_IMAGE;
    offset = 0;
    for (int number = 0;; ++number) {
        if (const d88_result result = read_header(file, offset, info)) return result;
        if (number == image) return D88_SUCCESS;
        offset += info.size;
        if (offset > INT_MAX) return D88_MANY_IMAGE;
    }
}

/// Calls `edit` with the image's offset and size.
template <class Edit>
d88_result edit_image(const file_handle& file, int image, Edit edit) {
    return keeping_position(file, [&] {
        int64_t top = 0;
        d88_image_info info;
        const d88_result found = find_image(file, image, top, info);
        // `edit` runs only for an image whose header was read and whose last byte exists.
        return found == D88_SUCCESS ? edit(top, info.size) : found;
    });
}

d88_result write_field(const file_handle& file, int image, int offset, byte_view bytes) {
    return edit_image(file, image, [&](int64_t top, int) { return d88_write_at(file, top + offset, bytes); });
}

// The zeros that remain are meaningful: an empty name, writable, 2D media, and tracks whose sector
// count is 0. The last 80 table entries also stay 0, for tracks that the image does not have.
byte_vector blank_image() {
    byte_vector bytes(BLANK_SIZE);
    write_le32(bytes, D88_SIZE_OFFSET, BLANK_SIZE);
    for (int track = 0; track < BLANK_TRACKS; ++track) {
        // Track 0 starts at 688, right behind the table, and track 1 at 6320.
        write_le32(bytes, d88_table_offset(track), d88_table_offset(D88_TRACKS) + track * BLANK_TRACK_SIZE);
    }
    return bytes;
}

d88_result append_blank(const file_handle& file) {
    const int64_t length = file_seek(file, 0, SEEK_END) ? file_tell(file) : -1;
    if (length < 0) return D88_ERR_SEEK;
    const d88_result result = d88_write_at(file, length, blank_image());
    // Half an image would leave the file broken.
    if (result != D88_SUCCESS && !file_truncate(file, length)) return D88_ERR_WRITE;
    return result;
}

// Brings a drive's list in line with the file after an append. A 33rd image gets no entry, only
// the flag.
void list_blank(drive_record& drive) {
    if (drive.detect_broken) return;
    if (drive.image_count == D88_MAX_IMAGES) {
        drive.over_image = true;
    } else {
        drive.image[drive.image_count++] = {.size = BLANK_SIZE};
    }
}

d88_result erase_tracks(const file_handle& file, int64_t top, int size) {
    std::array<uint8_t, 4> entry;
    if (const d88_result result = d88_read_at(file, top + d88_table_offset(0), entry)) return result;
    const int64_t first = read_le(entry);
    // The first track must lie behind at least its own table entry and inside the image, or the
    // zeros would hit the header or the next image.
    if (first < d88_table_offset(1) || first >= size) return D88_BAD_IMAGE;

    const byte_vector zeros(0x10000);
    // Goes in pieces of 64 KB, the last one shorter: a blank image's 473088 track bytes take seven
    // full pieces and one of 14336. The header and the table are kept.
    for (int64_t offset = first; offset < size; offset += std::ssize(zeros)) {
        const byte_view piece = byte_view(zeros).first(std::min<int64_t>(size - offset, std::ssize(zeros)));
        if (const d88_result result = d88_write_at(file, top + offset, piece)) return result;
    }
    return D88_SUCCESS;
}

void fill_allocation_table(byte_span sector) {
    // One byte for each cluster, 80 * 2 = 160. Bytes 74 and 75, for track 37, are then marked
    // reserved, and the rest of the sector keeps its filler.
    std::ranges::fill(sector.first(BASIC_TRACKS * BASIC_CLUSTERS_PER_TRACK), BASIC_FREE);
    std::ranges::fill(
        sector.subspan(BASIC_DIRECTORY_TRACK * BASIC_CLUSTERS_PER_TRACK, BASIC_CLUSTERS_PER_TRACK),
        BASIC_RESERVED);
}

byte_vector basic_track(int track) {
    const uint8_t cylinder = track / 2;
    const uint8_t head = track & 1;
    byte_vector bytes;
    for (uint8_t record = 1; record <= BASIC_SECTORS; ++record) {
        // Sectors 13 to 16 of track 37. They are filled with 0 instead of 0xFF, and the last three
        // then receive the allocation table.
        const bool system = track == BASIC_DIRECTORY_TRACK && record >= BASIC_ID_SECTOR;
        const d88_sector_header header{.id = {cylinder, head, record, BASIC_SIZE_CODE},
                                       .sectors = BASIC_SECTORS,
                                       .size = BASIC_SECTOR_SIZE};
        d88_append_sector(bytes, header, system ? 0x00 : BASIC_FREE);
        if (system && record > BASIC_ID_SECTOR) {
            // The sector just appended ends the buffer, so its data is the last 256 bytes.
            fill_allocation_table(byte_span(bytes).last(BASIC_SECTOR_SIZE));
        }
    }
    return bytes;
}

d88_result write_basic_tracks(const file_handle& file, int64_t top, int size) {
    for (int track = 0; track < BASIC_TRACKS; ++track) {
        d88_track_space space;
        if (const d88_result result = d88_read_track_space(file, top, size, track, space)) return result;
        const byte_vector bytes = basic_track(track);
        // A track needs 16 * (16 + 256) = 4352 bytes. One that is missing, has less room or would
        // overlap the first 80 table entries is passed over, and that does not count as a failure.
        if (space.top < top + d88_table_offset(BASIC_TRACKS) || space.end - space.top < std::ssize(bytes)) {
            continue;
        }
        if (const d88_result result = d88_write_at(file, space.top, bytes)) return result;
    }
    return D88_SUCCESS;
}

}  // namespace

d88_result d88_read_header(const file_handle& file, int64_t offset, d88_image_info& info) {
    return keeping_position(file, [&] { return read_header(file, offset, info); });
}

d88_result d88_find_image(const file_handle& file, int image, int64_t& offset) {
    d88_image_info info;
    return keeping_position(file, [&] { return find_image(file, image, offset, info); });
}

d88_result d88_append_blank(const file_handle& file, int drive) {
    // Behind a broken image the new one could not be found. Of a drive's file the user has been warned.
    int64_t offset = 0;
    // Asking for the last possible image walks through the whole file. `D88_NO_IMAGE` is the usual
    // answer and does not prevent the append.
    if (drive == D88_NO_DRIVE && d88_find_image(file, D88_MAX_IMAGES - 1, offset) == D88_BAD_IMAGE) {
        return D88_BAD_IMAGE;
    }
    if (const d88_result result = keeping_position(file, [&] { return append_blank(file); })) return result;
    for_holders(drive, [](int holder) { list_blank(drives[holder]); });
    return D88_SUCCESS;
}

d88_result d88_set_protect(const file_handle& file, int drive, int image, uint8_t protect) {
    // The file comes first: if the write fails, the drives' records still match what is on disk.
    if (const d88_result result = write_field(file, image, D88_PROTECT_OFFSET, {&protect, 1})) return result;
    for_holders(drive, [&](int holder) {
        drive_record& record = drives[holder];
        record.image[image].protect = protect;
        // A drive that is read-only stays protected, whatever the image says.
        if (record.selected_image == image) record.protect = record.read_only ? D88_PROTECT : protect;
    });
    return D88_SUCCESS;
}

d88_result d88_rename(const file_handle& file, int drive, int image, std::string_view name) {
    // One byte longer than the name, so a 16-byte name still ends in a zero. The zeros also wipe
    // what is left of a longer old name.
    std::array<uint8_t, D88_NAME_LENGTH + 1> field{};
    std::ranges::copy(name.substr(0, D88_NAME_LENGTH), field.begin());
    if (const d88_result result = write_field(file, image, 0, field)) return result;
    for_holders(drive, [&](int holder) { drives[holder].image[image].name = text_of(field); });
    return D88_SUCCESS;
}

d88_result d88_unformat(const file_handle& file, int drive, int image) {
    return edit_image(file, image, [&](int64_t top, int size) {
        const d88_result result = erase_tracks(file, top, size);
        // Done even after an error, because some of the tracks may already be erased.
        reread_track(drive, image);
        return result;
    });
}

d88_result d88_format(const file_handle& file, int drive, int image) {
    // The media type is written before the tracks, so it stays 2D even if writing them fails
    // later.
    if (const d88_result result = write_field(file, image, D88_MEDIA_OFFSET, {&D88_MEDIA_2D, 1})) {
        return result;
    }
    for_holders(drive, [&](int holder) { drives[holder].image[image].media = D88_MEDIA_2D; });
    return edit_image(file, image, [&](int64_t top, int size) {
        const d88_result result = write_basic_tracks(file, top, size);
        reread_track(drive, image);
        return result;
    });
}
