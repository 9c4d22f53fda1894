// The host files behind the tape, the serial line and the printer.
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

/// A failure is reported with the file's `title`, unless the menu is there to do that.
[[nodiscard]] file_handle device_open(file_kind kind, const std::string& name, const char* mode,
                                      const char* title);

/// Also rewinds the file. Nothing when it cannot seek.
[[nodiscard]] std::optional<int64_t> device_measure(const file_handle& file);

/// Nothing without a file.
[[nodiscard]] std::optional<device_progress> device_tell(const file_handle& file, int64_t size, bool at_end);

/// Tells the user on the status line that an input file is used up.
void device_show_end(const char* text);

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
