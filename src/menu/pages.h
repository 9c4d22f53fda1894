// The ten pages of the menu. All are built anew on every visit, and only then may one be refreshed.
#pragma once

#include "zeph/zeph.h"

zeph_widget* menu_page_reset();
zeph_widget* menu_page_cpu();
zeph_widget* menu_page_screen();
zeph_widget* menu_page_volume();
zeph_widget* menu_page_disk();
zeph_widget* menu_page_key();
zeph_widget* menu_page_mouse();
zeph_widget* menu_page_tape();
zeph_widget* menu_page_misc();
zeph_widget* menu_page_about();

// What a page shows again after a change that was made on another.
void menu_reset_refresh_boot_label();
void menu_disk_refresh();
void menu_tape_refresh();
void menu_misc_refresh_state_name();
void menu_misc_refresh_snapshot_name();

/// Refreshes all that depends on the inserted disks, and lets the boot device follow them.
void menu_disk_changed();
