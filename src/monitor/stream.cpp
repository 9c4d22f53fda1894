/*
 * Converts the machine's characters for the console and opens the monitor's files, printing the
 * message for a failed open itself so that callers can simply return.
 */
#include "monitor/stream.h"

#include <bitset>

#include "platform/filesystem.h"

namespace {

constexpr char EUC_SINGLE_SHIFT = '\x8E';

constexpr bool is_katakana(uint8_t code) { return code >= 0xA1 && code <= 0xDF; }

// EUC needs 8Eh before a half-width katakana, so B1h goes out as 8Eh B1h. The text may therefore
// grow.
std::string console_text(std::string_view text, char replacement) {
    std::string shown;
    for (const char c : text) {
        // The uint8_t parameter makes the range test work even where char is signed.
        if (is_katakana(c)) shown += EUC_SINGLE_SHIFT;
        shown += c == '\n' || is_katakana(c) || monitor_is_printable(c) ? c : replacement;
    }
    return shown;
}

void report_open_error(const std::string& name) { std::printf("file [%s] can't open\n", name.c_str()); }

}  // namespace

std::string monitor_binary(uint8_t value) { return std::bitset<8>(value).to_string(); }

void monitor_print_text(std::FILE* stream, std::string_view text, char replacement) {
    const std::string bytes = stream == stdout ? console_text(text, replacement) : std::string(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
}

monitor_stream monitor_open(const std::string& name, const char* mode) {
    // On Linux fopen() can open a directory for reading and only the reads fail, so directories
    // are turned away first.
    monitor_stream stream(dir_exists(name) ? nullptr : std::fopen(name.c_str(), mode));
    if (!stream) report_open_error(name);
    return stream;
}

file_handle monitor_create(const std::string& name, const char* mode) {
    file_handle file = file_open(FILE_KIND_DATA, name, mode);
    if (!file) {
        report_open_error(name);
    } else {
        // Has to come before any other operation on the stream.
        std::setvbuf(file_stream(file), nullptr, _IONBF, 0);
    }
    return file;
}

void monitor_report_write_error(const std::string& name) {
    std::printf("file [%s] write error\n", name.c_str());
}
