/*
 * Wraps POSIX calls and std::filesystem to classify files, list directories, make names absolute
 * and replace a file in one step. `file_replacement` resolves links and creates a scratch file
 * beside the target; the caller writes and closes it, and `commit` renames it over the target.
 * Without a successful commit the destructor deletes the scratch file.
 */
#include "platform/filesystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr mode_t NEW_FILE_MODE = 0666;
constexpr mode_t PERMISSION_BITS = 0777;
constexpr int LINK_DEPTH_LIMIT = 40;

std::optional<struct stat> stat_of(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? std::optional(status) : std::nullopt;
}

// Replacing a link would cut it off from its file, so it is the file that gets replaced.
fs::path follow_links(fs::path path) {
    std::error_code error;
    for (int depth = 0; depth < LINK_DEPTH_LIMIT && fs::is_symlink(path, error); ++depth) {
        // A relative link counts from its own directory, while an absolute one replaces the whole
        // left side of `/`: from /a/b, "c" gives /a/c and "/d" gives /d. The depth limit ends
        // links that lead in a circle.
        path = path.parent_path() / fs::read_symlink(path, error);
    }
    return path;
}

mode_t mode_of_new_files() {
    // The mask can only be read by setting it, so it is put back at once. A mask of 022 turns 0666
    // into 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return NEW_FILE_MODE & ~mask;
}

bool sync_to_disk(const std::string& path) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return false;
    const bool synced = fsync(descriptor) == 0;
    // `close` stands first so that the descriptor is released even when the sync failed.
    return close(descriptor) == 0 && synced;
}

}  // namespace

file_status file_stat(const std::string& path) {
    const auto status = stat_of(path);
    if (!status) return FILE_STAT_MISSING;
    return S_ISDIR(status->st_mode) ? FILE_STAT_DIRECTORY : FILE_STAT_FILE;
}

bool dir_exists(const std::string& path) { return file_stat(path) == FILE_STAT_DIRECTORY; }

bool file_is_regular(const std::string& path) {
    const auto status = stat_of(path);
    return status && S_ISREG(status->st_mode);
}

bool file_same_path(std::FILE* stream, const std::string& path) {
    struct stat opened {};
    const auto named = stat_of(path);
    return named && fstat(fileno(stream), &opened) == 0 && named->st_dev == opened.st_dev &&
           named->st_ino == opened.st_ino;
}

std::optional<std::string> path_full(const std::string& name) {
    std::error_code error;
    const fs::path absolute = fs::absolute(name.empty() ? "." : name, error);
    if (error) return std::nullopt;

    const fs::path path = absolute.lexically_normal();
    // Normalizing "/a/b/." leaves "/a/b/", whose last separator is cut here. One that the caller
    // wrote at the end of the name stays.
    const bool keep_separator = path.has_filename() || name.ends_with(fs::path::preferred_separator);
    return keep_separator ? path : path.parent_path();
}

std::vector<std::string> filesystem_list(const std::string& directory) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(directory, error), end; !error && entry != end;
         entry.increment(error)) {
        names.push_back(entry->path().filename());
    }
    return names;
}

std::string filesystem_drives() { return {}; }

bool filesystem_truncate(std::FILE* stream, int64_t size) { return ftruncate(fileno(stream), size) == 0; }

file_replacement::file_replacement(const std::string& path) : target(follow_links(path)) {
    // A rename would get past the old file's write protection, and would put a file in place of a device.
    const auto old = stat_of(target);
    if (old && (!S_ISREG(old->st_mode) || access(target.c_str(), W_OK) != 0)) return;

    std::string name = fs::path(target).parent_path() / ".velmora-XXXXXX";
    const int descriptor = mkstemp(name.data());
    if (descriptor < 0) return;
    // mkstemp creates the file for its owner alone, so the old file's permissions, or those of a
    // new file, have to be set.
    fchmod(descriptor, old ? old->st_mode & PERMISSION_BITS : mode_of_new_files());
    close(descriptor);
    scratch = name;
}

file_replacement::~file_replacement() {
    if (!scratch.empty()) unlink(scratch.c_str());
}

bool file_replacement::commit() {
    // The sync precedes the rename, so the name passes to contents already written out. With an
    // empty scratch path the open fails and the target stays untouched.
    if (!sync_to_disk(scratch) || std::rename(scratch.c_str(), target.c_str()) != 0) return false;
    scratch.clear();
    return true;
}
