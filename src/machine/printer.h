// Parallel printer port: every strobed byte is appended to a host file.
#pragma once

#include <string>

/// Replaces the output file. False when it cannot be opened; the port then drops its bytes.
[[nodiscard]] bool printer_open(const std::string& name);
void printer_close();
void printer_strobe();
