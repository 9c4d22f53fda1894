// The host files behind the tape, the serial line and the printer. One that cannot be opened is reported by
// its `title`, unless the menu is there to do that.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "file.h"

/// How far an input file has been read. Both are 0 once its end has been met.
struct device_progress {
    int64_t position = 0;
    int64_t size = 0;
};

/// A file that is read byte by byte.
class device_input {
public:
    /// `end_notice` goes to the status line when the file is used up.
    device_input(file_kind of_kind, const char* called, const char* end_notice)
        : kind(of_kind), title(called), notice(end_notice) {}

    /// `rewind` must follow.
    [[nodiscard]] bool open(const std::string& name);
    void close() { file.reset(); }
    [[nodiscard]] bool is_open() const { return file != nullptr; }

    /// Also measures the file. False when it cannot seek.
    [[nodiscard]] bool rewind();

    /// Reads on only when the file goes on with just these bytes.
    [[nodiscard]] bool skip_if(byte_view expected);

    /// It is open, and its end has not been met.
    [[nodiscard]] bool can_read() const { return file && !at_end; }
    std::optional<uint8_t> read();

    /// Nothing without a file.
    [[nodiscard]] std::optional<device_progress> tell() const;

private:
    file_kind kind;
    const char* title;
    const char* notice;
    file_handle file;
    device_progress progress;
    bool at_end = false;
};

/// A file that bytes are appended to, each at once. Without a file they are dropped.
class device_output {
public:
    device_output(file_kind of_kind, const char* called) : kind(of_kind), title(called) {}

    [[nodiscard]] bool open(const std::string& file_name);
    void close();
    [[nodiscard]] bool is_open() const { return file != nullptr; }

    /// Only the first failure of an opened file is reported.
    void write(uint8_t byte);

private:
    void report_failure();

    file_kind kind;
    const char* title;
    file_handle file;
    std::string name;
    bool failed = false;
};
