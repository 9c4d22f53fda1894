/*
 * Reads host files byte by byte with a running position, and appends to others with a flush after
 * each byte. An input is opened and then rewound, which measures it and sets `progress` to 0;
 * `read` and `skip_if` then move `progress` along with the file. Once `read` has met the end,
 * `at_end` stays set, even across `close` and `open`, until `rewind` clears it.
 */
#include "machine/device_file.h"

#include <algorithm>
#include <cstdio>

#include "emu.h"
#include "screen/status.h"

namespace {

constexpr int END_NOTICE_FRAMES = 600;

file_handle open_reporting(file_kind kind, const std::string& name, const char* mode, const char* title) {
    file_handle file = file_open(kind, name, mode);
    if (!file && emu_get_mode() != MODE_MENU) {
        std::printf("\n[[[ %s : %s can't open ]]]\n\n", name.c_str(), title);
    }
    return file;
}

}  // namespace

bool device_input::open(const std::string& name) {
    close();
    file = open_reporting(kind, name, "rb", title);
    return is_open();
}

bool device_input::rewind() {
    if (!file || !file_seek(file, 0, SEEK_END)) return false;
    // The position at the end of the file is its size; a negative one makes `rewind` fail before
    // it goes back to the start.
    progress = {0, file_tell(file)};
    at_end = false;
    return progress.size >= 0 && file_seek(file, 0);
}

bool device_input::skip_if(byte_view expected) {
    byte_vector found(expected.size());
    const bool matches = file_read(file, found) == found.size() && std::ranges::equal(found, expected);
    if (matches) progress.position += std::ssize(expected);
    // Undoes the trial read, even a short one: from position 100, six matching bytes leave the
    // file at 106, anything else at 100.
    return file_seek(file, progress.position) && matches;
}

std::optional<uint8_t> device_input::read() {
    if (!can_read()) return std::nullopt;
    // A tape is searched for records, so it must end even when it is a device that never does.
    const bool tape_ends = kind == FILE_KIND_TAPE_LOAD && progress.position >= progress.size;
    const int byte = tape_ends ? EOF : file_getc(file);
    if (byte == EOF) {
        at_end = true;
        if (emu_get_mode() != MODE_MENU) status_set_message(STATUS_CENTER, END_NOTICE_FRAMES, notice);
        return std::nullopt;
    }
    ++progress.position;
    return byte;
}

std::optional<device_progress> device_input::tell() const {
    if (!file) return std::nullopt;
    return at_end ? device_progress{} : progress;
}

bool device_output::open(const std::string& file_name) {
    // Comes first because closing may report a failure of the previous file, which needs the old
    // `name` and `failed`.
    close();
    file = open_reporting(kind, file_name, "ab", title);
    name = file_name;
    failed = false;
    return is_open();
}

void device_output::close() {
    if (!file_close(file)) report_failure();
}

void device_output::write(uint8_t byte) {
    if (file && !(file_putc(file, byte) && file_flush(file))) report_failure();
}

void device_output::report_failure() {
    if (!failed) std::printf("\n[[[ %s : %s can't write ]]]\n\n", name.c_str(), title);
    failed = true;
}
