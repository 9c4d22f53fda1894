// The pictures of the status line. They take the character codes from E0h on, two or three codes each.
#pragma once

#include <cstdint>
#include <string_view>

constexpr uint8_t ICON_FIRST_CODE = 0xE0;

constexpr std::string_view ICON_DRIVE2_IDLE = "\xE0\xE1\xE2";
constexpr std::string_view ICON_DRIVE2_BUSY = "\xE3\xE4\xE5";
constexpr std::string_view ICON_DRIVE1_IDLE = "\xE6\xE7\xE8";
constexpr std::string_view ICON_DRIVE1_BUSY = "\xE9\xEA\xEB";
constexpr std::string_view ICON_TAPE_SET = "\xEC\xED\xEE";
constexpr std::string_view ICON_TAPE_LOADING = "\xEF\xF0\xF1";
constexpr std::string_view ICON_TAPE_SAVING = "\xF2\xF3\xF4";
constexpr std::string_view ICON_CAPS = "\xF5\xF6";
constexpr std::string_view ICON_KANA = "\xF7\xF8";
constexpr std::string_view ICON_ROMAJI = "\xF9\xFA";
constexpr std::string_view ICON_NUMLOCK = "\xFB\xFC";

/// The index into `status_pixel` of a dot of an 8x16 character. A code that no icon has is blank.
uint8_t status_icon_dot(uint8_t code, int x, int y);
