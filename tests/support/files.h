// Real files for tests, in a directory that goes away with them.
#pragma once

#include <sys/resource.h>

#include <string>
#include <string_view>

#include "bytes.h"

class temp_dir {
public:
    temp_dir();
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;
    ~temp_dir();

    [[nodiscard]] const std::string& path() const { return root; }
    std::string operator/(const std::string& name) const { return root + "/" + name; }

private:
    std::string root;
};

/// Makes the directories on the way too. Returns `path`.
std::string write_file(const std::string& path, byte_view contents);
std::string write_file(const std::string& path, std::string_view contents);

/// Empty for a file that is not there.
byte_vector read_file(const std::string& path);
std::string read_text(const std::string& path);

/// While it lives, writes beyond `size` bytes of any file fail, as on a full disk.
class file_size_limit {
public:
    explicit file_size_limit(size_t size);
    file_size_limit(const file_size_limit&) = delete;
    file_size_limit& operator=(const file_size_limit&) = delete;
    ~file_size_limit();

private:
    rlimit before{};
};
