/*
 * Plays a cassette image into the emulated machine byte by byte, and appends saved bytes to
 * another image. Each tape byte comes from `read_tape`, which for a T88 image steps over the tags
 * and adds up the silence before the byte. `cmt_receive` turns that silence into character periods
 * and holds the byte back until they have passed, while `cmt_read_byte` ignores it. The block and
 * wait counters are shared by these paths, so `cmt_check_image` must set them before the first
 * read.
 */
#include "machine/cmt.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "machine/main_memory.h"
#include "machine/sio.h"
#include "verbose.h"

namespace {

constexpr char T88_HEADER[] = "PC-8801 Tape Image(T88)";  ///< with its NUL

enum { TAG_END = 0x0000, TAG_BLANK = 0x0100, TAG_DATA = 0x0101, TAG_SPACE = 0x0102, TAG_MARK = 0x0103 };

constexpr uint32_t DATA_HEAD_SIZE = 12;
constexpr uint32_t SILENCE_TAG_SIZE = 8;
constexpr int64_t T88_TICKS_PER_SECOND = 4800;

/// Longer than the longest wait at any rate, and short enough to be multiplied by every rate.
constexpr int64_t MAX_SILENCE = int64_t{1} << 47;

constexpr uint8_t RECORD_MARK = ':';

device_input load_image(FILE_KIND_TAPE_LOAD, "Tape load image", "Tape Read  [EOF]");
device_output save_image(FILE_KIND_TAPE_SAVE, "Tape save image");

bool cmt_is_t88 = false;

/// The bytes left in the T88 data tag. After the end tag or a broken one it runs below zero, and the rest of
/// the file counts as data.
int64_t cmt_block_left = 0;

uint32_t cmt_skip_count = 0;
int cmt_saved_wait = 0;

/// Bytes beyond the end of the file count as 0, which makes a missing tag the end tag.
uint32_t read_number(int size) {
    // Little-endian: the bytes 01 01 give 0x0101, a data tag.
    uint32_t number = 0;
    for (int i = 0; i < size; ++i) number |= uint32_t{load_image.read().value_or(0)} << (8 * i);
    return number;
}

void skip(uint32_t size) {
    while (size > 0 && load_image.read()) --size;
}

/// False for a tag after which there are no more.
bool parse_tag(int64_t& silence) {
    const uint32_t id = read_number(2);
    const uint32_t size = read_number(2);
    switch (id) {
        case TAG_END: return false;
        case TAG_DATA:
            // Without a full head there is no telling where the data starts. `cmt_block_left`
            // stays 0 here, and the decrement in `read_tape` then takes it below zero.
            if (size < DATA_HEAD_SIZE) return false;
            skip(DATA_HEAD_SIZE);
            // A tag with a head and no data leaves 0, so the loop in `read_tape` goes on to the
            // next tag.
            cmt_block_left = size - DATA_HEAD_SIZE;
            return true;
        case TAG_BLANK:
        case TAG_SPACE:
        case TAG_MARK:
            if (size != SILENCE_TAG_SIZE) return false;
            skip(4);
            // Capped after each tag, so that a long run of silences cannot overflow the sum.
            silence = std::min(silence + read_number(4), MAX_SILENCE);
            return true;
        default: skip(size); return true;
    }
}

struct tape_byte {
    std::optional<uint8_t> value;
    int64_t silence = 0;  ///< before it, in T88 ticks
};

tape_byte read_tape() {
    tape_byte next;
    if (!load_image.can_read()) return next;
    if (cmt_is_t88) {
        while (cmt_block_left == 0 && parse_tag(next.silence)) {
        }
        // Counts the byte about to be read. After a failed `parse_tag` it makes -1, which stops
        // any further search for tags.
        --cmt_block_left;
    }
    next.value = load_image.read();
    // Only tape bytes count, not tags, so the count can be replayed through `cmt_read_byte` after
    // a state load.
    if (next.value) ++cmt_read_count;
    return next;
}

int cmt_delay_ticks(int64_t silence, int baud, int character_bits) {
    // One second of silence at 1200 baud with 11-bit characters: 4800 * 1200 / 4800 / 11 = 109,
    // and the result is 110. The 1 added below keeps the wait above 0, without which `cmt_receive`
    // would never hand over the held byte.
    const int64_t characters = silence * baud / T88_TICKS_PER_SECOND / character_bits;
    return static_cast<int>(std::min<int64_t>(characters + 1, std::numeric_limits<int>::max()));
}

/// The bytes of one machine-code record, which add up to 0.
class record_reader {
public:
    record_reader() {
        while (load_image.can_read() && cmt_read_byte() != RECORD_MARK) {
        }
    }

    /// 0 beyond the end of the tape.
    uint8_t next() {
        const uint8_t byte = cmt_read_byte().value_or(0);
        sum += byte;
        return byte;
    }

    bool checksum_holds() {
        next();
        // A record's bytes and its checksum add up to 0 modulo 256. Beyond the end `next` adds
        // nothing, so a cut record could pass by its sum alone.
        return load_image.can_read() && sum == 0;
    }

private:
    uint8_t sum = 0;
};

/// False after the end record, and on a fault.
bool load_data_record(uint16_t& address) {
    record_reader record;
    const int count = record.next();
    for (int i = 0; i < count; ++i) {
        const uint8_t byte = record.next();
        // Tested before the write, so that the 0 standing for a missing byte does not reach
        // memory.
        if (!load_image.can_read()) return false;
        main_write(address++, byte);
    }
    // Bytes are in memory before the checksum is known, and a mismatch only stops the loading.
    return count > 0 && record.checksum_holds();
}

}  // namespace

bool cmt_open_load(const std::string& name) {
    cmt_close_load();
    if (!load_image.open(name)) {
        cmt_end_resume();
        return false;
    }
    sio_set_timing();
    return cmt_check_image();
}

bool cmt_open_save(const std::string& name) { return save_image.open(name); }

void cmt_close_load() {
    if (!load_image.is_open()) return;
    load_image.close();
    sio_set_timing();
    cmt_read_count = 0;
}

void cmt_close_save() { save_image.close(); }

bool cmt_check_image() {
    if (!load_image.is_open()) return false;
    cmt_read_count = 0;
    if (load_image.rewind()) {
        cmt_is_t88 = load_image.skip_if(bytes_of({T88_HEADER, sizeof T88_HEADER}));
        // Must be 0 before the replay below, so that its first read looks for a tag.
        cmt_block_left = 0;
        while (cmt_read_count < cmt_skip_count && cmt_read_byte()) {
        }
        cmt_wait_count = cmt_saved_wait;
    } else {
        std::printf("\n[[[ Tape image access error ]]]\n\n");
        cmt_close_load();
    }
    // On either outcome the saved counts are used up, and the next image starts from its
    // beginning.
    cmt_end_resume();
    return load_image.is_open();
}

void cmt_prepare_resume() {
    cmt_skip_count = cmt_read_count;
    cmt_saved_wait = cmt_wait_count;
    cmt_read_count = 0;
}

void cmt_end_resume() {
    cmt_skip_count = 0;
    cmt_saved_wait = 0;
}

std::optional<device_progress> cmt_tell() { return load_image.tell(); }

bool cmt_has_load_image() { return load_image.is_open(); }
bool cmt_has_save_image() { return save_image.is_open(); }
bool cmt_is_set() { return cmt_has_load_image() || cmt_has_save_image(); }
bool cmt_is_loading() { return cmt_has_load_image() && sio_receives_tape(); }
bool cmt_is_saving() { return cmt_has_save_image() && sio_sends_tape(); }
bool cmt_can_read() { return load_image.can_read(); }

std::optional<uint8_t> cmt_read_byte() { return read_tape().value; }

std::optional<uint8_t> cmt_receive(int baud, int character_bits) {
    if (cmt_wait_count > 0) {
        // The period that ends the silence also brings the held byte, if the tape had one.
        if (--cmt_wait_count > 0 || cmt_held_byte == CMT_NO_BYTE) return std::nullopt;
        return cmt_held_byte;
    }
    const tape_byte next = read_tape();
    if (!cmt_wait || next.silence == 0) return next.value;
    cmt_wait_count = cmt_delay_ticks(next.silence, baud, character_bits);
    cmt_held_byte = next.value ? *next.value : CMT_NO_BYTE;
    return std::nullopt;
}

void cmt_write_byte(uint8_t byte) { save_image.write(byte); }

void cmt_drop_byte() {
    // Between two blocks a read would swallow the next block's first byte along with its silence.
    // During a wait the next byte has already left the tape.
    if (!load_image.can_read() || !cmt_is_t88 || cmt_wait_count > 0 || cmt_block_left == 0) return;
    read_tape();
    if (verbose_proc) std::printf("Tape read: lost 1 byte\n");
}

void cmt_direct_load() {
    record_reader header;
    uint16_t address = header.next() << 8;
    address |= header.next();
    if (!header.checksum_holds()) return;
    // `address` is carried from record to record, since only the header names one.
    while (load_data_record(address)) {
    }
}
