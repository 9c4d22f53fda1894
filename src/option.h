// The reader of options, for the command line and the configuration files alike.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

/// A disk as the command line names it.
struct cmdline_disk {
    std::optional<std::string> name;
    int image = 0;           ///< from 1; 0 when none is given
    bool same_file = false;  ///< named only by a second image number behind drive 1's file
};

inline std::array<cmdline_disk, 2> cmdline_disks;
inline std::string program_name;

constexpr int OPTION_UNKNOWN = 0;
constexpr int OPTION_FATAL = -1;

/// `name` has its dash, and `argument` is null when no word follows. The option only takes effect when
/// `priority` is at least that of the last attempt on its group. Returns the number of words used, or one of
/// the two above.
[[nodiscard]] int option_apply(const std::string& name, const char* argument, int priority);

/// `arguments` begins with the program's name. False after OPTION_FATAL.
[[nodiscard]] bool option_parse_command_line(const std::vector<std::string>& arguments, int priority);

void option_print_help();
