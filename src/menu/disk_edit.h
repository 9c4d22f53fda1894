// The DISK page's dialogs that write to disk image files.
#pragma once

#include <string>

#include "machine/d88.h"
#include "zeph/coded_text.h"

/// Padded to the length of the longest name.
zeph_text menu_image_name(const d88_image_info& image);

/// Offers to rename, protect or format the drive's selected image, or to append a blank one to its file.
void menu_disk_edit(int drive);

/// Asks for a file, beginning at `start`, and gives it a blank image.
void menu_disk_create_blank(const std::string& start);
