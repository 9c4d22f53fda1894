// The monitor's commands for memory, ports and fonts.
#include <gmock/gmock.h>

#include <algorithm>

#include "support/monitor_session.h"

namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

// Exercises the commands that read, write, dump, fill, move, search, load and save memory, and
// those for ports and fonts. Tests put known bytes in place through a file and loadmem, run a
// command, and compare its reply or the bytes that savemem brings back. Many rows sit on an edge:
// the end of the address space or of a bank, overlapping ranges, a start past its end, or a file
// that is too short. Some commands remember their last address, range or value, so the order of
// the rows is part of the test. Both dump commands print this heading, even when no bytes follow.
const std::string DUMP_HEADER =
    "addr : +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F\n"
    "---- : -----------------------------------------------\n";

class MonitorMemory : public testing::Test {
protected:
    // Gives the range, a start with either an end or a #count, to savemem and returns the bytes.
    // The file is overwritten at each call, and the command's own reply is dropped.
    std::string saved(const std::string& range) {
        monitor.ask("savemem out " + range);
        return read_text(home / "out");
    }

    void load(const std::string& place, const std::string& contents) {
        write_file(home / "in", contents);
        monitor.ask("loadmem in " + place);
    }

    const temp_dir home;
    // dumpext needs the extended memory; a session started without this option refuses it.
    monitor_session monitor{home, {"-extram", "2"}};
};

TEST_F(MonitorMemory, ReadsAndWritesBytesAndPorts) {
    // Values are cut to a byte: 0x1C3 is stored as C3, which is 195, or 195 - 256 = -61 when
    // signed. A byte the main CPU reads from port FC is the one the sub CPU wrote to FD.
    monitor.expect({
        {"write 0x9000 0x1C3", "WRITE memory MAIN[ 9000H ] <- C3  (= 195 | -61 | 11000011B )\n"},
        {"read ram 0x9000", "READ memory RAM[ 9000H ] -> C3  (= 195 | -61 | 11000011B )\n"},
        {"write 0x9000 1 2", monitor_refusal(4)},
        {"read r 0x9000", "READ memory R[ 9000H ] -> C3  (= 195 | -61 | 11000011B )\n"},
        {"write pcg 0x9000 1", "WRITE memory PCG[ 9000H ] <- 01  (= 1 | +1 | 00000001B )\n"},
        {"read pcg 0x9000", "READ memory PCG[ 9000H ] -> FF  (= 255 | -1 | 11111111B )\n"},
        {"search 0xC3 0x9000 #1", "[9000] \n"},
        {"out 0x70 0x15", "OUT port MAIN[ 70 ] <- 15 (00010101)\n"},
        {"in 0x70", "IN port MAIN[ 70 ] -> 15 (00010101)\n"},
        {"out sub 0xFD 0x41", "OUT port SUB[ FD ] <- 41 (01000001)\n"},
        {"in main 0xFC", "IN port MAIN[ FC ] -> 41 (01000001)\n"},
        {"in sub 0xFA", "IN port SUB[ FA ] -> 80 (10000000)\n"},
        {"in 0x100", monitor_refusal(2)},
    });
}

TEST_F(MonitorMemory, DumpsWholeLinesAndGoesOnWithinOneStay) {
    // Starts eight bytes below the top of memory, so the text runs on from FFFF to 0000. The
    // length of 16 keeps the zero byte in the string.
    load("ram 0xFFF8", std::string("Hello, \x7Fworld\0\xB1~", 16) + "0123456789ABCDEF");
    monitor.expect({
        {"dump", monitor_refusal(1)},
        {"dump ram 0xFFF8 #20",
         DUMP_HEADER + "FFF8 : 48 65 6C 6C 6F 2C 20 7F 77 6F 72 6C 64 00 B1 7E |Hello, .world..~|\n"
                       "0008 : 30 31 32 33 34 35 36 37 38 39 41 42 43 44 45 46 |0123456789ABCDEF|\n\n"},
    });
    // Goes on after the 20 bytes asked for, not after the 32 shown: FFF8 + 14H wraps to 000C. The
    // default length is 256 bytes, or 16 rows.
    const std::string next = monitor.ask("dump");
    EXPECT_THAT(next, StartsWith(DUMP_HEADER + "000C : 34 35 "));
    EXPECT_EQ(std::ranges::count(next, '\n'), 2 + 16 + 1);

    // A step leaves the prompt for a while, and dump then forgets where it was.
    monitor.ask("step");
    monitor.expect({{"dump", monitor_refusal(1)}, {"dump 5 4", DUMP_HEADER + "\n"}});
    EXPECT_THAT(monitor.ask("dump 0 1"), StartsWith(DUMP_HEADER + "0000 : 18 FE "));
}

TEST_F(MonitorMemory, DumpextStaysInsideItsBank) {
    // These two ports bring bank ext3 of the second card into main memory from 0000, so what is
    // loaded there can be found again by dumpext.
    monitor.ask("out 0xE2 0x11");
    monitor.ask("out 0xE3 7");
    load("main 0x7FF8", "last one");
    load("main 0", "firstone");
    // The row from 7FF8 is filled up from the start of the same bank. Nothing lies beyond it, so
    // the bare dumpext is refused afterwards. From 7F01, 256 bytes would end at 8000, one past the
    // bank.
    monitor.expect({
        {"dumpext", monitor_refusal(1)},
        {"dumpext ext3 #2 0x7FF8 #8",
         DUMP_HEADER + "7FF8 : 6C 61 73 74 20 6F 6E 65 66 69 72 73 74 6F 6E 65 |last onefirstone|\n\n"},
        {"dumpext", monitor_refusal(1)},
        {"dumpext rom 0", monitor_refusal(2)},
        {"dumpext #3 0", monitor_refusal(2)},
        {"dumpext -16", monitor_refusal(2)},
        {"dumpext 0x7F01", monitor_refusal(2)},
        {"dumpext 0x7FF8 0x8000", monitor_refusal(3)},
        {"dumpext 1 #0x7FFFFFFF", monitor_refusal(3)},
    });
    EXPECT_THAT(monitor.ask("dumpext 0 #16"), HasSubstr("|firstone"));
    EXPECT_THAT(monitor.ask("dumpext"), StartsWith(DUMP_HEADER + "0010 : "));

    monitor_session without_cards(home);
    EXPECT_EQ(without_cards.ask("dumpext 0"), monitor_refusal(2));
}

TEST_F(MonitorMemory, FillsAndMovesOverlappingRanges) {
    // End addresses are included, and a range that ends before it starts does nothing. Moving six
    // bytes up by two must give ababcdef; copying upwards byte by byte would read what it had just
    // written and give abababab.
    const monitor_exchange cases[] = {
        {"fill 0x9001 0x9003 0x12E", "a...efgh"},
        {"fill 0x9003 0x9001 0", "abcdefgh"},
        {"move 0x9000 #6 0x9002", "ababcdef"},
        {"move 0x9002 0x9007 0x9000", "cdefghgh"},
        {"move rom 0 #2 ram 0x9001",
         "a\x18\xFE"
         "defgh"},
    };
    for (const auto& [line, memory] : cases) {
        load("main 0x9000", "abcdefgh");
        EXPECT_EQ(monitor.ask(line), "");
        EXPECT_EQ(saved("main 0x9000 #8"), memory) << line;
    }
}

TEST_F(MonitorMemory, SearchRemembersItsValueAndRange) {
    load("ram 0xFFFE", "xxxxxxxxxxxxy");
    // Hits past FFFF are printed without wrapping, eleven to a line. "search 0x79" reuses the last
    // place and range, and the refused line after it must not disturb them.
    monitor.expect({
        {"search 0x78", monitor_refusal(2)},
        {"search 0x78 ram 0xFFFE #13",
         "[FFFE] [FFFF] [10000] [10001] [10002] [10003] [10004] [10005] [10006] [10007] [10008] \n[10009] "
         "\n"},
        {"search 0x79", "[1000A] \n"},
        {"search 0x78 0 1 2", monitor_refusal(5)},
    });
    // Unlike dump, search keeps its value and range across a step. The hit at 0009 is the byte
    // listed above as 10009.
    monitor.ask("step");
    monitor.expect({{"search", "[1000A] \n"}, {"search 0x78 9 10", "[0009] \n"}, {"search 0x78 5 4", ""}});
}

TEST_F(MonitorMemory, MemoryFilesReportWhatWasTransferred) {
    write_file(home / "short", std::string(100, 's'));
    // An end address counts as part of the range, so 0x1000 to 0x1001 is 2 bytes and 0 to 0x7FFE
    // is 32767. The file may be shorter than a #count, which warns and loads what there is.
    monitor.expect({
        {"loadmem short ram 0x1000", "Load [short] -> RAM (size 100 )\n"},
        {"loadmem short ram 0x1000 0x1001", "Load [short] -> RAM (size 2 )\n"},
        {"loadmem short main 0x9000 #0x200",
         "Warning : loadmem : file size too short (<512)\nLoad [short] -> MAIN (size 100 )\n"},
        {"loadmem short 0x9000", monitor_refusal(3)},
        {"loadmem none ram 0", "file [none] can't open\n"},
        {"loadmem . ram 0", "file [.] can't open\n"},
        {"savemem all sub 0 0x7FFE", "Save [all] -> SUB (size 32767 )\n"},
        {"savemem all ram 0", monitor_refusal(4)},
        {"savemem no/dir ram 0 #1", "file [no/dir] can't open\n"},
        {"savemem /dev/full ram 0 #1",
         "Warning : savemem : file write failed\nSave [/dev/full] -> RAM (size 0 )\n"},
    });
    EXPECT_EQ(read_file(home / "all").size(), 32767U);
}

TEST_F(MonitorMemory, FontsTravelAsImagesAndAsPictures) {
    byte_vector font(2048);
    // Each byte is the character's code plus 10H for each row down, kept to eight bits, so
    // misplaced characters or rows would show.
    for (size_t i = 0; i < font.size(); ++i) font[i] = i / 8 + i % 8 * 16;
    write_file(home / "font", font);
    // The first number is the format, 0 for raw bytes and 1 or 2 for a picture, and the second the
    // font. Font 2 goes through one picture into font 3 and through the other into font 0, so both
    // ways back can be compared with the original.
    monitor.expect({
        {"loadfont font 0 2", ""},
        {"savefont across 1 2", ""},
        {"savefont down 2 2", ""},
        {"loadfont across 1 3", ""},
        {"savefont copy 0 3", ""},
        {"loadfont down 2 0", ""},
    });
    EXPECT_EQ(read_file(home / "copy"), font);
    EXPECT_EQ(saved("pcg 0 #2048"), read_text(home / "font"));

    const std::string across = read_text(home / "across");
    // The leftmost dot is the lowest bit, so each byte is reversed: character 1 turns from 01 into
    // 80. After 16 characters comes the next row of character 0, 10H reversed to 08.
    EXPECT_THAT(across,
                StartsWith("#define font_width 128\n#define font_height 128\n"
                           "static unsigned char font_bits[] = {\n"
                           "   0x00, 0x80, 0x40, 0xc0, 0x20, 0xa0, 0x60, 0xe0, 0x10, 0x90, 0x50, 0xd0,\n"
                           "   0x30, 0xb0, 0x70, 0xf0, 0x08,"));
    EXPECT_THAT(across, EndsWith(",\n   0x16, 0x96, 0x56, 0xd6, 0x36, 0xb6, 0x76, 0xf6};\n"));
    // Here characters run down the columns, so neighbours in a row are 16 codes apart: 00, 10, 20,
    // 30 reversed are 00, 08, 04, 0c.
    EXPECT_THAT(read_text(home / "down"), HasSubstr("{\n   0x00, 0x08, 0x04, 0x0c,"));

    write_file(home / "small", "#define a 64\n#define b 64\nchar c[] = {1, 2};");
    // Drops the closing brace, semicolon and newline, so all the numbers are there but the list is
    // not closed.
    write_file(home / "cut", across.substr(0, across.size() - 3));
    monitor.expect({
        {"loadfont small 1 3", "file [small] read error\n"},
        {"savefont copy 0 3", ""},
        {"loadfont cut 1 3", "file [cut] read error\n"},
        {"loadfont small 0 3", "file [small] read error\n"},
        {"loadfont none 0 0", "file [none] can't open\n"},
        {"loadfont font 3 0", monitor_refusal(3)},
        {"savefont font 0 -1", monitor_refusal(4)},
        {"savefont /dev/full 0 1", "file [/dev/full] write error\n"},
        {"savefont /dev/full 1 1", "file [/dev/full] write error\n"},
    });
    // copy was saved right after the first failed load, so that failure left font 3 as it was.
    EXPECT_EQ(read_file(home / "copy"), font);
}

}  // namespace
