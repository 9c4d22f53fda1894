// What the monitor's commands share for writing to the console, and for their own files: memory images,
// fonts and BASIC lists, which are not in the table of open files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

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

/// Null, and a message, on failure. Writes are not buffered, so their counts are what the file received.
[[nodiscard]] monitor_stream monitor_open(const std::string& name, const char* mode);

/// False when the host reports only now that data was lost.
[[nodiscard]] bool monitor_close(monitor_stream& stream);

void monitor_report_write_error(const std::string& name);
