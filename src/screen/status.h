// The status line: three fields under the screen. Each shows a message for a while, or else its indicator:
// the BASIC mode and the key lamps on the left, the tape and the drives' lamps on the right.
#pragma once

#include <bitset>
#include <string_view>

enum { STATUS_LEFT = 0, STATUS_CENTER = 1, STATUS_RIGHT = 2, STATUS_FIELD_COUNT = 3 };

// Lifetimes of a message, besides a number of real frames.
constexpr int STATUS_KEEP = 0;      ///< until it is replaced
constexpr int STATUS_RELEASE = -1;  ///< the field goes back to its indicator

/// One bit for each field.
using status_mask = std::bitset<STATUS_FIELD_COUNT>;

constexpr status_mask STATUS_ALL_FIELDS{0b111};

void status_init();

/// `text` is in the machine's own one-byte codes; 48 of them are shown.
void status_set_message(int field, int frames, std::string_view text = {});

void status_show_title();
void status_show_state_loaded();

/// After the status line was shown or hidden: has its fields drawn, or its indicators made, again.
void status_invalidate(bool shown);

/// Ages the messages by a frame and follows the machine with the indicators. Returns the fields that need
/// drawing: with `force` all of them, while the status line is hidden none.
status_mask status_frame_update(bool force);

/// Copies fields into their panes on the host's surface.
void draw_status_fields(status_mask fields);

/// Paints the empty status area, or black while it is hidden.
void draw_status_area();
