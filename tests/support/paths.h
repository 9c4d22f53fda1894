// Where the tests find the project's own files.
#pragma once

#include <string>

std::string source_path(const std::string& name);
std::string build_path(const std::string& name);
