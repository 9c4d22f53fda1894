// Z80 programs written in the tests themselves.
#pragma once

#include <string>

#include "bytes.h"

/// The bytes that pasmo makes of `source`, from its lowest address on. Throws on a mistake in the source.
byte_vector assemble(const std::string& source);
