// The TALO engine. Its chips catch up before every register write, so each write is heard from its own
// sample on. The SSG has the first three mixer channels, and the FM part the next one, or two on the YM2608.
#pragma once

#include "sound/engine.h"

std::unique_ptr<sound_engine> ym2203_start(const sound_chip_config& config);
std::unique_ptr<sound_engine> ym2608_start(const sound_chip_config& config);
