/*
 * Helpers for formatting, changing case, comparing and parsing text. Case conversion covers A to Z
 * alone and does not depend on the locale.
 */
#include "text.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

char to_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char to_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string converted(std::string_view text, char (*convert)(char)) {
    std::string result(text);
    std::ranges::transform(result, result.begin(), convert);
    return result;
}

// Refuses trailing characters and the empty word, which the C parsers would turn into 0.
bool used_whole(const std::string& word, const char* end) {
    return !word.empty() && end == word.c_str() + word.size();
}

}  // namespace

std::string text_format(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);

    // The first pass only measures, and uses up the argument list, hence the second `va_start`. A
    // format error gives an empty text.
    std::string text(std::max(length, 0), '\0');
    va_start(arguments, format);
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    va_end(arguments);
    return text;
}

std::string text_upper(std::string_view text) { return converted(text, to_upper); }
std::string text_lower(std::string_view text) { return converted(text, to_lower); }

// 0 means equal and 1 different; it gives no order to sort by.
int strcmp_nocase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, to_lower, to_lower) ? 0 : 1;
}

std::optional<int64_t> text_parse_int(const std::string& word) {
    char* end = nullptr;
    // Base 0 follows the prefix: "0x10" is 16 and "010" is 8. Values too large are clamped to the
    // limits of the type.
    const int64_t value = std::strtoll(word.c_str(), &end, 0);
    return used_whole(word, end) ? std::optional(value) : std::nullopt;
}

std::optional<double> text_parse_real(const std::string& word) {
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    return used_whole(word, end) ? std::optional(value) : std::nullopt;
}
