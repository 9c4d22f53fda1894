/*
 * Splits, joins, classifies and orders paths by their text alone, without asking the file system.
 * A `path_syntax` gives the separator and says whether drives and two-byte characters exist.
 * Separator searches and case folding both advance by `character_size`, so they step over the
 * second byte of a Shift-JIS character.
 */
#include "platform/path.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "platform/coding.h"

namespace {

constexpr int SPLIT_OVERFLOW_CODE = 706;

size_t character_size(char first, const path_syntax& syntax) {
    // In 0x83 0x5C the second byte equals a backslash; a step of 2 keeps it from being taken for a
    // separator.
    return syntax.double_byte && sjis_is_lead(first) ? 2 : 1;
}

std::vector<size_t> find_separators(std::string_view path, const path_syntax& syntax) {
    std::vector<size_t> places;
    for (size_t i = 0; i < path.size(); i += character_size(path[i], syntax)) {
        if (path[i] == syntax.separator) places.push_back(i);
    }
    return places;
}

/// The length of the path up to and including its last separator.
size_t directory_size(std::string_view path, const path_syntax& syntax) {
    const auto separators = find_separators(path, syntax);
    return separators.empty() ? 0 : separators.back() + 1;
}

bool has_drive(std::string_view path, const path_syntax& syntax) {
    return syntax.drives && path.size() >= 2 && path[1] == ':';
}

std::string fold_case(std::string_view name, const path_syntax& syntax) {
    std::string folded(name);
    for (size_t i = 0; i < folded.size(); i += character_size(folded[i], syntax)) {
        folded[i] = static_cast<char>(std::tolower(static_cast<uint8_t>(folded[i])));
    }
    return folded;
}

}  // namespace

std::optional<path_parts> path_split(std::string_view path, size_t limit, const path_syntax& syntax) {
    if (path.empty() || path.size() >= limit) {
        std::fprintf(stderr, "internal overflow %d\n", SPLIT_OVERFLOW_CODE);
        return std::nullopt;
    }
    const size_t cut = directory_size(path, syntax);
    return path_parts{std::string(path.substr(0, cut)), std::string(path.substr(cut))};
}

std::optional<std::string> path_join(std::string_view directory, std::string_view name, size_t limit,
                                     const path_syntax& syntax) {
    std::string path;
    if (!name.starts_with(syntax.separator) && !has_drive(name, syntax)) {
        path = directory;
        // "a" has directory size 0 against length 1 and gets a separator; "a/" has 2 against 2 and
        // gets none. An empty directory gets none either, so the name stays relative.
        if (directory_size(path, syntax) != path.size()) path += syntax.separator;
    }
    path += name;
    if (path.size() >= limit) return std::nullopt;
    return path;
}

bool path_is_drive_root(std::string_view path, const path_syntax& syntax) {
    if (has_drive(path, syntax)) return path.size() == 2 || (path.size() == 3 && path[2] == syntax.separator);

    const bool on_network =
        syntax.drives && path.size() > 2 && path.starts_with(std::string(2, syntax.separator));
    // The two leading separators and the last character are left out, so a closing separator does
    // not count: `\\server\share` and `\\server\share\` both have one left, `\\server\` has none.
    return on_network && find_separators(path.substr(2, path.size() - 3), syntax).size() == 1;
}

bool path_name_less(std::string_view a, std::string_view b, const path_syntax& syntax) {
    const int order = fold_case(a, syntax).compare(fold_case(b, syntax));
    // Names that differ only in case fall back to byte order, which puts "A" before "a".
    return order != 0 ? order < 0 : a < b;
}
