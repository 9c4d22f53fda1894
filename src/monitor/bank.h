// Memory by the name of its bank, whatever the machine has mapped at the moment. Where a bank has nothing of
// its own, the main CPU's current map shows through. No access here meets a breakpoint.
#pragma once

#include <cstdint>

/// `bank` is the value of an ARG_BANK keyword.
uint8_t monitor_read_bank(int bank, uint16_t address);

/// Writes into ROM too.
void monitor_write_bank(int bank, uint16_t address, uint8_t data);
