// Pause mode: the machine stands still and the window stays alive.
#pragma once

/// Pause while the window does not have the input focus.
inline int need_focus = 0;

/// The body of MODE_PAUSE.
void pause_main();

void pause_resume();
void pause_to_menu();
void pause_on_focus_lost();
void pause_on_focus_gained();
