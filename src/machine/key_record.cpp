/*
 * Writes one fixed-size record for each frame of the running machine, and reads such records back
 * into the key matrix, the mouse motion and the drives. Keys and motion are stored whole in each
 * record, but a drive's byte only tells of a change against the last recorded disk. Opening
 * therefore has to reset that memory before the first frame. Playback ends by itself at the end of
 * its file, and a failed write reports an error and closes the recording.
 */
#include "machine/key_record.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

#include "emu.h"
#include "file.h"
#include "machine/drive.h"
#include "machine/key_matrix.h"
#include "machine/mouse.h"
#include "screen/status.h"
#include "verbose.h"

namespace {

/// One frame. It begins with the rows of the matrix, and its words have their high byte first.
using key_record = std::array<uint8_t, 24>;

// The 16 rows fill bytes 0 to 15, so the motion begins at 16 and four bytes from 20 on are left
// for the drives.
constexpr size_t RECORD_MOUSE_DX = 16;
constexpr size_t RECORD_MOUSE_DY = 18;
constexpr size_t RECORD_DRIVES = 20;

// Any other value of a drive's byte is an image, counted from 1.
constexpr int8_t DISK_UNCHANGED = 0;
constexpr int8_t DISK_NONE = -1;

constexpr int EOF_NOTICE_FRAMES = 240;

file_handle key_record_fp;
file_handle key_playback_fp;
// The disk that the last record left in each drive, in the coding of the drive's byte.
std::array<int8_t, DRIVE_COUNT> recorded_disk;

void put_motion(key_record& record, size_t offset, int motion) {
    // Only the low 16 bits are kept. A motion of -2 is stored as FFh FEh, and get_motion() turns
    // FFFEh back into -2 through its signed return type.
    record[offset] = motion >> 8;
    record[offset + 1] = motion;
}

int16_t get_motion(const key_record& record, size_t offset) {
    return record[offset] << 8 | record[offset + 1];
}

int8_t take_disk_change(int drive) {
    const bool empty = !drives[drive].fp || drive_check_empty(drive);
    const int8_t disk = empty ? DISK_NONE : drives[drive].selected_image + 1;
    if (disk == recorded_disk[drive]) return DISK_UNCHANGED;
    recorded_disk[drive] = disk;
    return disk;
}

void play_disk_change(int drive, int8_t change) {
    if (change == DISK_NONE) drive_set_empty(drive);
    // DISK_UNCHANGED passes both tests by. The images count from 0 in the drive, so a byte of 2
    // selects image 1.
    if (change > 0) drive_select_image(drive, change - 1);
}

/// The last frames reach the file only now, so closing it can fail too.
void end_record(bool written) {
    // The close stands first in the condition, so that the file is closed even when a write has
    // already failed.
    if (!file_close(key_record_fp) || !written) {
        std::printf("Can't write Record file <%s>\n", file_record.c_str());
    }
}

void record_frame() {
    key_record record{};
    std::copy(key_scan.begin(), key_scan.end(), record.begin());
    put_motion(record, RECORD_MOUSE_DX, mouse_dx);
    put_motion(record, RECORD_MOUSE_DY, mouse_dy);
    for (int drive = 0; drive < DRIVE_COUNT; ++drive) record[RECORD_DRIVES + drive] = take_disk_change(drive);

    if (!file_write(key_record_fp, record)) end_record(false);
}

void play_frame() {
    key_record record;
    // A record cut short counts as the end too, and none of it reaches the machine.
    if (file_read(key_playback_fp, record) < record.size()) {
        std::printf(" (( %s : Playback file EOF ))\n", file_playback.c_str());
        status_set_message(STATUS_CENTER, EOF_NOTICE_FRAMES, "Playback  [EOF]");
        key_playback_fp.reset();
        return;
    }
    std::copy_n(record.begin(), key_scan.size(), key_scan.begin());
    mouse_dx = get_motion(record, RECORD_MOUSE_DX);
    mouse_dy = get_motion(record, RECORD_MOUSE_DY);
    // The byte becomes signed on the way into the call, which makes FFh DISK_NONE again.
    for (int drive = 0; drive < DRIVE_COUNT; ++drive) play_disk_change(drive, record[RECORD_DRIVES + drive]);
}

void open_playback() {
    key_playback_fp = file_open(FILE_KIND_KEY_PLAYBACK, file_playback, "rb");
    if (!key_playback_fp) {
        std::printf("Can't open <%s>\nKey-Input PlayBack is invalid\n", file_playback.c_str());
    } else if (verbose_proc) {
        std::printf("Key-Input Playback file <%s> ... OK\n", file_playback.c_str());
    }
}

void open_record() {
    key_record_fp = file_open(FILE_KIND_KEY_RECORD, file_record, "wb");
    if (!key_record_fp) {
        std::printf("Can't open <%s>\nKey-Input Record is invalid\n", file_record.c_str());
    } else if (verbose_proc) {
        std::printf("Key-Input Record file <%s> ... OK\n", file_record.c_str());
    }
}

}  // namespace

void keyboard_record_open() {
    // Playback thus learns in the first record of each drive that holds a disk, while an empty one
    // is recorded as unchanged.
    recorded_disk.fill(DISK_NONE);
    if (!file_playback.empty()) open_playback();
    if (!file_record.empty()) open_record();
}

void keyboard_record_close() {
    if (key_playback_fp) {
        key_playback_fp.reset();
        // With the name gone, the next keyboard_record_open() does not start the same file over.
        file_playback.clear();
    }
    if (key_record_fp) {
        end_record(true);
        file_record.clear();
    }
}

void keyboard_record_update() {
    if (emu_get_mode() != MODE_EXEC) return;
    // Recording comes first, so with both files open it takes the input as it stood before
    // playback replaces it.
    if (key_record_fp) record_frame();
    if (key_playback_fp) play_frame();
}
