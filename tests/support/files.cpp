/*
 * Gives tests a directory of their own, reads and writes of whole files, and a limit on file size.
 * A failed write throws, while reading a missing file gives an empty result.
 */
#include "support/files.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

// Links are resolved first, so the path matches what the system reports as the current directory.
// mkdtemp then replaces the six X in place.
temp_dir::temp_dir() : root(fs::canonical(fs::temp_directory_path()) / "velmora-XXXXXX") {
    if (!mkdtemp(root.data())) throw std::runtime_error("cannot make " + root);
}

temp_dir::~temp_dir() {
    // The error code keeps remove_all from throwing on a file error, which would end the program
    // in a destructor.
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

std::string write_file(const std::string& path, std::string_view contents) {
    fs::create_directories(fs::absolute(path).parent_path());
    std::ofstream file(path, std::ios::binary);
    // The flush brings a write error out here; the stream's destructor would swallow it.
    if (!(file << contents << std::flush)) throw std::runtime_error("cannot write " + path);
    return path;
}

std::string write_file(const std::string& path, byte_view contents) {
    return write_file(path, std::string(contents.begin(), contents.end()));
}

std::string read_text(const std::string& path) {
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

byte_vector read_file(const std::string& path) {
    const std::string text = read_text(path);
    return {text.begin(), text.end()};
}

file_size_limit::file_size_limit(size_t size) {
    // The signal for a write beyond the limit would otherwise end the process before the write
    // could fail.
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &before);
    // The hard limit stays as it is, so the destructor may raise the soft one again without
    // privilege.
    const rlimit limited{size, before.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limited);
}

file_size_limit::~file_size_limit() { setrlimit(RLIMIT_FSIZE, &before); }
