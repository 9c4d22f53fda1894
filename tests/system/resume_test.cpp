// The whole machine does the same on every run, however often it is saved and loaded on the way.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "disk_server.h"
#include "emu.h"
#include "filename.h"
#include "menu/menu_fixture.h"
#include "monitor/breakpoints.h"
#include "state_file.h"
#include "support/console.h"
#include "support/disk_image.h"
#include "support/monitor_session.h"
#include "support/state_blocks.h"
#include "text.h"

using testing::HasSubstr;

namespace {

// Copies two sectors through main RAM and VRAM to the other side of the disk. Meanwhile a tape loads, and FM,
// SSG and ADPCM sound. Every interrupt stirs R and a port into a sum, so that none can come an instruction
// early or late unnoticed.
constexpr const char* BUSY_BODY = R"(
SUM         equ 8400h
TAPE_END    equ 8402h
SAMPLE_ENDS equ 8404h
        ld hl,0A400h
        ld (TAPE_END),hl
        vector 0,on_tape
        vector 1,on_vsync
        vector 2,on_clock
        vector 4,on_sound
        ld hl,adpcm_upload
        ld c,46h
        call registers
        ld hl,4000h
        ld bc,47h
        otir
        call play_sample
        ld hl,voices
        ld c,44h
        call registers
        put 30h,19h
        put 21h,0CEh
        put 21h,14h
        put 32h,20h
        put 0E6h,7
        put 0E4h,7
        ei

        ld a,9
        ld hl,0A000h
        call copy_sector
        ld a,4
        ld hl,0A100h
        call copy_sector
        poke SAMPLE_ENDS,0
linger: ld a,(SAMPLE_ENDS)
        cp 3
        jr c,linger
        out (0B7h),a
)";

// Each handler saves AF, BC and HL with enter and ends at leave, which restores them in reverse,
// so a handler must not change any other register. At leave the sum becomes three times its old
// value plus A * 256 + R: a sum of 1 with A = 2 and R = 5 gives 0208H. As the old sum is
// multiplied, the order of the interrupts counts too. The routine registers sends each pair to
// port C and the port after it, and FFh in place of a register number ends the list.
constexpr const char* BUSY_SUBROUTINES = R"(
copy_sector:
        push af
        push hl
        call read_sector
        pop hl
        push hl
        out (5Dh),a
        ld de,0C000h
        ld bc,256
        ldir
        out (5Fh),a
        pop hl
        pop af
        jp write_sector

enter   macro
        push af
        push bc
        push hl
        endm
on_tape:
        enter
        in a,(20h)
        ld hl,(TAPE_END)
        ld (hl),a
        inc hl
        ld (TAPE_END),hl
        jr leave
on_vsync:
        enter
        put 10h,3               ; the calendar's time into its register, and a bit of it out
        put 40h,2
        put 40h,0
        put 44h,0               ; a row of keys is the SSG's pitch
        in a,(2)
        out (45h),a
        jr leave
on_clock:
        enter
        in a,(40h)
        jr leave
on_sound:
        enter
        put 44h,27h
        put 45h,2Ah
        in a,(46h)
        bit 2,a
        jr z,leave
        ld hl,SAMPLE_ENDS
        inc (hl)
        call play_sample
leave:  ld hl,(SUM)
        ld b,h
        ld c,l
        add hl,hl
        add hl,bc
        ld b,a
        ld a,r
        ld c,a
        add hl,bc
        ld (SUM),hl
        put 0E4h,7
        pop hl
        pop bc
        pop af
        ei
        ret

play_sample:
        ld hl,adpcm_play
        ld c,46h
; Writes the pairs of a register and a value at HL, up to register FFh, to the ports from C.
registers:
        ld a,(hl)
        inc a
        ret z
        outi
        inc c
        outi
        dec c
        jr registers

adpcm_upload:
        db 10h,19h, 1,0C2h, 2,0, 3,0, 4,7, 5,0, 0Ch,0FFh, 0Dh,0FFh, 9,0, 0Ah,40h, 0Bh,0FFh, 0,60h, 8,0, 0FFh
adpcm_play:
        db 0,1, 10h,80h, 0,0A0h, 0FFh
voices: db 7,3Eh, 1,1, 8,12, 0B0h,7, 0B4h,0C0h, 3Ch,1, 4Ch,10h, 5Ch,1Fh, 0A4h,24h, 0A0h,0Eh, 28h,80h
        db 29h,86h, 26h,0F0h, 27h,2Ah, 0FFh

        org 4000h
        rept 64
        db 17h,35h,9Fh,0BDh
        endm
)";

constexpr uint8_t END_PORT = 0xB7;
// The fixed number 2 leaves number 1 to the stops of run_to(), which tells the two apart by the
// number in the reply. The port is that of the last instruction in BUSY_BODY, printed in decimal
// as 183.
const std::string BREAK_AT_END = text_format("break main out %d #2", END_PORT);
constexpr size_t TAPE_BUFFER = 0xA400;

/// Breakpoints, in the order in which the program comes to them.
constexpr const char* STOPS[] = {
    "main read 0x4063",   // in the ADPCM upload
    "sub in 0xfb",        // the seek has ended
    "sub write 0x4081",   // in the sector that is read
    "sub in 0xf8",        // at its end
    "main write 0xa047",  // in the link, between two commands
    "main out 0xff",      // in its handshake
    "main in 0x20",       // a byte has come from the tape
    "main write 0xc0a0",  // in a block move to VRAM
    "sub out 0xfb",       // a command has begun
    "sub read 0x4133",    // in the sector that is written
    "sub in 0xf8",        // at its end
    "sub in 0xfb",        // in the result
    "main in 0x46",       // the sound chip has interrupted
    "main read 0xbff8",   // in a handler, deep in the stack
    "sub write 0x41c0",   // in the link, before the second write
    "main write 0x8404",  // the sample has ended
};

/// All that a run leaves behind.
struct machine_image {
    std::vector<state_block> blocks;
    byte_vector disk;

    [[nodiscard]] const byte_vector& block(const std::string& tag) const {
        return std::ranges::find(blocks, tag, &state_block::tag)->data;
    }
};

/// Names the first byte that differs in each block.
std::string differences(const machine_image& a, const machine_image& b) {
    // Two images without any blocks count as different, so that state files that yielded nothing
    // can't pass as equal.
    if (a.blocks.empty() || a.blocks.size() != b.blocks.size()) return "the number of blocks";
    std::string found = a.disk == b.disk ? "" : "disk ";
    for (const auto& [tag, data] : a.blocks) {
        const auto [mine, other] = std::ranges::mismatch(data, b.block(tag));
        if (mine == data.end()) continue;
        // An entry such as "MEM0[1024]:12/13" gives the offset in decimal and then both bytes in
        // hex, that of a first.
        found += text_format("%s[%td]:%02X/%02X ", tag.c_str(), mine - data.begin(), *mine, *other);
    }
    return found;
}

class busy_machine : public testing::Test {
protected:
    // Done in the constructor, so a derived class can have its own SetUp() without losing the ROMs
    // and the tape.
    busy_machine() {
        write_roms_with_disk_server(home, BUSY_BODY, BUSY_SUBROUTINES);
        write_file(home / "tape.cmt", tape);
    }

    /// Puts in a fresh disk.
    std::vector<std::string> power_on(std::vector<std::string> options) {
        // Overwrites work.d88 on every call, so the options for a second session must not be made
        // while a first still needs its disk.
        options.insert(options.end(), {"-sd2", "-timestop", "-tapeload", "tape.cmt", "-cmt_speed", "9600",
                                       write_disks(home / "work.d88", {disk})});
        return options;
    }

    /// Without the phase of the blinking, whose period begins anew at a load.
    machine_image saved_image() {
        constexpr size_t BLINK_COUNTER = 8;
        machine_image image{read_state_blocks(home / "saved.sta"), read_file(home / "work.d88")};
        for (auto& [tag, data] : image.blocks) {
            if (tag == "CRTC") write_le32(data, BLINK_COUNTER, 0);
        }
        return image;
    }

    machine_image save(monitor_session& monitor) {
        EXPECT_THAT(monitor.ask("statesave saved.sta"), HasSubstr("succsess"));
        return saved_image();
    }

    machine_image run_to(monitor_session& monitor, const std::string& stop) {
        monitor.ask("break " + stop);
        // The run may also stop at breakpoint 2, the end of the program. Without "#1" in the reply
        // the stop was missed, and an image from there would pass for the wrong moment.
        if (monitor.ask("go").find("#1") == std::string::npos) {
            throw std::runtime_error("never came to " + stop);
        }
        monitor.ask("break main clear 1");
        monitor.ask("break sub clear 1");
        return save(monitor);
    }

    machine_image run_to_end(monitor_session& monitor) {
        monitor.ask(BREAK_AT_END);
        monitor.ask("go");
        return save(monitor);
    }

    void put_back(const machine_image& image) {
        write_state_blocks(home / "saved.sta", image.blocks);
        write_file(home / "work.d88", image.disk);
    }

    void expect_work_done(const machine_image& end) {
        test_disk copied = disk;
        // The program copies sectors 9 and 4, which lie at indexes 8 and 3. Comparing the full
        // image also shows that no other sector has changed.
        for (const int index : {8, 3}) {
            copied.tracks[SERVER_WRITE_TRACK][index].data = copied.tracks[SERVER_READ_TRACK][index].data;
        }
        EXPECT_TRUE(end.disk == disk_bytes({copied}));
        // The program doesn't wait for the tape: 128 of its 4096 bytes are enough to show that the
        // loading went right.
        constexpr int LEAST_LOADED = 128;
        EXPECT_TRUE(std::equal(&tape[0], &tape[LEAST_LOADED], &end.block("MEM0")[TAPE_BUFFER]));
    }

    test_emulator emulator;
    const temp_dir& home = emulator.home;
    const test_disk disk = standard_disk("WORK", 4);
    const byte_vector tape = disk_pattern(4096, 88);
};

struct machine_timing {
    const char* cpu;
    bool waits;
};

class Resume : public busy_machine, public testing::WithParamInterface<machine_timing> {
protected:
    std::vector<std::string> power_on() {
        const auto [cpu, waits] = GetParam();
        if (waits) return busy_machine::power_on({"-cpu", cpu, "-v1s", "-fdc_wait", "-mem_wait"});
        return busy_machine::power_on({"-cpu", cpu, "-8mhz", "-fdc_nowait"});
    }

    void SetUp() override {
        // The reference is a run without stops. The second session pauses and saves at each stop
        // and has to end the same, or the saving itself would disturb the later comparisons.
        monitor_session undisturbed(home, power_on());
        end = run_to_end(undisturbed);
        expect_work_done(end);

        monitor_session stopped(home, power_on());
        stopped.ask(BREAK_AT_END);
        // Each run_to() goes on from where the one before stopped, so the order of STOPS can't be
        // changed freely.
        for (const char* stop : STOPS) saves.emplace_back(stop, run_to(stopped, stop));
        EXPECT_EQ(differences(run_to_end(stopped), end), "") << "without any load";
    }

    machine_image end;
    std::vector<std::pair<const char*, machine_image>> saves;
};

TEST_P(Resume, AtStartUp) {
    for (const auto& [stop, saved] : saves) {
        // Needed in every round, since the checks below overwrite saved.sta and the program writes
        // to the disk.
        put_back(saved);
        monitor_session monitor(home, {"-resumefile", "saved.sta"});
        EXPECT_EQ(differences(save(monitor), saved), "") << "saved again at " << stop;
        EXPECT_EQ(differences(run_to_end(monitor), end), "") << stop;
    }
}

TEST_P(Resume, InTheMonitor) {
    // A single session takes all the states in turn, so each load comes on top of whatever the
    // previous one left in the machine.
    monitor_session monitor(home);
    monitor.ask(BREAK_AT_END);
    for (const auto& [stop, saved] : saves) {
        put_back(saved);
        monitor.ask("stateload saved.sta");
        EXPECT_EQ(differences(save(monitor), end), "") << stop;
    }
}

TEST_P(Resume, InTheMenu) {
    emulator.start();
    // The emulator runs inside the test process here, without a monitor session, so the breakpoint
    // is entered into the table directly.
    break_point[BREAK_MAIN][0] = {BP_OUT, END_PORT};
    const auto press = [](const char* button) {
        file_state = "saved.sta";
        visit(MISC_PAGE, [button] { click({button, " OK "}); });
    };
    for (const auto& [stop, saved] : saves) {
        put_back(saved);
        press("STATE LOAD");
        press("STATE SAVE");
        EXPECT_EQ(differences(saved_image(), saved), "") << "saved again at " << stop;
        emu_request_mode(EXEC_GO);
        stdout_of(emu_run_mode);
        ASSERT_TRUE(statesave_file());
        EXPECT_EQ(differences(saved_image(), end), "") << stop;
    }
}

constexpr machine_timing TIMINGS[] = {{"0", true}, {"1", true}, {"2", false}};

// The names come out as 0WithWaits, 1WithWaits and 2; they must differ and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cpu, Resume, testing::ValuesIn(TIMINGS), [](const auto& timing) {
    return std::string(timing.param.cpu) + (timing.param.waits ? "WithWaits" : "");
});

using OlderStateFile = busy_machine;

TEST_F(OlderStateFile, LoadsWithItsMessagesAndFinishesTheWork) {
    // Each form lacks the blocks of the one before and more, so the forms go back in time. The
    // versions stand in the order in which the messages must appear.
    const struct {
        std::vector<std::string> missing;
        std::vector<std::string>
            versions;  ///< as the sound board, timing, keyboard and controller guess them
    } forms[] = {
        {{"INT4", "KYB3"}, {"0.6.2", "0.6.0, 1 or 2"}},
        {{"INT4", "KYB3", "SND2", "INT3", "KYB2", "FDC2"},
         {"0.6.0 or 1", "0.6.1", "0.6.0 or 1", "0.6.0 or 1"}},
        {{"INT4", "KYB3", "SND2", "INT3", "KYB2", "FDC2", "INT2"},
         {"0.6.0 or 1", "0.6.0", "0.6.0 or 1", "0.6.0 or 1"}},
    };
    monitor_session first(home, power_on({}));
    const machine_image saved = run_to(first, "sub read 0x4133");
    for (const auto& form : forms) {
        machine_image old = saved;
        std::erase_if(old.blocks,
                      [&](const auto& block) { return std::ranges::count(form.missing, block.tag); });
        put_back(old);
        std::string messages;
        for (const auto& version : form.versions) {
            messages += "stateload : Statefile is old. (ver " + version + "?)\n";
        }

        monitor_session monitor(home, {"-resumefile", "saved.sta"});
        EXPECT_THAT(monitor.program.output(), testing::StartsWith(messages));
        expect_work_done(run_to_end(monitor));
    }
}

class Playback : public busy_machine {
protected:
    struct performance {
        machine_image end;
        std::vector<uint16_t> sound;  ///< without zeros, which the device also plays whenever it has to wait
    };

    performance play(const char* engine, uint32_t keys, environment host) {
        constexpr size_t RECORD_SIZE = 24;
        constexpr size_t DRIVE_BYTES = 4;
        byte_vector records = disk_pattern(600 * RECORD_SIZE, keys);
        for (size_t at = RECORD_SIZE; at <= records.size(); at += RECORD_SIZE) {
            // Clears the last four bytes of each record, so the pattern fills only the 20 before
            // them; the first round clears bytes 20 to 23.
            std::fill_n(&records[at - DRIVE_BYTES], DRIVE_BYTES, 0);
        }
        write_file(home / "keys.rec", records);

        const std::string audio = home / "audio.raw";
        // SDL's disk driver writes what it would play into a file, which makes the sound
        // comparable. An entry that host already has is kept, as insert() doesn't overwrite.
        host.insert({{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", audio}});
        child_process program =
            start_velmora(home,
                          power_on({engine, "-playback", "keys.rec", "-monitor", "-nowait", "-sdlbufsize",
                                    "4096", "-sdlbufnum", "16"}),
                          host);
        program.send(BREAK_AT_END + "\ngo\nstatesave saved.sta\n");
        EXPECT_TRUE(program.wait_for("succsess"));

        // The ring holds the whole run, and is empty when more than its size has been played since.
        constexpr size_t RING_BYTES = 4096 * 16 * sizeof(int16_t);
        // The ring is 4096 * 16 * 2 = 131072 bytes, and half as much again gives 196608 bytes to
        // play after the save.
        const size_t drained = std::filesystem::file_size(audio) + RING_BYTES * 3 / 2;
        EXPECT_TRUE(eventually([&] { return std::filesystem::file_size(audio) > drained; }));
        program.finish();

        performance result{saved_image(), {}};
        const byte_vector bytes = read_file(audio);
        for (size_t at = 0; at + 1 < bytes.size(); at += 2) {
            if (const uint16_t sample = read_le16(bytes, at)) result.sound.push_back(sample);
        }
        return result;
    }

    void expect_same_on_another_host(const char* engine) {
        const performance first = play(engine, 1, {{"TZ", "UTC"}, {"SDL_DISKAUDIODELAY", "5"}});
        expect_work_done(first.end);
        // Keeps two nearly silent runs from passing as equal.
        EXPECT_GT(first.sound.size(), 5000);

        // Another time zone, another pace of the audio device and memory that glibc fills with a
        // pattern would show up here if the emulation depended on local time, the host's speed or
        // uninitialised memory.
        const performance second =
            play(engine, 1, {{"TZ", "JST-9"}, {"MALLOC_PERTURB_", "165"}, {"SDL_DISKAUDIODELAY", "12"}});
        EXPECT_EQ(differences(first.end, second.end), "");
        EXPECT_TRUE(first.sound == second.sound);

        // The counter-check: on_vsync reads a row of keys, works it into SUM in main RAM and sends
        // it to the sound chip, so other keys have to change both results. Without this, equal
        // runs could also mean that the keys were ignored.
        const performance other_keys = play(engine, 2, {{"SDL_DISKAUDIODELAY", "5"}});
        EXPECT_THAT(differences(first.end, other_keys.end), HasSubstr("MEM0"));
        EXPECT_FALSE(first.sound == other_keys.sound);
    }
};

TEST_F(Playback, GivesTheSameMemoryAndSoundWithTalo) { expect_same_on_another_host("-nokelda"); }
TEST_F(Playback, GivesTheSameMemoryAndSoundWithKelda) { expect_same_on_another_host("-kelda"); }

}  // namespace
