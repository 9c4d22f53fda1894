// How input reaches the toolkit while the menu is open. Keys and buttons are KEY88 codes.
#pragma once

void zeph_event_key_press(int code);
void zeph_event_key_release(int code);
void zeph_event_button_press(int code);
void zeph_event_button_release(int code);

/// In dots of the 640x400 frame.
void zeph_event_mouse_motion(int x, int y);

/// Ends `zeph_main`, also one that is only about to start. Safe in a signal handler.
void zeph_request_quit();

/// After the host's screen was opened anew: the palette and every cell are sent again.
void zeph_request_full_redraw();
