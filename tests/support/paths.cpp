/*
 * Joins names to SOURCE_DIR and BUILD_DIR, macros that must be string literals.
 */
#include "support/paths.h"

std::string source_path(const std::string& name) { return SOURCE_DIR "/" + name; }
std::string build_path(const std::string& name) { return BUILD_DIR "/" + name; }
