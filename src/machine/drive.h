// The two disk drives: the D88 file that each holds, the image selected from it, and where its head is.
// Drives and images count from 0.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "file.h"
#include "machine/d88.h"

constexpr int DRIVE_COUNT = 2;

struct drive_record {
    file_handle fp;  ///< null without a file; equal in both drives when they share one
    bool read_only = false;
    bool over_image = false;     ///< the list is full, and the file may hold more
    bool detect_broken = false;  ///< the list ends at a broken image
    bool empty = true;           ///< the machine sees no disk, though there may be a file
    int selected_image = 0;
    int image_count = 0;
    std::array<d88_image_info, D88_MAX_IMAGES> image;

    int track = 0;    ///< cylinder * 2 + head
    int sec_nr = -1;  ///< sectors on the track; -1 when it is unformatted or unreadable
    int sec = 0;      ///< the sector under the head, counted along the track

    // Offsets in the file.
    int64_t sec_pos = 0;
    int64_t track_top = 0;
    int64_t track_end = 0;  ///< no write may pass it
    int64_t disk_top = 0;
    int64_t disk_end = 0;

    uint8_t protect = D88_WRITABLE;  ///< the image's own, or D88_PROTECT for a read-only file
    uint8_t media = D88_MEDIA_2D;

    [[nodiscard]] bool has_disk() const { return fp && !empty; }
};

inline std::array<drive_record, DRIVE_COUNT> drives;

/// A newly selected image first looks like an open door, for software that waits for a change of disks.
inline int disk_exchange = 0;
inline int disk_changed = 0;  ///< a bit for each drive that is to look so

/// Writes to a read-only file are dropped, instead of refused.
inline int fdc_ignore_readonly = 0;

/// Both also reset the controller. The reset selects each drive's image again, which clears `empty`.
void drive_init();
void drive_reset();

void drive_set_empty(int drive);
void drive_unset_empty(int drive);
void drive_toggle_empty(int drive);
bool drive_check_empty(int drive);

/// False, with the drive ejected, when the file does not open or has no image. An `image` that the file
/// does not have leaves the drive empty with the file open.
[[nodiscard]] bool drive_set_image_file(int drive, const std::string& name, int image, bool read_only);

/// Gives `target` the file of `source`, or ejects it when there is none.
void drive_share_file(int source, int target, int image);

enum drive_selection { DRIVE_SELECTED, DRIVE_NO_FILE, DRIVE_NO_SUCH_IMAGE };

/// Also clears `empty`. Changes nothing on failure.
drive_selection drive_select_image(int drive, int image);

void drive_eject(int drive);
