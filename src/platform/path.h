// Cutting and joining paths, over the syntax of the host.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct path_syntax {
    char separator;
    bool drives;       ///< "C:" begins an absolute path
    bool double_byte;  ///< the byte after a Shift-JIS lead byte is never a separator
};

constexpr path_syntax POSIX_PATHS{'/', false, false};
constexpr path_syntax DRIVE_PATHS{'\\', true, true};
constexpr path_syntax HOST_PATHS = POSIX_PATHS;

struct path_parts {
    std::string directory;  ///< with its last separator; empty for a bare name
    std::string name;
};

/// Nothing, and a message, for a path that is empty or not shorter than `limit`.
[[nodiscard]] std::optional<path_parts> path_split(std::string_view path, size_t limit,
                                                   const path_syntax& syntax = HOST_PATHS);

/// An absolute `name` stays as it is. Nothing when the result is not shorter than `limit`.
[[nodiscard]] std::optional<std::string> path_join(std::string_view directory, std::string_view name,
                                                   size_t limit, const path_syntax& syntax = HOST_PATHS);

/// True for a drive, a drive's root and a network share's root: from there one can only go to another drive.
bool path_is_drive_root(std::string_view path, const path_syntax& syntax = HOST_PATHS);

/// The order of a listing: without regard to case, but never equal for different names.
bool path_name_less(std::string_view a, std::string_view b, const path_syntax& syntax = HOST_PATHS);
