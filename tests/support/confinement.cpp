/*
 * Runs an action in a thread of its own under Landlock, whose restrictions cannot be lifted again,
 * so the calling thread keeps its access.
 */
#include "support/confinement.h"

#include <fcntl.h>
#include <linux/landlock.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <thread>

namespace {

bool confine_thread_to(const std::string& directory) {
    // MAKE_SYM is taken as the highest bit; doubling it and subtracting one sets it and all lower
    // bits.
    constexpr uint64_t ALL_ACCESS = (LANDLOCK_ACCESS_FS_MAKE_SYM << 1) - 1;
    // A sanitizer's report needs these two.
    constexpr uint64_t CONFINED = ALL_ACCESS & ~(LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_EXECUTE);

    landlock_ruleset_attr rules{};
    rules.handled_access_fs = CONFINED;
    const int ruleset = syscall(SYS_landlock_create_ruleset, &rules, sizeof rules, 0);
    const landlock_path_beneath_attr inside{CONFINED, open(directory.c_str(), O_PATH)};
    // Order matters: an unprivileged thread may restrict itself only after it has given up gaining
    // privileges.
    const bool confined =
        syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &inside, 0) == 0 &&
        prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
    close(inside.parent_fd);
    close(ruleset);
    return confined;
}

}  // namespace

bool run_confined(const std::string& directory, const std::function<void()>& action) {
    bool confined = false;
    std::thread([&] {
        confined = confine_thread_to(directory);
        if (confined) action();
    }).join();
    // False means that the action was not run.
    return confined;
}
