// The software keyboard: a window of buttons that hold the machine's keys down, also after the menu is left.
#pragma once

void menu_softkey_open();
