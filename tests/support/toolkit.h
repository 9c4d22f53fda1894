// A user in front of the widget toolkit: reads its screen, presses keys and clicks.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "zeph/cell.h"
#include "zeph/widget.h"

// Each of these redraws first, as the toolkit's loop would have done by then.

zeph_cell toolkit_cell(zeph_point at);

/// `width` cells from `from`: ASCII as it is, '#' for anything else.
std::string toolkit_text(zeph_point from, int width);

/// The whole screen in that form, for a failure message.
std::string toolkit_screen();

/// The first place, in reading order, where the text shows.
std::optional<zeph_point> toolkit_find(const zeph_text& text);
bool toolkit_shows(const zeph_text& text);

void toolkit_move_mouse(zeph_point to);

/// The left button goes down, and stays down.
void toolkit_hold(zeph_point at);

void toolkit_click(zeph_point at);

/// Fails the test when the text does not show.
void toolkit_click(const zeph_text& text);

void toolkit_key(int code, int times = 1);
void toolkit_type(std::string_view keys);
