// The program's name and version, as the user sees them.
#pragma once

constexpr const char* VELMORA_TITLE = "VELMORA ver 0.6.3";
