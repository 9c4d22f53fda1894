// Character codings. The emulated machine and its kanji ROM speak Shift-JIS; our sources and the host's
// file names are UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr bool sjis_is_lead(uint8_t byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

/// One character of a host text, and how the screen shows it.
struct host_character {
    std::string host;  ///< its own bytes, which need not be valid UTF-8
    std::string sjis;  ///< one or two bytes, a cell each; "?" when Shift-JIS has no such character
};

/// Joining the `host` members gives `text` again, so a name can be edited without spoiling it.
std::vector<host_character> coding_split(std::string_view text);
