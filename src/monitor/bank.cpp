#include "monitor/bank.h"

#include <utility>

#include "machine/main_board.h"
#include "machine/main_memory.h"
#include "machine/memory.h"
#include "machine/sub_board.h"
#include "monitor/argument.h"
#include "verbose.h"

namespace {

/// Null when `area`, placed at `start`, does not reach `address`.
uint8_t* byte_in(byte_span area, uint16_t start, uint16_t address) {
    const uint16_t offset = address - start;
    return offset < area.size() ? &area[offset] : nullptr;
}

/// The bank's own byte at `address`, if it has one.
uint8_t* locate(int bank, uint16_t address) {
    switch (bank) {
        case KEYWORD_ROM: return byte_in(main_rom, 0, address);
        case KEYWORD_N: return byte_in(n_basic_rom, 0, address);
        case KEYWORD_PCG: return byte_in(pcg_ram, 0, address);
        // The high-speed modes swap the roles of the two memories at F000h.
        case KEYWORD_RAM:
            if (address < HIGH_RAM_START || !highspeed_mode) return &main_ram[address];
            return byte_in(high_ram, HIGH_RAM_START, address);
        case KEYWORD_HIGH:
            if (address >= HIGH_RAM_START && highspeed_mode) return &main_ram[address];
            return byte_in(high_ram, HIGH_RAM_START, address);
        case KEYWORD_EXT0:
        case KEYWORD_EXT1:
        case KEYWORD_EXT2:
        case KEYWORD_EXT3:
            return byte_in(
                byte_span(ext_rom).subspan((bank - KEYWORD_EXT0) * EXT_ROM_BANK_SIZE, EXT_ROM_BANK_SIZE),
                EXT_ROM_START, address);
        case KEYWORD_B:
        case KEYWORD_R:
        case KEYWORD_G:
            if (address < VRAM_START) return nullptr;
            return &main_vram[(address - VRAM_START) * VRAM_ADDRESS_BYTES + (bank - KEYWORD_B)];
        default: return nullptr;
    }
}

/// While it lives, the disk unit does not report accesses outside its memory.
class quiet_io {
public:
    ~quiet_io() { verbose_io = before; }

private:
    const int before = std::exchange(verbose_io, 0);
};

}  // namespace

uint8_t monitor_read_bank(int bank, uint16_t address) {
    if (bank == KEYWORD_SUB) {
        const quiet_io quiet;
        return sub_read(address);
    }
    if (const uint8_t* byte = locate(bank, address)) return *byte;
    return bank == KEYWORD_PCG ? 0xFF : main_read(address);
}

void monitor_write_bank(int bank, uint16_t address, uint8_t data) {
    if (bank == KEYWORD_SUB) {
        const quiet_io quiet;
        sub_write(address, data);
    } else if (uint8_t* byte = locate(bank, address)) {
        *byte = data;
    } else if (bank != KEYWORD_PCG) {
        main_write(address, data);
    }
}
