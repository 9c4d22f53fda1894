// The user's files outlive writes that fail, and the built program's sudden death.
#include <gmock/gmock.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "disk_server.h"
#include "support/disk_image.h"
#include "support/monitor_session.h"
#include "text.h"

using testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

// Makes writes to the user's files fail in three ways, or kills the emulator in the middle of its
// work, and then compares the files with what they should hold. The program below sends a byte to
// the tape at port 20h, then writes a sector, then touches port 0B7h. The breakpoints follow that
// order, so expect_files_to_fail() has to come before write_sector(). The tests of failing writes
// call write_files() themselves, because a device may have to be mounted first.
constexpr const char* SAVE_TAPE_AND_SECTOR = R"(
        put 30h,19h
        put 21h,0CEh
        put 21h,11h
        put 20h,'x'
        ld a,2
        ld hl,0
        call write_sector
        out (0B7h),a
)";

constexpr size_t LOG_START = 0x9000;
constexpr uint8_t ST0_ABNORMAL = 0x40;

/// A directory of the user's files, which are all about to be written to.
class FailingWrites : public testing::Test {
protected:
    using directory_contents = std::map<std::string, byte_vector>;

    void SetUp() override {
        write_roms_with_disk_server(home, SAVE_TAPE_AND_SECTOR);
        fs::create_directory(files);
    }

    // Gives back the write permission that a test may have taken, without which the temporary
    // directory couldn't be emptied.
    void TearDown() override { fs::permissions(files, fs::perms::owner_all); }

    void write_files() {
        write_disks(files + "/work.d88", {disk});
        write_file(files + "/tape.cmt", disk_pattern(0x10000, 1));
        write_file(files + "/saved.sta", "an earlier state");
    }

    [[nodiscard]] directory_contents contents() const {
        // The names are compared along with the bytes, so a half-written new file left behind
        // counts as a change too.
        directory_contents found;
        for (const auto& entry : fs::directory_iterator(files)) found[entry.path()] = read_file(entry.path());
        return found;
    }

    monitor_session start() {
        return monitor_session(home,
                               {"-snapdir", files, "-tapesave", files + "/tape.cmt", files + "/work.d88"});
    }

    void expect_files_to_fail(monitor_session& monitor, const std::string& tape_failure) {
        const directory_contents before = contents();
        EXPECT_EQ(monitor.ask("statesave " + files + "/saved.sta"), "statesave failed\n");
        EXPECT_THAT(monitor.ask("snapshot"), HasSubstr("failed"));
        monitor.ask("break out 0x20");
        monitor.ask("go");
        EXPECT_THAT(monitor.program.output(), HasSubstr("tape.cmt : Tape save image " + tape_failure));
        EXPECT_TRUE(contents() == before);
    }

    /// The status that the emulated program gets for its sector.
    static int write_sector(monitor_session& monitor) {
        monitor.ask("break out 0xb7");
        monitor.ask("go");
        const std::string reply = monitor.ask(text_format("read %zu", LOG_START));
        return std::stoi(reply.substr(reply.find("-> ") + 3), nullptr, 16);
    }

    void expect_sector_to_fail(monitor_session& monitor) {
        EXPECT_TRUE(write_sector(monitor) & ST0_ABNORMAL);
        EXPECT_TRUE(read_disks(files + "/work.d88") == std::vector{disk});
    }

    const temp_dir home;
    const std::string files = home / "files";
    const test_disk disk = standard_disk("WORK", 4);
};

TEST_F(FailingWrites, AtAFileSizeLimit) {
    write_files();
    const byte_vector image = disk_bytes({disk});
    const byte_vector& sector = disk.tracks.at(SERVER_WRITE_TRACK)[1].data;
    const rlim_t sector_start =
        std::search(image.begin(), image.end(), sector.begin(), sector.end()) - image.begin();

    // A write that starts at the sector meets the limit before its first byte in the first two
    // rounds. In the third, 100 bytes still fit, which would leave a torn sector in the image if a
    // partial write were left to stand.
    for (const rlim_t size : {sector_start - 100, sector_start, sector_start + 100}) {
        SCOPED_TRACE(size);
        monitor_session monitor = start();
        const rlimit limit{size, size};
        ASSERT_EQ(prlimit(monitor.program.id(), RLIMIT_FSIZE, &limit, nullptr), 0);
        expect_files_to_fail(monitor, "can't write");
        expect_sector_to_fail(monitor);
        // Going over the limit also raises SIGXFSZ, which ends a process by default, so a status
        // of 0 shows that the emulator withstood it.
        EXPECT_EQ(monitor.program.finish().status, 0);
    }
}

TEST_F(FailingWrites, InAReadOnlyDirectory) {
    // The programs that root starts from now on have to respect permissions like anyone's.
    if (geteuid() == 0 && prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE) != 0) {
        GTEST_SKIP() << "root stays almighty";
    }
    write_files();
    for (const char* name : {"/work.d88", "/tape.cmt"}) fs::permissions(files + name, fs::perms::owner_read);
    fs::permissions(files, fs::perms::owner_read | fs::perms::owner_exec);

    monitor_session monitor = start();
    expect_files_to_fail(monitor, "can't open");
    expect_sector_to_fail(monitor);
}

/// Only this process and its children see it.
bool mount_small_device(const std::string& directory) {
    // The ids are read before unshare(), since in a new user namespace without a mapping they come
    // back as the overflow id. A text such as "0 1000 1" makes user 1000 the root of the
    // namespace.
    const std::string user = text_format("0 %u 1", geteuid());
    const std::string group = text_format("0 %u 1", getegid());
    const auto tell = [](const std::string& name, const std::string& text) {
        return static_cast<bool>(std::ofstream("/proc/self/" + name) << text << std::flush);
    };
    // The order is fixed: an ordinary user may write gid_map only after setgroups is denied, and
    // may mount only with the rights that the new namespaces give.
    return unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && tell("setgroups", "deny") && tell("uid_map", user) &&
           tell("gid_map", group) && mount("tmpfs", directory.c_str(), "tmpfs", 0, "size=256k") == 0;
}

TEST_F(FailingWrites, OnAFullDevice) {
    if (!mount_small_device(files)) GTEST_SKIP() << "this system lets no user mount a device";
    write_files();
    // The ballast alone is as large as the whole device, 256 KiB, so it takes what space is left
    // and its own write is cut short.
    std::ofstream(files + "/ballast") << std::string(0x40000, 'x');

    monitor_session monitor = start();
    expect_files_to_fail(monitor, "can't write");
    EXPECT_FALSE(write_sector(monitor) & ST0_ABNORMAL) << "a sector needs no new space";
    umount2(files.c_str(), MNT_DETACH);
}

// Fills the second sector with one value after the other.
constexpr const char* WRITE_FOR_EVER = R"(
again:  ld hl,0A000h
        inc (hl)
        ld de,0A001h
        ld bc,255
        ldir
        ld ix,9000h
        ld a,2
        ld hl,0A000h
        call write_sector
        out (0B7h),a
        jr again
)";

TEST(Killed, LeavesALoadableStateAndTheOtherSectorsIntact) {
    const temp_dir home;
    write_roms_with_disk_server(home, WRITE_FOR_EVER);
    test_disk disk = standard_disk("WORK", 4);
    const std::string image = write_disks(home / "work.d88", {disk});
    std::string commands = "break out 0xb7\n";
    for (int i = 0; i < 2000; ++i) commands += "go\nstatesave saved.sta\n";

    // Each life begins from what the one before has left. The RAM cards make a save take its time.
    std::vector<std::string> arguments{"-extram", "8", image};
    std::mt19937 random(11);
    for (int life = 0; life < 10; ++life) {
        monitor_session monitor(home, arguments);
        monitor.program.send(commands);
        // Waits for the first save, so that there is a whole saved.sta to fall back on when a
        // later one is cut off.
        ASSERT_TRUE(monitor.program.wait_for("succsess"));
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 30'000));
        monitor.program.signal(SIGKILL);
        ASSERT_EQ(monitor.program.wait().status, 128 + SIGKILL);

        const test_disk left = read_disks(image).at(0);
        // The sector under way may be old, new or a mixture, so it is taken as found; everything
        // else on the disk has to match.
        disk.tracks[SERVER_WRITE_TRACK][1].data = left.tracks.at(SERVER_WRITE_TRACK).at(1).data;
        ASSERT_TRUE(left == disk) << "life " << life;
        // From the second life on, the state file alone brings back the machine and its disk, so a
        // torn one would fail the wait above.
        arguments = {"-resumefile", "saved.sta"};
    }
}

}  // namespace
