// A state file, and then a few frames. Nearly all of a file is memory, and one value out of range has it
// refused. So an input is mostly a list of patches to the small blocks of a valid file.
//
// Input: the valid file to begin with, the form and the run, then the parts: patches, raw bytes for the
// head of the file, port accesses, and the host's events.
#include <fstream>
#include <map>

#include "cpu_driver.h"
#include "file.h"
#include "filename.h"
#include "fuzz/machine.h"
#include "machine/crtc.h"
#include "machine/fdc.h"
#include "machine/intr.h"
#include "machine/keyboard.h"
#include "machine/main_io.h"
#include "machine/pio.h"
#include "machine/sound_board.h"
#include "machine/sub_board.h"
#include "media.h"
#include "monitor/monitor.h"
#include "run.h"
#include "screen/screen.h"
#include "state.h"
#include "state_file.h"
#include "support/disk_image.h"
#include "support/files.h"
#include "support/main_program.h"
#include "support/sound_rig.h"
#include "support/state_blocks.h"

namespace {

constexpr const char* FILE_NAME = "input.sta";
// Cut off wherever the blocks of one file are joined to the header of another.
constexpr size_t HEADER_SIZE = 32;
constexpr int PATCH_LIMIT = 48;
constexpr int ACCESS_LIMIT = 256;

/// Most inputs are SIFTED or above: the patches that would have the file refused are left out.
enum : uint8_t { ALL_PATCHES, WITH_HEAD, HEAD_ALONE, SIFTED, FORM_COUNT = 16 };

enum : uint8_t {
    RUN_RESUME = 0x01,
    RUN_KELDA = 0x02,
    RUN_VERBOSE = 0x04,
    RUN_INSPECT = 0x38,  ///< only with all of these bits, as it is slow
};

enum : uint8_t { SET_BYTE, SET_INT, SET_EXTREME, SET_SMALL, ADD, RESHAPE, PATCH_KINDS };

constexpr uint32_t EXTREMES[] = {0,      1,       0xFF,     0x100,      0x3FF,      0x7FFF,     0x8000,
                                 0xFFFF, 0x10000, 0x3FFFF,  0x40000,    0x1000000,  0x3FFFFFFF, 0x7FFFFFFE,
                                 1000,   2,       ~0xFFFFU, 0x7FFFFFFF, 0x80000000, 0x80000001, 0xFFFFFFFF};

/// By the first two letters of their tags.
const std::map<std::string, bool (*)()> DEVICE_LOADERS{
    {"EM", stateload_emu}, {"MA", stateload_main}, {"CR", stateload_crtc}, {"SN", stateload_sound},
    {"PI", stateload_pio}, {"SC", stateload_scrn}, {"IN", stateload_intr}, {"KY", stateload_keyboard},
    {"SU", stateload_sub}, {"FD", stateload_fdc},
};

using block_list = std::vector<state_block>;

// One byte of a valid file's small blocks, as an index into its block list and an offset in that
// block. The offset is that of the unpatched block, so it can lie past the end once a patch has
// shortened the block.
struct place {
    size_t block;
    size_t offset;
};

struct valid_file {
    block_list blocks;          ///< the small ones
    std::string memories;       ///< the others, as they are in the file
    std::vector<place> places;  ///< that are worth a patch
};

// Filled once by fuzz_prepare and only read afterwards. The first byte of a seed is an index into
// it, so the order of the add calls matters.
std::vector<valid_file> valid_files;

// The block tagged exactly "MEM " counts as a small one and can be patched; only longer names such
// as "MEM" with another last letter are set aside.
bool is_memory(const state_block& block) { return block.tag.starts_with("MEM") && block.tag != "MEM "; }

/// The controller's buffer is not, nor the padding of a name.
bool is_worth_a_patch(const state_block& block, size_t offset) {
    constexpr size_t REACH = 100;
    if (block.tag == "FDC0") return false;
    // Small blocks are patched everywhere, and so are the first and last 100 bytes of large ones,
    // where the window below would not fit.
    if (block.data.size() < FILE_NAME_LIMIT || offset < REACH || offset + REACH > block.data.size()) {
        return true;
    }
    // Skips an offset only if all 200 bytes around it, from 100 before to 99 after, are zero. One
    // other byte in that window keeps it.
    return std::ranges::count(byte_view(block.data).subspan(offset - REACH, 2 * REACH), 0) != 2 * REACH;
}

// Saves the machine that is running now, so the caller must still hold its fuzz_machine. The
// blocks are split in two: the small ones stay separate for patching, the memories become one
// string that can be appended to a file as it is.
void add_valid_file() {
    file_state = FILE_NAME;
    fuzz_require(statesave_file());
    valid_file file;
    block_list memories;
    for (const state_block& block : read_state_blocks(FILE_NAME)) {
        (is_memory(block) ? memories : file.blocks).push_back(block);
    }
    // Goes through the file to get the memories in their stored form. This overwrites the saved
    // state, which has been read completely by now.
    write_state_blocks(FILE_NAME, memories);
    file.memories = read_text(FILE_NAME).substr(HEADER_SIZE);

    for (size_t block = 0; block < file.blocks.size(); ++block) {
        for (size_t offset = 0; offset < file.blocks[block].data.size(); ++offset) {
            if (is_worth_a_patch(file.blocks[block], offset)) file.places.push_back({block, offset});
        }
    }
    valid_files.push_back(file);
}

// Feeds the bytes to the disk controller one by one and saves the machine right after the last,
// with only a short fdc_run in between, so the state is caught before anything collects a result.
void add_disk_transfer(const byte_vector& bytes) {
    fuzz_machine machine({"-half", "-cpu", "2", "-cpu2us", "50", "-fdc_wait"});
    fuzz_require(media_open_disk("game.d88", false));
    for (const uint8_t byte : bytes) {
        // Runs the controller until it asks for a byte. The count of tries keeps a controller that
        // never does so from hanging the preparation; the byte is then written all the same.
        for (int tries = 0; tries < 100'000 && !(fdc_read_status() & FDC_STATUS_RQM); ++tries) fdc_run(16);
        fdc_write_data(byte);
        fdc_run(16);
    }
    add_valid_file();
}

// No frame is run between the writes and the save, so the tape and the sound chip are stored just
// as the writes left them.
void add_tape_and_adpcm() {
    fuzz_machine machine(
        {"-half", "-sd2", "-setver", "8", "-extram", "1", "-tapeload", "tape.cmt", "-mouse"});
    write_ports({{0x30, 0x19}, {0x21, 0xCE}, {0x21, 0x14}, {0xE6, 0x07}});
    const std::pair<int, int> registers[] = {{0x01, 0xC2}, {0x04, 0x40}, {0x0C, 0xFF},
                                             {0x0A, 0x80}, {0x0B, 0xFF}, {0x00, 0xB0}};
    for (const auto& [reg, value] : registers) sound_write(BANK_2 + reg, value);
    sound_write(0x27, 0x0F);
    add_valid_file();
}

void add_demo() {
    fuzz_machine machine({"-half", "-v2", "-setver", "4"});
    fuzz_require(media_open_disk("game.d88", false));
    fuzz_run_frames(20);
    add_valid_file();
}

void patch(state_block& block, size_t offset, fuzz_input& input) {
    const int kind = input.below(PATCH_KINDS);
    // Taken before the check of the offset, so that a patch without effect uses up as many bytes
    // as any other and the patches after it keep their meaning.
    const byte_view argument = input.take(kind == SET_INT ? 4 : 1);
    const uint32_t value = read_le(argument);
    if (offset >= block.data.size()) return;

    // Four bytes at any alignment, or fewer near the end of the block: an offset two bytes before
    // the end gives a field of two.
    const byte_span field =
        byte_span(block.data).subspan(offset, std::min<size_t>(4, block.data.size() - offset));
    switch (kind) {
        case SET_BYTE: field[0] = value; break;
        case SET_EXTREME: write_le(field, EXTREMES[value % std::size(EXTREMES)]); break;
        // Gives -2 to 17, the negative ones as wrapped unsigned numbers: 0 becomes 0xFFFFFFFE, and
        // 255 becomes 13.
        case SET_SMALL: write_le(field, value % 20 - 2); break;
        // The byte counts as signed, so 0xFF subtracts one.
        case ADD: write_le(field, read_le(field) + static_cast<int8_t>(value)); break;
        case RESHAPE:
            // Zero cuts the block off at the offset and one changes the last letter of its tag.
            // Any other value leaves the block as it was.
            if (value == 0) block.data.resize(offset);
            if (value == 1) block.tag.back() = '?';
            break;
        default: write_le(field, value);
    }
}

/// Asks only the device that owns the block, which is quick.
bool is_accepted(const block_list& blocks, const std::string& tag) {
    const auto loader = DEVICE_LOADERS.find(tag.substr(0, 2));
    // Tags without an entry in the table are taken without a test, "MEM " among them.
    if (loader == DEVICE_LOADERS.end()) return true;
    // A device may spread its state over several blocks, so all with its two letters go into the
    // trial file, not just the patched one.
    block_list own;
    std::ranges::copy_if(blocks, std::back_inserter(own),
                         [&](const state_block& block) { return block.tag.starts_with(loader->first); });
    write_state_blocks(FILE_NAME, own);
    return stateload_from(FILE_NAME, loader->second);
}

// Applies up to 48 patches to a copy of the small blocks. With sift, each patch is tried on top of
// those kept so far and undone if the device refuses it, so one bad value does not spoil the rest.
block_list patched(const valid_file& file, fuzz_input patches, bool sift) {
    block_list blocks = file.blocks;
    for (int count = 0; count < PATCH_LIMIT && !patches.empty(); ++count) {
        const auto [index, offset] = file.places[patches.number(2) % file.places.size()];
        // The whole block is kept because a patch can change its length and tag as well. The old
        // tag is also the one to test with, since it names the owner even after a renaming.
        const state_block before = blocks[index];
        patch(blocks[index], offset, patches);
        if (sift && !is_accepted(blocks, before.tag)) blocks[index] = before;
    }
    return blocks;
}

void access_ports(fuzz_input accesses) {
    for (int count = 0; count < ACCESS_LIMIT && !accesses.empty(); ++count) {
        const uint8_t port = accesses.byte();
        const uint8_t value = accesses.byte();
        main_io_in(port);
        main_io_out(port, value);
        // The low bit picks the direction on the sub board: the seed's pair 0xFB, 0x11 writes 0x11
        // to port 0xFB there, and 0xFB, 0x10 reads that port.
        if (value & 1) {
            sub_out(port, value);
        } else {
            sub_in(port);
        }
        fdc_run(value);
    }
}

void inspect() {
    for (const char* line : {"show", "reg all", "disasm", "textscr", "drive", "snapshot"}) {
        monitor_run_line(line);
    }
    fuzz_visit_menu();
}

}  // namespace

fuzz_corpus fuzz_prepare() {
    fuzz_machine_prepare();
    add_demo();
    add_tape_and_adpcm();
    add_disk_transfer({0x46, 0, 0, 0, 1, 1, 16, 14, 0xFF});
    add_disk_transfer({0x45, 0, 0, 0, 2, 1, 16, 14, 0xFF, 1, 2, 3});
    add_disk_transfer({0x4D, 0, 1, 2, 14, 0xE5, 0, 0, 1, 1, 0});
    add_disk_transfer({0x0F, 1, 30});

    const byte_vector accesses{0xFB, 0x10, 0xFB, 0x11, 0xF8, 0xF0, 0xFB, 0xF0, 0x50, 1,    0x45, 2,    0x47,
                               3,    0x40, 0x46, 0x40, 0x00, 0x20, 0x00, 0x21, 0x14, 0x64, 5,    0x02, 0x30};
    fuzz_corpus corpus;
    for (uint8_t file = 0; file < valid_files.size(); ++file) {
        // Six files with four runs each make 24 seeds. Run 0 has no patches, so the untouched file
        // is loaded too; 0x3C holds all the bits of RUN_INSPECT.
        for (const uint8_t run : {0x00, 0x01, 0x02, 0x3C}) {
            const uint32_t seed = corpus.seeds.size();
            corpus.seeds.push_back(fuzz_join({{file, SIFTED, run},
                                              fuzz_part(disk_pattern(run == 0 ? 0 : 120, seed)),
                                              fuzz_part({}),
                                              fuzz_part(accesses),
                                              disk_pattern(24, seed)}));
        }
    }
    // Leaves a short file of a header and one block, whose bytes serve as the head in the three
    // seeds below.
    write_state_blocks(FILE_NAME, {valid_files[0].blocks[0]});
    for (const uint8_t form : {ALL_PATCHES, WITH_HEAD, HEAD_ALONE}) {
        corpus.seeds.push_back(fuzz_join(
            {{0, form, RUN_VERBOSE}, fuzz_part(disk_pattern(8, 1)), fuzz_part(read_file(FILE_NAME))}));
    }
    for (const state_block& block : valid_files[0].blocks) corpus.words.push_back(block.tag);
    return corpus;
}

void fuzz_run(fuzz_input input) {
    const valid_file& file = input.pick(valid_files);
    // Values from 3 to 15 all act as SIFTED, since only the three below are compared with.
    // WITH_HEAD is sifted as well.
    const int form = input.below(FORM_COUNT);
    const uint8_t run = input.byte();
    // The parts are read in sequence, so the patches must be taken before the head, even for
    // HEAD_ALONE, which then replaces the patched file.
    write_state_blocks(FILE_NAME, patched(file, fuzz_input(input.part()), form != ALL_PATCHES));
    const std::string head = fuzz_text(input.part());
    // The temporary stream is closed at the end of the statement, so the read below sees the
    // complete file.
    std::ofstream(FILE_NAME, std::ios::app) << file.memories;
    // Blocks in the head hide those of the same tag behind it.
    if (form == WITH_HEAD) write_file(FILE_NAME, head + read_text(FILE_NAME).substr(HEADER_SIZE));
    if (form == HEAD_ALONE) write_file(FILE_NAME, head);
    fuzz_machine_restore();

    fuzz_words arguments{"-half", "-samplefreq", "8000", run & RUN_KELDA ? "-kelda" : "-nokelda"};
    if (run & RUN_VERBOSE) arguments.insert(arguments.end(), {"-verbose", "255", "-fdcdebug"});
    if (run & RUN_RESUME) arguments.insert(arguments.end(), {"-resumefile", FILE_NAME});
    const fuzz_machine machine(arguments);
    if (!machine.started()) return;
    file_state = FILE_NAME;
    // Only needed when the start did not resume from the file. A refused state is no failure: the
    // result is dropped and the frames run anyway.
    if (!resume_flag) static_cast<void>(run_stateload());

    // Must be taken before the events, which get all that is left of the input.
    const fuzz_input accesses(input.part());
    fuzz_queue_events(input);
    // One frame runs on the loaded state alone, before the port accesses change it; the two after
    // them let their effects play out.
    fuzz_run_frames(1);
    access_ports(accesses);
    fuzz_run_frames(2);
    // All three bits are needed: 0x3C inspects, 0x18 does not.
    if ((run & RUN_INSPECT) == RUN_INSPECT) inspect();
}
