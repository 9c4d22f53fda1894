// A D88 file, and then the controller's commands and the editing functions on it.
//
// Input: a byte of settings, a part with the steps, and the file.
#include <filesystem>

#include "fuzz/harness.h"
#include "machine/drive.h"
#include "machine/fdc.h"
#include "state.h"
#include "support/disk_image.h"
#include "support/files.h"
#include "verbose.h"

namespace {

constexpr const char* FILE_NAME = "input.d88";
// The two limits bound the time for one input. Edits have their own, lower one.
constexpr int STEP_LIMIT = 64;
constexpr int EDIT_LIMIT = 4;
constexpr int ACCESS_STATES = 32;

// Bits of the settings byte that starts an input.
enum : uint8_t { WAIT = 0x01, READ_ONLY = 0x02, IGNORE_READ_ONLY = 0x04, EXCHANGE = 0x08, VERBOSE = 0x10 };

// The scripts in fuzz_prepare hold these values as bytes, so a new order changes what existing
// inputs do. STEP_COUNT must stay last, as it is the range for the choice.
enum : uint8_t { SEND, TAKE, GIVE, FINISH, ACCESS, PASS, SELECT, RELOAD, EDIT, STEP_COUNT };
enum : uint8_t { APPEND, PROTECT, RENAME, UNFORMAT, FORMAT, FIND, EDIT_COUNT };

/// Lets time pass from event to event. The status, or 0 when the controller does not get ready.
uint8_t await_request() {
    int states = ACCESS_STATES;
    for (int events = 0; events < 100; ++events) {
        // The controller says how long until its next event. The lower bound keeps time moving if
        // that is 0 or less, and the loop gives up after 100 events.
        states = std::max(fdc_run(states), ACCESS_STATES);
        if (fdc_read_status() & FDC_STATUS_RQM) return fdc_read_status();
    }
    return 0;
}

// A byte is written even if the controller did not get ready, so writes at a bad moment are tried
// too.
void send(byte_view bytes) {
    for (const uint8_t byte : bytes) {
        await_request();
        fdc_write_data(byte);
    }
}

/// The data of a sector, in whichever direction it goes.
void transfer(int count) {
    // Ends early when the controller leaves the execution phase, so a count larger than the sector
    // does no harm to the steps that follow.
    for (; count > 0 && await_request() & FDC_STATUS_EXM; --count) {
        if (fdc_read_status() & FDC_STATUS_DIO) {
            fdc_read_data();
        } else {
            // The low byte of the count serves as data, so neighbouring bytes differ.
            fdc_write_data(count);
        }
    }
}

void take_result() {
    // The bound ends the loop even if the controller goes on offering results.
    for (int i = 0; i < 8 && await_request() & FDC_STATUS_DIO; ++i) fdc_read_data();
}

// Touches the controller without waiting for it. The low two bits choose the action and the rest
// is the data: 0Dh writes a 3.
void access(uint8_t value) {
    switch (value % 4) {
        case 0: fdc_read_data(); break;
        case 1: fdc_write_data(value / 4); break;
        case 2: fdc_terminal_count(); break;
        default: fdc_run(value);
    }
}

/// Mostly one that a small file has.
int take_image(fuzz_input& steps) {
    const int number = steps.byte();
    // Lets through one number beyond the largest, to try the range check. Anything higher becomes
    // 0 or 1.
    return number <= D88_MAX_IMAGES + 1 ? number : number % 2;
}

// The image number is taken before the action, even if the action has no use for it. SELECT, 0, 1,
// 0 therefore puts image 1 into drive 0.
void select(int drive, fuzz_input& steps) {
    const int image = take_image(steps);
    switch (steps.below(5)) {
        case 0: drive_select_image(drive, image); break;
        case 1: drive_share_file(drive ^ 1, drive, image); break;
        case 2: drive_toggle_empty(drive); break;
        case 3: drive_reset(); break;
        default: drive_eject(drive);
    }
}

// Saves the controller, resets the drives, and loads it back. It may come in the middle of a
// transfer, and both directions must succeed even then.
void reload() {
    fuzz_require(statesave_to("fdc.sta", statesave_fdc));
    drive_reset();
    fuzz_require(stateload_from("fdc.sta", stateload_fdc));
    fdc_resume();
}

void control(int step, fuzz_input& steps) {
    switch (step) {
        case SEND: return send(steps.take(steps.below(10)));
        case TAKE: return take_result();
        // At most 4095 bytes.
        case GIVE: return transfer(steps.number(2) % 0x1000);
        case FINISH: fdc_terminal_count(); return take_result();
        case ACCESS: return access(steps.byte());
        // Up to 255 * 4096 states, about a million.
        case PASS: fdc_run(steps.byte() << 12); return;
        case SELECT: return select(steps.below(DRIVE_COUNT), steps);
        // Stands for RELOAD alone, since fuzz_run handles EDIT itself.
        default: return reload();
    }
}

d88_result edit(fuzz_input& steps) {
    // If a drive has the file, the edit goes through its handle and names the drive. Otherwise the
    // file is opened just for this edit and closed at the end.
    const int holder = drives[0].fp ? 0 : drives[1].fp ? 1 : D88_NO_DRIVE;
    const file_handle file =
        holder == D88_NO_DRIVE ? file_open(FILE_KIND_DISK, FILE_NAME, "r+b") : drives[holder].fp;
    const int image = take_image(steps);
    switch (steps.below(EDIT_COUNT)) {
        case APPEND: return d88_append_blank(file, holder);
        case PROTECT: return d88_set_protect(file, holder, image, steps.flag() ? D88_PROTECT : D88_WRITABLE);
        case RENAME: return d88_rename(file, holder, image, fuzz_text(steps.take(steps.below(20))));
        case UNFORMAT: return d88_unformat(file, holder, image);
        case FORMAT: return d88_format(file, holder, image);
        // Has to be the last label, because no jump to a case may skip the initialization of
        // offset.
        default: int64_t offset = 0; return d88_find_image(file, image, offset);
    }
}

test_disk small_disk() {
    test_disk disk{"SMALL"};
    for (int track = 0; track < 3; ++track) disk.tracks[track] = standard_track(track, 3 - track);
    return disk;
}

/// What copy protections put on a disk.
test_disk odd_disk() {
    const byte_vector data(128);
    test_disk disk{"ODD", D88_WRITABLE, D88_MEDIA_2DD};
    // Each sector strays in its own way: a deleted mark, a bad data CRC, no data at all, a bad ID
    // CRC with a single byte, and an FM sector with a foreign ID that claims a larger size than
    // its 128 bytes.
    disk.tracks[0] = {{0, 0, 1, 0, data, D88_DENSITY_MFM, D88_MARK_DELETED},
                      {0, 0, 2, 0, data, D88_DENSITY_MFM, D88_MARK_NORMAL, D88_STATUS_DATA_CRC},
                      {0, 0, 3, 0, {}, D88_DENSITY_MFM, D88_MARK_NORMAL, D88_STATUS_NO_DATA},
                      {0, 0, 4, 0, {1}, D88_DENSITY_MFM, D88_MARK_NORMAL, D88_STATUS_ID_CRC},
                      {0xFF, 0, 1, 6, data, D88_DENSITY_FM}};
    disk.tracks[1] = {};
    return disk;
}

// A nine-byte command for sector 1, some data, a reload in the middle of the transfer, more data,
// and then the terminal count and the result.
byte_vector sector_steps(uint8_t code, uint8_t n) {
    return {SEND, 9, code, 0, 0, 0, 1, n, 3, 14, 0x80, GIVE, 200, 0, RELOAD, GIVE, 0, 4, FINISH};
}

}  // namespace

fuzz_corpus fuzz_prepare() {
    // The number after SEND tells how many bytes follow: SEND, 2, 4Ah, 0 sends two. After EDIT
    // comes an image number and then the function.
    std::vector<byte_vector> scripts{
        {SEND, 6, 0x4D, 0, 0, 2, 14, 0xE5, SEND, 8, 0, 0, 1, 0, 0, 0, 2, 0, FINISH, SEND, 2, 0x4A, 0, TAKE},
        {SEND, 3,    0x03, 0xDF, 0x03, SEND, 3,    0x0F, 0,    1, PASS,   99, SEND, 1, 0x08,
         TAKE, SEND, 2,    0x04, 0,    TAKE, SEND, 2,    0x07, 0, SELECT, 0,  1,    0},
        {EDIT, 0, PROTECT, 1, EDIT, 1, RENAME, 2, 'A', 'B', EDIT, 0, UNFORMAT, EDIT, 0, FORMAT},
        {EDIT, 0, APPEND, EDIT, 1, FORMAT, SELECT, 1, 1, 1},
    };
    for (const uint8_t code : {0xC6, 0x6C, 0x42, 0xC5, 0x49, 0x51}) {
        for (const uint8_t n : {0, 1}) scripts.push_back(sector_steps(code, n));
    }
    const byte_vector files[] = {disk_bytes({small_disk()}),
                                 disk_bytes({odd_disk(), test_disk{"LOCKED", D88_PROTECT, D88_MEDIA_2HD}})};

    fuzz_corpus corpus;
    // The 4 scripts above and 12 sector scripts, with 2 files and 2 settings each, make 64 seeds.
    for (const byte_vector& script : scripts) {
        for (const byte_vector& file : files) {
            for (const uint8_t settings : {0, WAIT | VERBOSE}) {
                // The layout has to match the order in which fuzz_run reads: one byte, a part with
                // its own length, and the rest.
                corpus.seeds.push_back(fuzz_join({{settings}, fuzz_part(script), file}));
            }
        }
    }
    return corpus;
}

void fuzz_run(fuzz_input input) {
    const uint8_t settings = input.byte();
    fuzz_input steps(input.part());
    // Written anew for each input, because edits and commands change the file.
    write_file(FILE_NAME, input.rest());

    // The drives and the global switches are set for each input, so the result does not depend on
    // the inputs before it.
    drive_init();
    fdc_wait = (settings & WAIT) != 0;
    fdc_ignore_readonly = (settings & IGNORE_READ_ONLY) != 0;
    disk_exchange = (settings & EXCHANGE) != 0;
    verbose_fdc = fdc_debug_mode = (settings & VERBOSE) != 0;
    // The second drive shares the file only if the first accepted it. A rejected file still gets
    // its steps, which then meet empty drives.
    if (drive_set_image_file(0, FILE_NAME, 0, settings & READ_ONLY)) drive_share_file(0, 1, 0);

    for (int count = 0, edits = 0; count < STEP_LIMIT && edits < EDIT_LIMIT && !steps.empty(); ++count) {
        // Only an edit may change the length of the file. Whatever the controller does, formatting
        // included, must stay within the existing bytes.
        const auto size = std::filesystem::file_size(FILE_NAME);
        if (const int step = steps.below(STEP_COUNT); step == EDIT) {
            edit(steps);
            ++edits;
        } else {
            control(step, steps);
            fuzz_require(std::filesystem::file_size(FILE_NAME) == size);
        }
    }
    // Releases the handles, so that the next input can start with a new file of the same name.
    for (int drive = 0; drive < DRIVE_COUNT; ++drive) drive_eject(drive);
}
