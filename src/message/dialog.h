// The menu's questions and reports: lines of text over a row of buttons, one dialog at a time. It is built
// from the top down, and every answer closes it before its handler runs.
#pragma once

#include <initializer_list>
#include <string>

#include "zeph/zeph.h"

/// A dialog takes 12 widgets. Any further one is refused, with a message.
void menu_dialog_create();
void menu_dialog_add_label(const zeph_text& text);
void menu_dialog_add_separator();
void menu_dialog_add_button(const zeph_text& text, const zeph_handler& answer = {});

/// RETURN in the entry is an answer.
void menu_dialog_add_entry(const zeph_text& text, int max_bytes, const zeph_handler& answer);

/// The key clicks the button that was just added.
void menu_dialog_add_accel(int key);

/// Shows the dialog, with the focus on its last widget.
void menu_dialog_start();

/// Adds a last button, which ESC clicks, and starts the dialog.
void menu_dialog_finish(const zeph_text& text, const zeph_handler& answer = {});

/// What the entry held when the dialog was answered.
std::string menu_dialog_get_entry();

/// One file of a list in a dialog.
struct menu_file_line {
    const char* prefix;
    std::string name;  ///< empty for no file
};

/// Lines of equal width, so that they stay flush when centred. A name loses what is beyond `name_limit`.
void menu_dialog_add_files(std::initializer_list<menu_file_line> files, int name_limit);
