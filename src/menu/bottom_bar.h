// The row under the menu's pages: a quick reset that folds away, the status switch and the ways out.
#pragma once

#include "zeph/zeph.h"

/// Adds F12 and ESC to `keys`, the window's accelerator group.
zeph_widget* menu_create_bottom_bar(zeph_widget* keys);
