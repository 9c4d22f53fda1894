// The state of whole devices, as "show" and "set" print it.
#pragma once

void monitor_list_keys();
void monitor_list_palette();
void monitor_list_crtc();
void monitor_list_pio();
void monitor_list_memory_map();
void monitor_list_mixer();
