// Paints the toolkit's cell screen on the host's surface: those cells of its current page that differ from
// the other page.
#pragma once

/// Chooses the drawer for the size of the open display.
void draw_menu_select();

void screen_draw_menu();

/// Draws all of the status fields too.
void screen_draw_menu_and_status();
