/*
 * Keeps the program's directories and builds the listings for the file selection. dir_init() has
 * to come first: it fixes the current directory and the home, from which the others take their
 * defaults. The getters return references to the stored strings, so a later setter changes what a
 * caller sees through them.
 */
#include "dir.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "platform/filesystem.h"
#include "platform/path.h"

namespace {

constexpr size_t LISTING_PATH_LIMIT = 237;
constexpr const char* PARENT = "..";

std::string dir_cwd;
std::string dir_gcfg;
std::string dir_lcfg;
std::string dir_rom;
std::string dir_disk;
std::string dir_tape;
std::string dir_snap;
std::string dir_state;

std::string inside(const std::string& directory, const std::string& name) {
    // With the largest size_t as its limit, path_join() has no cause to refuse for length, and the
    // dereference relies on that.
    return *path_join(directory, name, std::numeric_limits<size_t>::max());
}

bool dir_store(std::string& directory, const std::string& name) {
    const auto path = path_full(name);
    if (path) directory = *path;
    return path.has_value();
}

// A variable that is set wins without a look at whether its directory exists. Otherwise the
// subdirectory of the home is taken if it is there, else the current directory.
bool dir_init_one(std::string& directory, const char* variable, const char* subdirectory) {
    if (const char* named = std::getenv(variable)) return dir_store(directory, named);
    const std::string under_home = inside(dir_gcfg, subdirectory);
    return dir_store(directory, dir_exists(under_home) ? under_home : dir_cwd);
}

dir_entry directory_entry(const std::string& name) { return {DIR_ENTRY_DIRECTORY, name, "[" + name + "]"}; }

dir_entry drive_entry(char letter) {
    // The braces make a string of two characters, such as "A:"; parentheses would ask for a
    // repeated character.
    const std::string drive{letter, ':'};
    return {DIR_ENTRY_DRIVE, drive + HOST_PATHS.separator, "<" + drive + ">"};
}

bool comes_before(const dir_entry& a, const dir_entry& b) {
    if (a.kind != b.kind) return a.kind < b.kind;
    // Yields false when both names are "..", as the sort requires that no entry comes before
    // itself.
    if (a.name == PARENT || b.name == PARENT) return b.name != PARENT;
    return path_name_less(a.name, b.name);
}

}  // namespace

bool dir_init() {
    const char* home = std::getenv("VELMORA_HOME");
    // The order matters, since each step uses directories stored before it. The first failure ends
    // the chain, and the directories after it are not set.
    return dir_store(dir_cwd, ".") && dir_store(dir_gcfg, home ? home : dir_cwd) &&
           dir_init_one(dir_lcfg, "VELMORA_INI_DIR", "INI") &&
           dir_init_one(dir_rom, "VELMORA_ROM_DIR", "ROM") &&
           dir_init_one(dir_disk, "VELMORA_DISK_DIR", "DISK") &&
           dir_init_one(dir_tape, "VELMORA_TAPE_DIR", "TAPE") &&
           dir_init_one(dir_snap, "VELMORA_SNAP_DIR", "SNAP") &&
           dir_init_one(dir_state, "VELMORA_STATE_DIR", "STATE");
}

const std::string& dir_get_cwd() { return dir_cwd; }
const std::string& dir_get_gcfg() { return dir_gcfg; }
const std::string& dir_get_lcfg() { return dir_lcfg; }
const std::string& dir_get_rom() { return dir_rom; }
const std::string& dir_get_disk() { return dir_disk; }
const std::string& dir_get_tape() { return dir_tape; }
const std::string& dir_get_snap() { return dir_snap; }
const std::string& dir_get_state() { return dir_state; }

void dir_set_rom(const std::string& path) { dir_rom = path; }
void dir_set_disk(const std::string& path) { dir_disk = path; }
void dir_set_tape(const std::string& path) { dir_tape = path; }
void dir_set_snap(const std::string& path) { dir_snap = path; }
void dir_set_state(const std::string& path) { dir_state = path; }

std::optional<dir_list> dir_open(const std::string& path) {
    if (path.size() >= LISTING_PATH_LIMIT) return std::nullopt;
    const std::string directory = path.empty() ? "." : path;

    // The way up is there also when the directory cannot be read, or the user would be stuck in it.
    dir_list list{directory_entry(PARENT)};
    for (const auto& name : filesystem_list(directory)) {
        const bool is_directory = dir_exists(inside(directory, name));
        list.push_back(is_directory ? directory_entry(name) : dir_entry{DIR_ENTRY_FILE, name, name});
    }
    // Drives are offered where ".." leads no further: at a root, or in a directory that does not
    // exist.
    if (path_is_drive_root(directory) || !dir_exists(directory)) {
        for (const char letter : filesystem_drives()) list.push_back(drive_entry(letter));
    }
    std::ranges::sort(list, comes_before);
    return list;
}
