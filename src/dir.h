// The program's directories, and directory listings for the file selection.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

/// Finds the directories from the VELMORA_ environment variables.
[[nodiscard]] bool dir_init();

const std::string& dir_get_cwd();
const std::string& dir_get_gcfg();  ///< home, with the global configuration files
const std::string& dir_get_lcfg();  ///< the configuration files of single disks
const std::string& dir_get_rom();
const std::string& dir_get_disk();
const std::string& dir_get_tape();
const std::string& dir_get_snap();
const std::string& dir_get_state();

void dir_set_rom(const std::string& path);
void dir_set_disk(const std::string& path);
void dir_set_tape(const std::string& path);
void dir_set_snap(const std::string& path);
void dir_set_state(const std::string& path);

/// In the order of a listing.
enum dir_entry_kind { DIR_ENTRY_DRIVE, DIR_ENTRY_DIRECTORY, DIR_ENTRY_FILE };

/// Both texts are in the host's coding.
struct dir_entry {
    dir_entry_kind kind;
    std::string name;
    std::string display;  ///< "[name]" for a directory, "<A:>" for a drive
};

using dir_list = std::vector<dir_entry>;

/// Drives, then directories with ".." first, then files. An empty path is the current directory. Nothing
/// for a path that is too long.
[[nodiscard]] std::optional<dir_list> dir_open(const std::string& path);
