// The table of open files. It keeps a disk, tape, serial or printer file from being opened twice, while
// both drives may still share one disk image file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "bytes.h"

/// File names are shorter than this.
constexpr size_t FILE_NAME_LIMIT = 1024;

enum file_kind {
    FILE_KIND_DATA = 0,
    FILE_KIND_DISK = 1,
    FILE_KIND_TAPE_LOAD = 2,
    FILE_KIND_TAPE_SAVE = 3,
    FILE_KIND_PRINTER = 4,
    FILE_KIND_SERIAL_IN = 5,
    FILE_KIND_SERIAL_OUT = 6,
    FILE_KIND_SNAPSHOT = 8,
    FILE_KIND_KEY_PLAYBACK = 10,
    FILE_KIND_KEY_RECORD = 11,
    FILE_KIND_STATE_LOAD = 12,
    FILE_KIND_STATE_SAVE = 13,
    FILE_KIND_VIEW = 14,
};

struct open_file;

/// A file stays open until its last holder lets go. Equal handles are the same open file.
using file_handle = std::shared_ptr<open_file>;

/// `mode` is fopen's. Null for a directory, when the table is full, or when the file is in use as a medium;
/// but a disk image that is open in the same mode gives the same handle again.
[[nodiscard]] file_handle file_open(file_kind kind, const std::string& path, const std::string& mode);

/// Lets go of the file, if any. False when buffered data could not be written.
[[nodiscard]] bool file_close(file_handle& file);

/// The number of bytes read.
[[nodiscard]] size_t file_read(const file_handle& file, byte_span buffer);
[[nodiscard]] bool file_write(const file_handle& file, byte_view data);

/// The next byte, or EOF.
[[nodiscard]] int file_getc(const file_handle& file);
[[nodiscard]] bool file_putc(const file_handle& file, uint8_t byte);

/// The next line with its line feed, in pieces of at most `limit` characters. Nothing at the end.
[[nodiscard]] std::optional<std::string> file_read_line(const file_handle& file, size_t limit);

[[nodiscard]] bool file_seek(const file_handle& file, int64_t offset, int origin = SEEK_SET);

/// -1 on failure.
[[nodiscard]] int64_t file_tell(const file_handle& file);

[[nodiscard]] bool file_flush(const file_handle& file);

/// The host stream, for writers that format their own text into the file.
[[nodiscard]] std::FILE* file_stream(const file_handle& file);

/// Flushes every stream, the console's too.
void file_flush();

/// Cuts the file back to `size` bytes.
[[nodiscard]] bool file_truncate(const file_handle& file, int64_t size);

/// Writes a whole file at once. On failure whatever had that name is untouched, and no partial file is left.
[[nodiscard]] bool file_replace(file_kind kind, const std::string& path, byte_view contents);
