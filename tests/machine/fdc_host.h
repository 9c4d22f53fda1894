// The tests' side of the disk controller: its ports, with time passing between the accesses.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "machine/drive.h"
#include "machine/fdc.h"
#include "machine/sub_board.h"
#include "support/disk_image.h"
#include "support/files.h"

// First command bytes, and their flags.
constexpr uint8_t READ_DATA = 0x06, READ_DELETED = 0x0C, READ_DIAGNOSTIC = 0x02, READ_ID = 0x0A;
constexpr uint8_t WRITE_DATA = 0x05, WRITE_DELETED = 0x09, WRITE_ID = 0x0D;
constexpr uint8_t SEEK = 0x0F, RECALIBRATE = 0x07, SENSE_INTERRUPT = 0x08, SENSE_DEVICE = 0x04,
                  SPECIFY = 0x03;
constexpr uint8_t MT = 0x80, MFM = 0x40, SK = 0x20;

struct sector_command {
    // An int, because OR-ing two uint8_t flags gives an int, and a braced initializer refuses to
    // narrow that to uint8_t unless it is a constant.
    int code = MFM | READ_DATA;
    uint8_t unit = 0;
    uint8_t c = 0, h = 0, r = 1, n = 1;
    uint8_t eot = 16;
    uint8_t dtl = 0xFF;

    [[nodiscard]] byte_vector bytes() const {
        // The second byte carries the head in bit 2 above the unit: h = 1 on unit 0 gives 4. The
        // whole of h goes out again as part of the ID to look for.
        return {static_cast<uint8_t>(code),
                static_cast<uint8_t>((h & 1) << 2 | unit),
                c,
                h,
                r,
                n,
                eot,
                0x0E,
                dtl};
    }
};

struct fdc_answer {
    byte_vector data;
    byte_vector result;
};

class fdc_host : public testing::Test {
protected:
    static constexpr int ACCESS_STATES = 16;
    // take cannot reach this count, so its loop ends only with the interrupt of the result.
    static constexpr size_t UNTIL_END = SIZE_MAX;

    // The drives are globals that outlive a test, while googletest builds a new fixture for each
    // one.
    fdc_host() { drive_init(); }

    void insert(const std::vector<test_disk>& disks, int image = 0, bool read_only = false) {
        insert_bytes(disk_bytes(disks), image, read_only);
    }

    void insert_bytes(const byte_vector& file, int image = 0, bool read_only = false) {
        // The drive lets go of its file first, since the same path is written anew. Drive 1 is not
        // touched, so a test that shared the file with it has to eject it there itself.
        drive_eject(0);
        ASSERT_TRUE(drive_set_image_file(0, write_file(path, file), image, read_only));
    }

    void pass(int states) {
        // Rounds up to whole steps: pass(220) runs 14 of them, which is 224 states.
        for (int i = 0; i < states; i += ACCESS_STATES) {
            fdc_run(ACCESS_STATES);
            elapsed += ACCESS_STATES;
        }
    }

    uint8_t in(uint8_t port) {
        const uint8_t value = sub_in(port);
        pass(ACCESS_STATES);
        return value;
    }

    void out(uint8_t value) {
        sub_out(0xFB, value);
        pass(ACCESS_STATES);
    }

    template <class Condition>
    void pass_until(Condition condition) {
        for (const int64_t start = elapsed; !condition(); pass(ACCESS_STATES)) {
            // Turns a controller that hangs into a failed test.
            if (elapsed - start > 10'000'000) throw std::runtime_error("the controller does not answer");
        }
    }

    uint8_t ready_status() {
        pass_until([] { return sub_in(0xFA) & 0x80; });
        return sub_in(0xFA);
    }

    /// Waits for an interrupt. False when it is that of the result.
    bool byte_wanted() {
        pass_until([] { return fdc_intr_request; });
        // Bit 5 is set during the data transfer and clear once the result is due.
        return sub_in(0xFA) & 0x20;
    }

    void send(const byte_vector& command) {
        for (const uint8_t byte : command) {
            // Bits 6 and 5 must be clear: the controller is taking bytes from the CPU and no
            // transfer is running.
            EXPECT_EQ(ready_status() & 0x60, 0);
            out(byte);
        }
    }

    byte_vector take(size_t count) {
        byte_vector data;
        while (data.size() < count && byte_wanted()) data.push_back(in(0xFB));
        return data;
    }

    void give(byte_view data) {
        for (const uint8_t byte : data) {
            // Once the result is due, its interrupt stays up until the result is read, so the rest
            // of the data is dropped without touching the port.
            if (byte_wanted()) out(byte);
        }
    }

    void terminal_count() { in(0xF8); }

    byte_vector result() {
        byte_vector bytes;
        while ((ready_status() & 0x60) == 0x40) bytes.push_back(in(0xFB));
        return bytes;
    }

    byte_vector ask(const byte_vector& command) {
        send(command);
        return result();
    }

    byte_vector stop() {
        terminal_count();
        // Waits out the rest of the sector until the result is due. A command that has already
        // ended by itself passes at once, so read can stop either kind.
        EXPECT_FALSE(byte_wanted());
        return result();
    }

    /// Sends the terminal count after `count` bytes.
    fdc_answer read(const sector_command& command, size_t count = UNTIL_END) {
        send(command.bytes());
        const byte_vector data = take(count);
        return {data, stop()};
    }

    byte_vector write(const sector_command& command, byte_view data) {
        send(command.bytes());
        give(data);
        return stop();
    }

    byte_vector seek(uint8_t cylinder, uint8_t unit = 0) {
        send({SEEK, unit, cylinder});
        pass_until([] { return fdc_intr_request; });
        // The sense command acknowledges the interrupt and returns ST0 and the cylinder reached.
        return ask({SENSE_INTERRUPT});
    }

    /// ST0 to ST2.
    static byte_vector status_of(const byte_vector& result) {
        // A result of another length comes back whole, so that a failed comparison shows it.
        return result.size() == 7 ? byte_vector(result.begin(), result.begin() + 3) : result;
    }

    static byte_vector joined(const std::vector<byte_vector>& parts) {
        byte_vector all;
        for (const byte_vector& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    }

    const temp_dir folder;
    const std::string path = folder / "disk.d88";
    // Counts the states that went by through pass; a direct call of fdc_run is not included.
    int64_t elapsed = 0;
};
