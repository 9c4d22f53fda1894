// keyconf.ini: the user's own meanings for the host's keys, in sections for SDL's video drivers.
#pragma once

#include <optional>
#include <string>
#include <vector>

inline std::string keyconf;  ///< the file to read in place of keyconf.ini, if not empty

enum host_key_kind { HOST_KEY_SYMBOL, HOST_KEY_SCANCODE };

struct host_key {
    host_key_kind kind;
    int index;
};

struct keyconf_line {
    host_key key;
    int code;
    std::optional<int> numlock_code;
};

/// The sound lines of the sections for `driver`; the others are reported. Nothing without such a section.
[[nodiscard]] std::optional<std::vector<keyconf_line>> event_read_keyconf(const std::string& driver);

/// The key for a name such as "SDLK_SPACE", or for a scancode such as "<49>".
[[nodiscard]] std::optional<host_key> event_sdlk_name_to_keysym(const std::string& word);
