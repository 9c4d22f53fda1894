// The USART (ports 20h, 21h), which serves the tape or the RS-232C line, and the files of that line.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "machine/device_file.h"

constexpr std::array<int, 9> SIO_BAUD_RATES{75, 150, 300, 600, 1200, 2400, 4800, 9600, 19200};

/// An index into SIO_BAUD_RATES. Port 6Fh can make it any byte; beyond the table nothing is received.
inline int boot_baudrate = 2;

inline int sio_mode_set = 0;  ///< the mode word has come, so that further writes are commands
inline uint8_t sio_mode = 0;
inline uint8_t sio_command = 0;
inline int sio_rx_ready = 0;
inline uint8_t sio_rx_data = 0;
inline int sio_xoff = 0;
inline int sio_poll_count = 0;

[[nodiscard]] bool sio_open_in(const std::string& name);
[[nodiscard]] bool sio_open_out(const std::string& name);
void sio_close_in();
void sio_close_out();

/// Of the input file; nothing without one.
[[nodiscard]] std::optional<device_progress> sio_tell();

uint8_t sio_in_data();
uint8_t sio_in_status();
void sio_out_data(uint8_t data);
void sio_out_command(uint8_t data);

/// Whether the receiver, or the transmitter, is on and connected to a running tape.
bool sio_receives_tape();
bool sio_sends_tape();

/// Gives the event timing the character period of the line that is selected now.
void sio_set_timing();

/// A character period has passed. True when a character became ready.
[[nodiscard]] bool sio_receive_tick();

void sio_reset();
