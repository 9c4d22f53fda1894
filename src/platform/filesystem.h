// What the operating system knows about files and directories.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

enum file_status { FILE_STAT_MISSING, FILE_STAT_DIRECTORY, FILE_STAT_FILE };

file_status file_stat(const std::string& path);
bool dir_exists(const std::string& path);

/// False also for a pipe or a device, which may block and may never end.
bool file_is_regular(const std::string& path);

/// True when `path` leads to the file that `stream` has open, however it is spelt and through whatever links.
/// The name that it was opened by says nothing: the file may have been renamed or replaced since.
bool file_same_path(std::FILE* stream, const std::string& path);

/// The absolute form of a name, without "." and "..". The file need not exist; an empty name is the
/// current directory.
[[nodiscard]] std::optional<std::string> path_full(const std::string& name);

/// The names in a directory, without "." and "..". None when it cannot be read.
std::vector<std::string> filesystem_list(const std::string& directory);

/// The letters of the host's drives, where it has such things.
std::string filesystem_drives();

/// Sets the length of an open file, past the stream's buffer.
[[nodiscard]] bool filesystem_truncate(std::FILE* stream, int64_t size);

/// New contents for a file, written beside it so that the old ones stay whole until `commit`.
class file_replacement {
public:
    explicit file_replacement(const std::string& path);
    file_replacement(const file_replacement&) = delete;
    file_replacement& operator=(const file_replacement&) = delete;
    ~file_replacement();

    /// Where to write. Empty when the file may not be replaced.
    [[nodiscard]] const std::string& scratch_path() const { return scratch; }

    /// Brings the closed scratch file to the disk and gives it the file's name.
    [[nodiscard]] bool commit();

private:
    std::string target;
    std::string scratch;
};
