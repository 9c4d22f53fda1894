// The dialog that reports a failed operation on a disk, a tape or another file.
#pragma once

enum menu_error {
    MENU_ERROR_NONE,
    MENU_ERROR_OPEN,
    MENU_ERROR_READ_ONLY,
    MENU_ERROR_BROKEN,
    MENU_ERROR_SEEK,
    MENU_ERROR_WRITE,
    MENU_ERROR_TOO_LONG,
    MENU_ERROR_UNEXPECTED,
};

/// Drives count from 0; a negative one is a file in no drive. MENU_ERROR_NONE shows nothing.
void menu_disk_error_dialog(int drive, menu_error error);
void menu_file_error_dialog(menu_error error);
