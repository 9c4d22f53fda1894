// The RESET page's window of DIP switches.
#pragma once

void menu_dipsw_open();
