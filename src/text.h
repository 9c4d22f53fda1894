// Formatting, comparing and parsing of text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// printf into a string.
[[gnu::format(printf, 1, 2)]] std::string text_format(const char* format, ...);

/// ASCII letters only; every other byte stays.
std::string text_upper(std::string_view text);
std::string text_lower(std::string_view text);

/// 0 when the two are equal without regard to case, else 1.
int strcmp_nocase(std::string_view a, std::string_view b);

/// The whole word as a decimal, 0x hexadecimal or 0 octal number. One beyond 64 bits saturates.
std::optional<int64_t> text_parse_int(const std::string& word);
std::optional<double> text_parse_real(const std::string& word);
