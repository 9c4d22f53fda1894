/*
 * Emulates the USART's data, status and command ports, feeding a one-byte receiver from the tape
 * or from a serial input file, whichever sys_ctrl selects. Bytes arrive in two ways:
 * sio_receive_tick delivers one per character period, while sio_in_status fetches tape bytes by
 * polling when cmt_intr is off. Both end in deliver, which fills sio_rx_data for sio_in_data to
 * take. Commands and the opening or closing of an input file can change the rate, so they call
 * sio_set_timing.
 */
#include "machine/sio.h"

#include <cstdio>

#include "emu.h"
#include "machine/cmt.h"
#include "machine/intr.h"
#include "machine/main_io.h"
#include "media.h"

namespace {

constexpr uint8_t COMMAND_TRANSMIT = 0x01;
constexpr uint8_t COMMAND_RECEIVE = 0x04;
constexpr uint8_t COMMAND_RESET = 0x40;

constexpr uint8_t STATUS_TX_READY = 0x01;
constexpr uint8_t STATUS_RX_READY = 0x02;
constexpr uint8_t STATUS_TX_EMPTY = 0x04;
constexpr uint8_t STATUS_DATA_SET_READY = 0x80;

constexpr uint8_t XON = 0x11;
constexpr uint8_t XOFF = 0x13;

// With the start and stop bits.
constexpr int SERIAL_CHARACTER_BITS = 10;
constexpr int TAPE_CHARACTER_BITS = 11;

constexpr int POLLS_PER_BYTE = 2;

device_input serial_in(FILE_KIND_SERIAL_IN, "Serial input file", "Serial input  [EOF]");
device_output serial_out(FILE_KIND_SERIAL_OUT, "Serial output file");

int sio_baud = 0;
int sio_bits = 0;

bool serial_selected() { return sys_ctrl & SYS_RS232C; }
bool tape_running() { return !serial_selected() && (sys_ctrl & SYS_MOTOR); }
bool receiving() { return sio_command & COMMAND_RECEIVE; }
bool transmitting() { return sio_command & COMMAND_TRANSMIT; }

// A rate of 0 makes sio_receive_tick refuse every character, so an index past the table just
// silences the line.
int serial_baud() { return boot_baudrate < std::ssize(SIO_BAUD_RATES) ? SIO_BAUD_RATES[boot_baudrate] : 0; }

int tape_baud() {
    if (cmt_speed != 0) return cmt_speed;
    return (sys_ctrl & SYS_TAPE_1200_BAUD) ? 1200 : 600;
}

std::optional<uint8_t> read_serial_byte() {
    if (!serial_in.can_read()) return std::nullopt;
    const auto byte = serial_in.read();
    if (!byte && emu_get_mode() != MODE_MENU) {
        std::printf(" (( %s : Serial input file EOF ))\n", file_serialin.c_str());
    }
    return byte;
}

bool deliver(std::optional<uint8_t> byte) {
    if (!byte) return false;
    sio_rx_data = *byte;
    sio_rx_ready = 1;
    return true;
}

void poll_tape() {
    // Counts only the status reads that could yield a byte, as the earlier tests cut the increment
    // off. Of those, every second one fetches: the count goes to 1 and returns, then to 2, fetches
    // and falls back to 0.
    if (serial_selected() || cmt_intr || !cmt_can_read() || ++sio_poll_count < POLLS_PER_BYTE) return;
    sio_poll_count = 0;
    deliver(cmt_read_byte());
}

void clear_receiver() {
    sio_rx_ready = 0;
    RS232C_flag = 0;
}

}  // namespace

bool sio_open_in(const std::string& name) {
    sio_close_in();
    if (!serial_in.open(name)) return false;
    if (!serial_in.rewind()) {
        std::printf("\n[[[ Serial input image access error ]]]\n\n");
        serial_in.close();
    }
    sio_set_timing();
    return serial_in.is_open();
}

bool sio_open_out(const std::string& name) { return serial_out.open(name); }

void sio_close_in() {
    if (!serial_in.is_open()) return;
    serial_in.close();
    sio_set_timing();
}

void sio_close_out() { serial_out.close(); }

std::optional<device_progress> sio_tell() { return serial_in.tell(); }

uint8_t sio_in_data() {
    clear_receiver();
    return sio_rx_data;
}

uint8_t sio_in_status() {
    uint8_t status = STATUS_DATA_SET_READY | STATUS_TX_EMPTY;
    if (receiving()) {
        // Polling comes first, so a byte fetched by this very read already shows as ready.
        poll_tape();
        if (sio_rx_ready) status |= STATUS_RX_READY;
    }
    if (transmitting() && (serial_selected() || cmt_has_save_image())) status |= STATUS_TX_READY;
    return status;
}

void sio_out_data(uint8_t data) {
    if (!transmitting()) return;
    if (serial_selected()) {
        // Flow control sent by the program also steers the input file: after XOFF,
        // sio_receive_tick reads nothing from it until XON. The character itself is still written
        // out.
        if (data == XON || data == XOFF) sio_xoff = data == XOFF;
        serial_out.write(data);
    } else {
        cmt_write_byte(data);
    }
}

void sio_out_command(uint8_t data) {
    if (!sio_mode_set) {
        sio_mode_set = 1;
        sio_mode = data;
        return;
    }
    // A reset clears sio_mode_set, so the next write is taken as a mode again. It leaves no
    // receive bit in sio_command, which also empties the receiver below.
    if (data & COMMAND_RESET) {
        sio_mode_set = sio_mode = sio_rx_data = 0;
        sio_command = COMMAND_RESET;
    } else {
        sio_command = data;
    }
    if (!receiving()) clear_receiver();
    sio_set_timing();
}

bool sio_receives_tape() { return receiving() && tape_running(); }
bool sio_sends_tape() { return transmitting() && tape_running(); }

void sio_set_timing() {
    const bool listening = receiving() && (serial_in.is_open() || cmt_has_load_image());
    if (listening && serial_selected()) {
        sio_baud = serial_baud();
        sio_bits = SERIAL_CHARACTER_BITS;
    } else if (listening && tape_running()) {
        sio_baud = tape_baud();
        sio_bits = TAPE_CHARACTER_BITS;
    } else {
        sio_baud = sio_bits = 0;
    }
    intr_set_sio_rate(sio_baud, sio_bits);
}

bool sio_receive_tick() {
    // While the last byte is still waiting, nothing is read from file or tape, so this path
    // overwrites no character.
    if (sio_baud == 0 || !receiving() || sio_rx_ready) return false;
    if (serial_selected()) return !sio_xoff && deliver(read_serial_byte());
    return cmt_intr && deliver(cmt_receive(sio_baud, sio_bits));
}

void sio_reset() {
    sio_mode = sio_command = sio_rx_data = 0;
    sio_mode_set = sio_rx_ready = sio_xoff = sio_poll_count = 0;
}
