// The real menu of a whole emulator, worked by a script of keys and clicks.
#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "machine/key88.h"
#include "support/emulator.h"
#include "support/toolkit.h"

constexpr int RESET_PAGE = KEY88_F1;
constexpr int CPU_PAGE = KEY88_F2;
constexpr int SCREEN_PAGE = KEY88_F3;
constexpr int VOLUME_PAGE = KEY88_F4;
constexpr int DISK_PAGE = KEY88_F5;
constexpr int KEY_PAGE = KEY88_F6;
constexpr int MOUSE_PAGE = KEY88_F7;
constexpr int TAPE_PAGE = KEY88_F8;
constexpr int MISC_PAGE = KEY88_F9;
constexpr int ABOUT_PAGE = KEY88_F10;

class menu_fixture : public testing::Test {
protected:
    menu_fixture();

    /// Gives the main ROM that version character.
    void set_rom_version(char version);

    test_emulator emulator;
};

/// Opens the menu and runs `script` in it, without the menu's pauses. A menu that is still open afterwards
/// is closed, but no other mode is requested.
void visit(const std::function<void()>& script);

/// The same, beginning with the key of a page.
void visit(int page, const std::function<void()>& script);

/// False once something has ended the visit.
bool menu_stays_open();

testing::AssertionResult shows(const zeph_text& text);

/// Clicks on one text after the other.
void click(std::initializer_list<zeph_text> texts);

/// Clicks `columns` to the right of where `text` begins, and `rows` below.
void click_near(const zeph_text& text, int columns, int rows = 0);

/// Replaces the text of the entry that has the focus.
void retype(const std::string& text);

/// In a file selection: types `name`, and confirms it.
void enter_file(const std::string& name);
