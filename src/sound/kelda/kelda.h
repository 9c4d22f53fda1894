// The KELDA engine. It renders each frame as one block, so a register write is heard from the start of the
// frame in which it is made. Its two mixer channels, left and right, carry all that the chip plays.
#pragma once

#include <memory>

#include "sound/engine.h"

std::unique_ptr<sound_engine> kelda2203_start(const sound_chip_config& config);
std::unique_ptr<sound_engine> kelda2608_start(const sound_chip_config& config);
