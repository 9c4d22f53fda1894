// Changing disks, tapes and the serial and printer files, and the names that are shown and saved for them.
// Drives count from 0. Every change first takes out what was there, so a failure leaves nothing in.
#pragma once

#include <array>
#include <string>

constexpr int IMAGE_NOT_GIVEN = -1;

// An empty name is no file.
inline std::array<std::string, 2> file_disk;
inline std::array<int, 2> file_disk_readonly{};
inline std::array<int, 2> disk_image_no{IMAGE_NOT_GIVEN, IMAGE_NOT_GIVEN};
inline std::string file_tapeload;
inline std::string file_tapesave;
inline std::string file_serialin;
inline std::string file_serialout;
inline std::string file_printer;

/// Whether disks are inserted read-only, from the command line and in the menu.
inline int menu_readonly = 0;

/// At start-up and after a state load: inserts the disks that the names above ask for, and forgets the name
/// of one that fails. A file of several images fills drive 2 too, unless the user chose an image.
void run_insert_disks();

/// Likewise for the tape, serial and printer files. Their names stay, whatever happens.
void media_open_devices();
void media_close_devices();

/// For when every medium is closed for good: a name would make it look as if it were still in.
void media_forget_names();

/// Makes a file the boot disk: its first image in drive 1 and its second, if any, in drive 2.
[[nodiscard]] bool media_open_disk(std::string name, bool readonly);
[[nodiscard]] bool media_insert_disk(int drive, std::string name, int image, bool readonly);
[[nodiscard]] bool media_share_disk(int source, int target, int image);
void media_eject_disk(int drive);
void media_eject_all();

[[nodiscard]] bool media_set_tapeload(const std::string& name);
[[nodiscard]] bool media_set_tapesave(const std::string& name);
[[nodiscard]] bool media_set_serialin(const std::string& name);
[[nodiscard]] bool media_set_serialout(const std::string& name);
[[nodiscard]] bool media_set_printer(const std::string& name);
[[nodiscard]] bool media_rewind_tapeload();

void media_unset_tapeload();
void media_unset_tapesave();
void media_unset_serialin();
void media_unset_serialout();
void media_unset_printer();
