// D88 images for tests: a builder and a reader that share nothing with the emulator's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "bytes.h"

struct test_sector {
    uint8_t c = 0, h = 0, r = 1, n = 1;
    byte_vector data;
    uint8_t density = 0x00;
    uint8_t deleted = 0x00;
    uint8_t status = 0x00;

    bool operator==(const test_sector&) const = default;
};

using test_track = std::vector<test_sector>;

struct test_disk {
    std::string name;
    uint8_t protect = 0x00;
    uint8_t media = 0x00;
    std::map<int, test_track> tracks;  ///< by cylinder * 2 + head; the others have no table entry
    size_t track_room = 0;             ///< the builder pads shorter tracks to this; the reader leaves it 0

    bool operator==(const test_disk&) const = default;
};

/// Bytes without a short period, different for every `seed`.
byte_vector disk_pattern(size_t size, uint32_t seed);

/// Records 1 to `sectors` of size code `n`, each with a pattern of its own.
test_track standard_track(int track, int sectors = 16, uint8_t n = 1);

/// `tracks` standard tracks.
test_disk standard_disk(const std::string& name = "", int tracks = 80);

/// Like a newly made image: 84 tracks with room, but without sectors.
test_disk blank_disk();

/// A file of these images.
byte_vector disk_bytes(const std::vector<test_disk>& disks);

/// Returns `path`.
std::string write_disks(const std::string& path, const std::vector<test_disk>& disks);

/// Throws when anything lies outside the file or its image.
std::vector<test_disk> read_disks(const std::string& path);
