// What the monitor's commands share for writing to the console, and for their own files: memory images,
// fonts and BASIC lists. Those it reads are plain streams; those it writes are in the table of open files,
// so that no command can empty a disk image, tape, serial or printer file that is in use.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "file.h"

/// Stands on the console for a character of the machine that it cannot show.
inline char textscr_char = 'X';

constexpr bool monitor_is_printable(uint8_t code) { return code >= 0x20 && code <= 0x7E; }

/// Eight digits, bit 7 first.
std::string monitor_binary(uint8_t value);

/// Writes text in the machine's codes: unchanged to a file, and as EUC to standard output.
void monitor_print_text(std::FILE* stream, std::string_view text, char replacement);

struct monitor_stream_closer {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};

using monitor_stream = std::unique_ptr<std::FILE, monitor_stream_closer>;

/// For reading. Null, and a message, on failure.
[[nodiscard]] monitor_stream monitor_open(const std::string& name, const char* mode);

/// For writing: null, and the same message, also for a file in use as a medium. Writes are not buffered, so
/// their counts are what the file received.
[[nodiscard]] file_handle monitor_create(const std::string& name, const char* mode);

void monitor_report_write_error(const std::string& name);
