// The names of the program's own files, and the search for those that the user names.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

/// Names that are built from a directory and a file name are shorter than this.
constexpr size_t FILENAME_BUILD_LIMIT = 240;

inline std::string file_state;  ///< the state file
inline std::string file_snap;   ///< snapshots, without their number and extension

/// Whether the two names above follow the inserted disks.
inline int filename_sync = 1;

/// A bare name is looked for in the disk directory first.
[[nodiscard]] std::optional<std::string> filename_find_disk_image(const std::string& name);
[[nodiscard]] std::optional<std::string> filename_find_compatrom(const std::string& name);

[[nodiscard]] std::optional<std::string> filename_global_config();
[[nodiscard]] std::optional<std::string> filename_local_config(const std::string& image_name);
[[nodiscard]] std::optional<std::string> filename_keyconf();

/// Name `file_state` and `file_snap` after the inserted disk, or give them their `standard` names. False
/// when that did not fit, and a bare name stands in for it.
bool filename_set_state(bool standard);
bool filename_set_snapshot(bool standard);
