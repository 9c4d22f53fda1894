// For code that is fed random file names: the kernel keeps it inside one directory.
#pragma once

#include <functional>
#include <string>

/// Runs `action` on a thread that can list, make, change and remove files only in `directory`. This needs no
/// privilege, and binds root too. False, without running it, when the kernel has no Landlock.
[[nodiscard]] bool run_confined(const std::string& directory, const std::function<void()>& action);
