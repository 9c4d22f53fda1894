// Bringing the cell screen to the host's display.
#pragma once

/// The next step draws the status area too.
void screen_menu_set_redraw();

/// The next step loads the menu's palette first.
void screen_menu_set_palette_dirty();

/// Shows the current page, which then becomes the one to compare with.
void screen_menu_draw_step();
