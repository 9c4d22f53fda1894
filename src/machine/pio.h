// The link between the main board and the disk unit: two 8255s wired crosswise, A to B and each half of C to
// the other half. Its accesses also tell when one CPU waits for the other, so they hand the thread over.
#pragma once

#include <array>
#include <cstdint>

enum pio_side { PIO_SIDE_MAIN = 0, PIO_SIDE_SUB = 1 };
enum pio_ab { PIO_PORT_A = 0, PIO_PORT_B = 1 };
enum pio_half { PIO_C_UPPER = 0, PIO_C_LOWER = 1 };
enum pio_direction : int { PIO_INPUT = 0, PIO_OUTPUT = 1 };

/// A control byte with this bit is a mode word; without it, it sets or clears a bit of port C.
constexpr uint8_t PIO_MODE_WORD = 0x80;

struct pio_port {
    pio_direction type = PIO_INPUT;
    bool exist = false;   ///< A and B: written, and not yet read by the other side
    bool cont_f = false;  ///< lower half of C: the next read of C hands over
    uint8_t data = 0;     ///< a nibble in the halves of C
};

inline std::array<std::array<pio_port, 2>, 2> pio_AB;  ///< by pio_side and pio_ab
inline std::array<std::array<pio_port, 2>, 2> pio_C;   ///< by pio_side and pio_half

void pio_reset();

uint8_t pio_read_ab(pio_side side, pio_ab port);
void pio_write_ab(pio_side side, pio_ab port, uint8_t data);
uint8_t pio_read_c(pio_side side);
void pio_write_c(pio_side side, uint8_t data);

/// The control port: one of the two below, by PIO_MODE_WORD.
void pio_write_control(pio_side side, uint8_t data);
void pio_set_c_bit(pio_side side, uint8_t data);
void pio_set_mode(pio_side side, uint8_t data);

[[nodiscard]] bool statesave_pio();
[[nodiscard]] bool stateload_pio();
