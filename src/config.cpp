/*
 * Turns the command line and the configuration files into settings, then hands the chosen disks to
 * the variables that the rest of the program reads. The command line comes first, then the global
 * file, then one local file. Each line of a file is split into words by config_get_word and passed
 * to option_apply with the priority of its source. The order matters: a local file's path is made
 * from an image's name, so the disks must be looked up before it is read.
 */
#include "config.h"

#include <cstdio>
#include <optional>

#include "dir.h"
#include "file.h"
#include "filename.h"
#include "machine/memory.h"
#include "media.h"
#include "option.h"
#include "state_file.h"
#include "verbose.h"

namespace {

constexpr int COMMAND_LINE_PRIORITY = 2;
constexpr int FILE_PRIORITY = 1;
constexpr size_t LINE_LIMIT = 255;

bool at_line_end(std::string_view text) {
    return text.empty() || text.front() == '\0' || text.front() == '\r' || text.front() == '\n';
}

// Removes `wanted` only if it is the next character. Otherwise `text` stays as it is, so a caller
// can try one character after another.
bool take(std::string_view& text, char wanted) {
    if (!text.starts_with(wanted)) return false;
    text.remove_prefix(1);
    return true;
}

// Does nothing at the line's end, so a backslash that ends a line adds no character.
void move_character(std::string_view& text, std::string& word) {
    if (at_line_end(text)) return;
    word += text.front();
    text.remove_prefix(1);
}

// Starts behind the opening quote and copies blanks and `#` like other characters. If the line
// ends before a closing quote, the word is what was read so far.
void read_quoted(std::string_view& text, std::string& word) {
    while (!at_line_end(text) && text.front() != '"') move_character(text, word);
    if (!take(text, '"')) return;
    if (take(text, '"')) word += '"';
}

// A line is a name with at most one argument; blank lines and comments yield an empty name and are
// skipped. option_apply is expected to return the number of words it used, 1 or 2, and another
// result gives a warning. An argument of `""` counts as none.
void apply_line(std::string_view line, int number, int priority) {
    const std::string name = config_get_word(line);
    if (name.empty()) return;
    const std::string argument = config_get_word(line);
    const bool has_argument = !argument.empty();

    // With a third word the option is not applied at all, and reading goes on with the next line.
    if (has_argument && !config_get_word(line).empty()) {
        std::fprintf(stderr, "warning: too many argument in line %d\n", number);
    } else if (option_apply(name, has_argument ? argument.c_str() : nullptr, priority) != 1 + has_argument) {
        std::fprintf(stderr, "warning: error in line %d\n", number);
    }
}

void config_read_file(const file_handle& file, int priority) {
    int number = 0;
    while (const auto line = file_read_line(file, LINE_LIMIT)) apply_line(*line, ++number, priority);
}

// Must be called again wherever options may have changed verbose_level, since verbose_proc is a
// copy of its lowest bit.
void follow_verbose_level() { verbose_proc = verbose_level & 1; }

void read_config(const std::optional<std::string>& path, const char* label) {
    // Without a path, or if the file can't be opened, the handle is null. Neither is an error: it
    // is reported only in verbose mode, and the settings stay as they were.
    const file_handle file = path ? file_open(FILE_KIND_DATA, *path, "r") : nullptr;
    if (verbose_proc) {
        std::printf(file ? "\"%s\" read and initialize\n" : "\"%s\" open failed\n",
                    path ? path->c_str() : label);
    }
    if (file) config_read_file(file, FILE_PRIORITY);
    follow_verbose_level();
}

void find_disk(int drive) {
    auto& name = cmdline_disks[drive].name;
    if (!name) return;
    const auto path = filename_find_disk_image(*name);
    if (!path) {
        std::printf("\n");
        std::printf("[[[ %-26s ]]]\n", "Open failed");
        std::printf("[[[   drive %d: %-15s ]]]\n\n", drive + 1, name->c_str());
    }
    // Without a match this clears the name, so the drive starts empty.
    name = path;
}

void find_disks() {
    find_disk(0);
    // Drive 1 has been looked up by now, so drive 2 gets the path that was found, or nothing if
    // there was none.
    if (cmdline_disks[1].same_file) {
        cmdline_disks[1].name = cmdline_disks[0].name;
    } else {
        find_disk(1);
    }
}

std::string disk_name(size_t drive) { return cmdline_disks[drive].name.value_or(""); }

void read_local_config() {
    // The first image with a name decides: disk 1, then disk 2, then the tape. The others are not
    // tried, even if the local file of the first can't be opened.
    for (const std::string& image : {disk_name(0), disk_name(1), file_tapeload}) {
        if (image.empty()) continue;
        read_config(filename_local_config(image), "Local Config File");
        return;
    }
}

void print_directories() {
    const std::pair<const char*, const std::string&> directories[] = {
        {"cwd ", dir_get_cwd()},  {"rom ", dir_get_rom()},  {"disk", dir_get_disk()},
        {"tape", dir_get_tape()}, {"snap", dir_get_snap()}, {"stat", dir_get_state()},
        {"gcfg", dir_get_gcfg()}, {"lcfg", dir_get_lcfg()},
    };
    for (const auto& [label, path] : directories) std::printf("%s directory = %s\n", label, path.c_str());
}

}  // namespace

// Quotes may stand in the middle of a word: `a"b c"d` is the single word `ab cd`. An unquoted `#`
// ends the word but stays in `text`, so later calls return an empty word too; `\#` gives the
// character itself.
std::string config_get_word(std::string_view& text) {
    while (take(text, ' ') || take(text, '\t')) {
    }
    std::string word;
    while (!at_line_end(text) && text.front() != ' ' && text.front() != '\t' && text.front() != '#') {
        if (take(text, '"')) {
            read_quoted(text, word);
        } else {
            take(text, '\\');
            move_character(text, word);
        }
    }
    return word;
}

bool config_init(const std::vector<std::string>& arguments) {
    cmdline_disks = {};
    if (!option_parse_command_line(arguments, COMMAND_LINE_PRIORITY)) return false;
    follow_verbose_level();

    // A state file brings its own disks.
    if (resume_flag) cmdline_disks = {};

    if (use_config) read_config(filename_global_config(), "Global Config File");
    find_disks();
    if (use_config) read_local_config();

    for (size_t drive = 0; drive < cmdline_disks.size(); ++drive) {
        file_disk[drive] = disk_name(drive);
        // Images are counted from 1 in the options and from 0 here.
        disk_image_no[drive] = cmdline_disks[drive].image - 1;
        file_disk_readonly[drive] = menu_readonly;
    }
    if (!compatrom_file.empty()) {
        // If the lookup finds nothing, the name is kept as it was given.
        compatrom_file = filename_find_compatrom(compatrom_file).value_or(compatrom_file);
    }
    if (verbose_proc) print_directories();
    return true;
}
