/*
 * Turns test disks into D88 bytes and back. Writing goes from write_disks through disk_bytes,
 * which joins the images end to end, to image_bytes, which lays out a header, a table of track
 * offsets and then the sectors. Reading goes the other way: read_disks cuts the file by the size
 * that an image states, then parse_image and parse_track follow the offsets, with part checking
 * the ranges.
 */
#include "support/disk_image.h"

#include <algorithm>
#include <random>
#include <stdexcept>

#include "support/files.h"

namespace {

constexpr int TABLE_ENTRIES = 164;
constexpr size_t TABLE_START = 0x20;
// 0x20 + 4 * 164 = 0x2B0. No track can start before this, so a table entry of 0 is free to mean
// that there is none.
constexpr size_t FIRST_TRACK = TABLE_START + 4 * TABLE_ENTRIES;
constexpr size_t SECTOR_HEADER = 16;

void append_sector(byte_vector& image, const test_sector& sector, size_t count) {
    for (const uint8_t byte : {sector.c, sector.h, sector.r, sector.n}) image.push_back(byte);
    // The sector count of the whole track stands in each of its sectors; parse_track takes it from
    // the first.
    append_le(image, count, 2);
    for (const uint8_t byte : {sector.density, sector.deleted, sector.status}) image.push_back(byte);
    // Zero bytes fill the header up to SECTOR_HEADER: 4 + 2 + 3 + 5 + 2 = 16.
    image.resize(image.size() + 5);
    append_le(image, sector.data.size(), 2);
    image.insert(image.end(), sector.data.begin(), sector.data.end());
}

byte_vector image_bytes(const test_disk& disk) {
    byte_vector image(FIRST_TRACK);
    // At most 16 characters, so the 17th byte stays 0 and ends the name.
    std::ranges::copy(disk.name.substr(0, 16), image.begin());
    image[0x1A] = disk.protect;
    image[0x1B] = disk.media;
    for (const auto& [number, sectors] : disk.tracks) {
        const size_t start = image.size();
        // Offsets count from the start of this image, not of the file it ends up in.
        write_le32(image, TABLE_START + 4 * number, start);
        for (const test_sector& sector : sectors) append_sector(image, sector, sectors.size());
        // Even a track without sectors gets 16 zero bytes. Without them parse_track would take its
        // count from the next track or run off the image.
        image.resize(std::max(image.size(), start + std::max(disk.track_room, SECTOR_HEADER)));
    }
    // The size is known only after the last track; read_disks needs it to find the next image.
    write_le32(image, 0x1C, image.size());
    return image;
}

byte_view part(byte_view bytes, size_t offset, size_t size) {
    if (offset + size > bytes.size()) throw std::runtime_error("the disk image is cut short");
    return bytes.subspan(offset, size);
}

test_track parse_track(byte_view image, size_t offset) {
    test_track track(read_le(part(image, offset + 4, 2)));
    for (test_sector& sector : track) {
        const byte_view head = part(image, offset, SECTOR_HEADER);
        const byte_view data = part(image, offset + SECTOR_HEADER, read_le16(head, 14));
        sector = {head[0], head[1], head[2], head[3], {data.begin(), data.end()}, head[6], head[7], head[8]};
        offset += SECTOR_HEADER + data.size();
    }
    return track;
}

test_disk parse_image(byte_view image) {
    const byte_view head = part(image, 0, FIRST_TRACK);
    test_disk disk{std::string(text_of(head.first(17))), head[0x1A], head[0x1B]};
    for (int number = 0; number < TABLE_ENTRIES; ++number) {
        const uint32_t offset = read_le32(head, TABLE_START + 4 * number);
        if (offset != 0) disk.tracks[number] = parse_track(image, offset);
    }
    return disk;
}

}  // namespace

byte_vector disk_pattern(size_t size, uint32_t seed) {
    // A minstd_rand seeded with 0 behaves as if seeded with 1, so without the + 1 those two seeds
    // would give the same pattern.
    std::minstd_rand random(seed + 1);
    byte_vector bytes(size);
    for (uint8_t& byte : bytes) byte = random() >> 8;
    return bytes;
}

test_track standard_track(int track, int sectors, uint8_t n) {
    const uint8_t cylinder = track / 2;
    const uint8_t head = track % 2;
    test_track result;
    for (uint8_t record = 1; record <= sectors; ++record) {
        // Size code 1 gives 128 << 1 = 256 bytes. Track 3, record 5 has the seed 3 * 256 + 5 =
        // 773, which no other track and record share.
        result.push_back({cylinder, head, record, n, disk_pattern(128U << n, track * 256 + record)});
    }
    return result;
}

test_disk standard_disk(const std::string& name, int tracks) {
    test_disk disk{name};
    for (int track = 0; track < tracks; ++track) disk.tracks[track] = standard_track(track);
    return disk;
}

test_disk blank_disk() {
    test_disk disk{.track_room = 5632};
    for (int track = 0; track < 84; ++track) disk.tracks[track] = {};
    return disk;
}

byte_vector disk_bytes(const std::vector<test_disk>& disks) {
    byte_vector file;
    for (const test_disk& disk : disks) {
        const byte_vector image = image_bytes(disk);
        file.insert(file.end(), image.begin(), image.end());
    }
    return file;
}

std::string write_disks(const std::string& path, const std::vector<test_disk>& disks) {
    return write_file(path, disk_bytes(disks));
}

std::vector<test_disk> read_disks(const std::string& path) {
    const byte_vector file = read_file(path);
    std::vector<test_disk> disks;
    for (size_t offset = 0; offset < file.size();) {
        // The view ends with the image, so a bad track offset cannot reach into the next one. A
        // size smaller than the header makes parse_image throw, so the loop cannot stand still.
        const byte_view image = part(file, offset, read_le(part(file, offset + 0x1C, 4)));
        disks.push_back(parse_image(image));
        offset += image.size();
    }
    return disks;
}
