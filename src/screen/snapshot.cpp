/*
 * Saves the screen as a picture file. snapshot_save strips an old number from file_snap, looks for
 * a number that no picture has, lets the snapshot draw group fill snapshot_image with palette
 * slots, and has the writer chosen by snapshot_format turn them into colour bytes through
 * color_at. The contents are built whole in memory before file_replace gets them. The number
 * counter lives on between calls, and file_snap itself may come out shorter.
 */
#include "screen/snapshot.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "bytes.h"
#include "file.h"
#include "filename.h"
#include "platform/filesystem.h"
#include "screen/draw.h"
#include "screen/palette.h"
#include "text.h"

namespace {

constexpr size_t NUMBER_DIGITS = 4;
constexpr int NUMBER_LIMIT = 10000;
constexpr size_t COMMAND_LIMIT = 1024;
constexpr size_t PIXEL_BYTES = 3;

/// A number is taken when a picture of any of these kinds has it, since users convert their snapshots.
constexpr std::string_view snapshot_ext_table[] = {
    ".ppm",  ".PPM",  ".xpm", ".XPM", ".png",  ".PNG",  ".bmp", ".BMP",  ".rgb",
    ".RGB",  ".raw",  ".RAW", ".gif", ".GIF",  ".xwd",  ".XWD", ".pict", ".PICT",
    ".tiff", ".TIFF", ".tif", ".TIF", ".jpeg", ".JPEG", ".jpg", ".JPG",
};

std::string snapshot_cmd;  ///< never run
int snapshot_count = 0;
// Indexed by the values in snapshot_image. Its last entry, SNAPSHOT_BLACK, is not filled from the
// screen's palette and so stays black.
std::array<rgb_color, SNAPSHOT_BLACK + 1> snapshot_palette{};

/// For the rows that the skip-line style leaves out.
void snapshot_clear_image() { snapshot_image.fill(SNAPSHOT_BLACK); }

void snapshot_render() {
    snapshot_clear_image();
    draw_group_table(draw_styled_group(DRAW_GROUP_SNAPSHOT))[draw_index(true)]();
    const palette_rgb palette = screen_build_palette();
    std::copy(palette.begin(), palette.end(), snapshot_palette.begin());
}

rgb_color color_at(int x, int y) { return snapshot_palette[snapshot_image[y * SNAPSHOT_WIDTH + x]]; }

void snapshot_write_raw(byte_vector& file) {
    for (int y = 0; y < SNAPSHOT_HEIGHT; ++y) {
        for (int x = 0; x < SNAPSHOT_WIDTH; ++x) {
            const rgb_color color = color_at(x, y);
            for (const uint8_t level : {color.red, color.green, color.blue}) file.push_back(level);
        }
    }
}

void snapshot_write_ppm(byte_vector& file) {
    // The size is spelled out in this header and must match SNAPSHOT_WIDTH and SNAPSHOT_HEIGHT.
    for (const uint8_t byte : bytes_of("P6\n# VELMORA\n640 400\n255\n")) file.push_back(byte);
    snapshot_write_raw(file);
}

void snapshot_write_bmp(byte_vector& file) {
    constexpr size_t HEADER_SIZE = 54;
    // The added bytes are zero, which serves the header fields not written below, among them the
    // compression, where 0 means plain RGB.
    file.resize(HEADER_SIZE);
    write_le16(file, 0, 'B' | 'M' << 8);
    write_le32(file, 2, HEADER_SIZE + snapshot_image.size() * PIXEL_BYTES);
    write_le32(file, 10, HEADER_SIZE);
    write_le32(file, 14, HEADER_SIZE - 14);  // the rest of the header
    write_le32(file, 18, SNAPSHOT_WIDTH);
    write_le32(file, 22, SNAPSHOT_HEIGHT);
    write_le16(file, 26, 1);  // planes
    write_le16(file, 28, PIXEL_BYTES * 8);
    // A positive height means that the rows run from the bottom up. Each row must fill a multiple
    // of four bytes; 640 * 3 = 1920 does, so no padding is written.
    for (int y = SNAPSHOT_HEIGHT - 1; y >= 0; --y) {
        for (int x = 0; x < SNAPSHOT_WIDTH; ++x) {
            const rgb_color color = color_at(x, y);
            for (const uint8_t level : {color.blue, color.green, color.red}) file.push_back(level);
        }
    }
}

/// By `snapshot_format`.
constexpr struct {
    const char* extension;
    void (*write)(byte_vector& file);
} FORMATS[] = {{".bmp", snapshot_write_bmp}, {".ppm", snapshot_write_ppm}, {".raw", snapshot_write_raw}};

/// The user may have picked an earlier snapshot to name the series by.
void trim_number_from_base_name() {
    // For shot0012.bmp the stem size is 12 - 4 - 4 = 4, and the first character from there that is
    // not a digit is the dot at 8 = 4 + 4, so shot remains. A name made of just the number and
    // extension is left alone, as its stem would be empty.
    for (const std::string_view extension : snapshot_ext_table) {
        if (file_snap.size() <= NUMBER_DIGITS + extension.size() || !file_snap.ends_with(extension)) continue;
        const size_t stem_size = file_snap.size() - extension.size() - NUMBER_DIGITS;
        if (file_snap.find_first_not_of("0123456789", stem_size) != stem_size + NUMBER_DIGITS) continue;
        file_snap.resize(stem_size);
        std::printf("screen-snapshot : filename truncated (%s)\n", file_snap.c_str());
        return;
    }
}

bool is_taken(const std::string& name) {
    return std::any_of(std::begin(snapshot_ext_table), std::end(snapshot_ext_table),
                       [&](std::string_view extension) {
                           return file_stat(name + std::string(extension)) != FILE_STAT_MISSING;
                       });
}

/// Without an extension.
std::optional<std::string> next_free_name() {
    // Makes one full turn of the counter, going on from the number after the last one tried; 9999
    // is followed by 0000. If every number is taken, there is no name.
    for (int tries = 0; tries < NUMBER_LIMIT; ++tries) {
        std::string name = file_snap + text_format("%04d", snapshot_count);
        snapshot_count = (snapshot_count + 1) % NUMBER_LIMIT;
        if (!is_taken(name)) return name;
    }
    return std::nullopt;
}

}  // namespace

void snapshot_init() {
    if (file_snap.empty()) filename_set_snapshot(true);
    const char* command = std::getenv("VELMORA_SSS_CMD");
    snapshot_cmd = command && std::string_view(command).size() < COMMAND_LIMIT ? command : "";
}

bool snapshot_save() {
    // The range check guards the index into FORMATS.
    if (!SNAPSHOT_FORMAT_RANGE.contains(snapshot_format) || file_snap.empty()) return false;
    trim_number_from_base_name();
    const std::optional<std::string> name = next_free_name();
    if (!name) return false;

    snapshot_render();
    const auto& format = FORMATS[snapshot_format];
    byte_vector contents;
    format.write(contents);
    return file_replace(FILE_KIND_SNAPSHOT, *name + format.extension, contents);
}
