/*
 * Builds the paths of the program's own files from a directory and a name, and looks for files
 * that the user names by trying to open them in one directory after another. State and snapshot
 * names come from the inserted disk's image name, cut down to its last part and given a new
 * suffix. A path that would not fit gives nothing, which the two setters turn into a bare name.
 */
#include "filename.h"

#include <vector>

#include "dir.h"
#include "file.h"
#include "media.h"
#include "platform/path.h"

namespace {

constexpr size_t DISK_EXTENSION_SIZE = 4;

std::optional<std::string> in_directory(const std::string& directory, const std::string& name) {
    return path_join(directory, name, FILENAME_BUILD_LIMIT);
}

std::optional<std::string> filename_from_image_name(const std::string& image_name,
                                                    const std::string& directory, const std::string& suffix) {
    const auto parts = path_split(image_name, FILENAME_BUILD_LIMIT);
    if (!parts) return std::nullopt;

    std::string name = parts->name;
    // "game.d88" with the suffix ".sta" becomes "game.sta", while "game.img" keeps its ending and
    // becomes "game.img.sta".
    if (name.ends_with(".d88") || name.ends_with(".D88")) name.resize(name.size() - DISK_EXTENSION_SIZE);
    return in_directory(directory, name + suffix);
}

/// The first of `directories` in which `name` can be read.
std::optional<std::string> search(file_kind kind, const std::vector<std::string>& directories,
                                  const std::string& name) {
    for (const auto& directory : directories) {
        auto path = in_directory(directory, name);
        // The handle is a temporary, so the trial lets go of the file at once. A path too long to
        // build ends the search with nothing, without a look at later directories.
        if (!path || file_open(kind, *path, "rb")) return path;
    }
    return std::nullopt;
}

bool name_after_disk(std::string& name, bool standard, const std::string& directory,
                     const std::string& standard_base, const std::string& suffix) {
    // The second drive counts when the first is empty. With both empty, `standard_base` is used.
    const std::string& disk = file_disk[0].empty() ? file_disk[1] : file_disk[0];
    const auto built =
        filename_from_image_name(standard || disk.empty() ? standard_base : disk, directory, suffix);
    name = built.value_or(standard_base + suffix);
    return built.has_value();
}

}  // namespace

std::optional<std::string> filename_find_disk_image(const std::string& name) {
    const auto parts = path_split(name, FILENAME_BUILD_LIMIT);
    if (!parts) return std::nullopt;
    if (parts->directory.empty()) return search(FILE_KIND_DISK, {dir_get_disk(), dir_get_cwd()}, name);
    return search(FILE_KIND_DISK, {dir_get_cwd()}, name);
}

std::optional<std::string> filename_find_compatrom(const std::string& name) {
    return search(FILE_KIND_DATA, {"", dir_get_rom()}, name);
}

std::optional<std::string> filename_global_config() { return in_directory(dir_get_gcfg(), "velmora.ini"); }

std::optional<std::string> filename_local_config(const std::string& image_name) {
    return filename_from_image_name(image_name, dir_get_lcfg(), ".ini");
}

std::optional<std::string> filename_keyconf() { return in_directory(dir_get_gcfg(), "keyconf.ini"); }

bool filename_set_state(bool standard) {
    return name_after_disk(file_state, standard, dir_get_state(), "velmora", ".sta");
}

bool filename_set_snapshot(bool standard) {
    return name_after_disk(file_snap, standard, dir_get_snap(), "save", "");
}
