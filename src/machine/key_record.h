// Recording the keys, the mouse and the disk changes of every frame, and playing them back.
#pragma once

#include <string>

// An empty name is no file.
inline std::string file_record;
inline std::string file_playback;

/// A file that cannot be opened is reported, and the machine runs without it.
void keyboard_record_open();
void keyboard_record_close();

/// Once a real frame.
void keyboard_record_update();
