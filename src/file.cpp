/*
 * Wraps stdio streams in shared handles and guards files in use as media. file_open() enters each
 * new file in a small table of weak references, which later calls search for a medium at the same
 * path. The last handle to go closes the stream, so the table never keeps a file open.
 */
#include "file.h"

#include <algorithm>
#include <array>

#include "platform/filesystem.h"

struct open_file {
    struct stream_closer {
        void operator()(std::FILE* stream) const { std::fclose(stream); }
    };

    std::unique_ptr<std::FILE, stream_closer> fp;
    file_kind kind;
    std::string mode;
};

namespace {

// An expired entry is a free one, so nothing needs to be removed on closing. The size limits how
// many files can be open at once.
std::array<std::weak_ptr<open_file>, 8> open_file_table;

// Depends on the order of file_kind: the kinds from disk to serial output must stay together.
bool is_exclusive(file_kind kind) { return kind >= FILE_KIND_DISK && kind <= FILE_KIND_SERIAL_OUT; }

// A key recording that is being played could be lost as easily as a tape.
bool is_medium(file_kind kind) { return is_exclusive(kind) || kind == FILE_KIND_KEY_PLAYBACK; }

std::FILE* stream_of(const file_handle& file) { return file->fp.get(); }

file_handle find_medium(const std::string& path) {
    for (const auto& record : open_file_table) {
        file_handle file = record.lock();
        if (file && is_medium(file->kind) && file_same_path(stream_of(file), path)) return file;
    }
    return nullptr;
}

}  // namespace

file_handle file_open(file_kind kind, const std::string& path, const std::string& mode) {
    const auto free_record = std::ranges::find_if(open_file_table, &std::weak_ptr<open_file>::expired);
    if (free_record == open_file_table.end() || dir_exists(path)) return nullptr;

    // Besides the media themselves, nothing may empty a file that is in use as one.
    if (is_exclusive(kind) || mode.starts_with('w')) {
        if (file_handle medium = find_medium(path)) {
            // Only a disk may be opened twice, and only in the same mode. Both users then get the
            // same handle, with one stream and one position.
            const bool shared = kind == FILE_KIND_DISK && medium->kind == kind && medium->mode == mode;
            return shared ? medium : nullptr;
        }
    }

    std::FILE* stream = std::fopen(path.c_str(), mode.c_str());
    if (!stream) return nullptr;
    auto file = std::make_shared<open_file>(open_file{{stream, {}}, kind, mode});
    *free_record = file;
    return file;
}

bool file_close(file_handle& file) {
    // The caller's handle is empty from here on, even if closing fails.
    const file_handle closing = std::move(file);
    if (!closing) return true;
    // Another user keeps the stream open, so it is only flushed. The last one takes it out of its
    // owner and closes it by hand, because stream_closer would drop the result of fclose().
    return closing.use_count() > 1 ? file_flush(closing) : std::fclose(closing->fp.release()) == 0;
}

size_t file_read(const file_handle& file, byte_span buffer) {
    return buffer.empty() ? 0 : std::fread(buffer.data(), 1, buffer.size(), stream_of(file));
}

bool file_write(const file_handle& file, byte_view data) {
    return data.empty() || std::fwrite(data.data(), 1, data.size(), stream_of(file)) == data.size();
}

int file_getc(const file_handle& file) { return std::fgetc(stream_of(file)); }

bool file_putc(const file_handle& file, uint8_t byte) { return std::fputc(byte, stream_of(file)) != EOF; }

std::optional<std::string> file_read_line(const file_handle& file, size_t limit) {
    std::string line;
    // The newline is kept, and a longer line is continued by the next call: with a limit of 4,
    // "abcdef" comes as "abcd" and then "ef" with its newline.
    while (line.size() < limit && !line.ends_with('\n')) {
        const int byte = file_getc(file);
        if (byte == EOF) break;
        line += static_cast<char>(byte);
    }
    if (line.empty()) return std::nullopt;
    return line;
}

bool file_seek(const file_handle& file, int64_t offset, int origin) {
    return std::fseek(stream_of(file), offset, origin) == 0;
}

int64_t file_tell(const file_handle& file) { return std::ftell(stream_of(file)); }

bool file_flush(const file_handle& file) { return std::fflush(stream_of(file)) == 0; }

std::FILE* file_stream(const file_handle& file) { return stream_of(file); }

void file_flush() { std::fflush(nullptr); }

bool file_truncate(const file_handle& file, int64_t size) {
    // What is still buffered must not land behind the cut later. It may well fail: that is why we cut.
    std::fflush(stream_of(file));
    return filesystem_truncate(stream_of(file), size);
}

bool file_replace(file_kind kind, const std::string& path, byte_view contents) {
    // Has to be tested here, since file_open() below sees only the scratch path.
    if (find_medium(path)) return false;
    file_replacement replacement(path);
    file_handle file = file_open(kind, replacement.scratch_path(), "wb");
    // Closing comes before the commit because buffered data may fail to be written only then; the
    // old file is replaced only after every step has succeeded.
    return file && file_write(file, contents) && file_close(file) && replacement.commit();
}
