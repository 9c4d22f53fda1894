/*
 * Checks how ROM, font and optional RAM areas are filled from files. Each test writes small images
 * of known bytes into a temporary directory, runs the allocation and compares both the printed log
 * and the memory. Places that no file covers are expected to hold FFh, while fonts fall back to
 * other sources. Allocation reads global settings such as the image name, the card count and the
 * font choice, so a test sets these before it loads.
 */
#include "machine/memory.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "dir.h"
#include "machine/builtin_font.h"
#include "machine/sound_board.h"
#include "support/console.h"
#include "support/files.h"
#include "verbose.h"

using testing::Each;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

namespace {

byte_vector part(byte_view area, size_t start, size_t size) {
    return {area.data() + start, area.data() + start + size};
}

class RomLoading : public testing::Test {
protected:
    // The search is pointed at an empty directory of the test's own, so the files found are those
    // that the test wrote. The member roms already exists when this body runs.
    RomLoading() { dir_set_rom(roms.path()); }

    void rom(const std::string& name, size_t size, uint8_t fill) {
        write_file(roms / name, byte_vector(size, fill));
    }

    static std::string load() {
        // The log that the tests compare is printed only on request, so the switch has to be set
        // before the allocation.
        verbose_proc = 1;
        return stdout_of([] { EXPECT_TRUE(memory_alloc()); });
    }

    temp_dir roms;
};

}  // namespace

TEST_F(RomLoading, TakesTheFirstNameAndPadsWhatIsMissing) {
    // The upper-case name wins even though this file is too short and the lower-case one is
    // complete. Its 100h bytes are still used, and the rest of the ROM reads FFh.
    rom("N88.ROM", 0x100, 1);
    rom("n88.rom", 0x8000, 2);
    rom("n88ext2.rom", 0x3000, 3);
    rom("N88_2.ROM", 0x2000, 4);
    rom("n80.rom", 0x8000, 5);

    EXPECT_EQ(load(),
              "Allocating memory for standard ROM/RAM...OK\n"
              "  Found N88.ROM      : Load...FAILED\n"
              "  N88EXT0.ROM  ... Not Found\n"
              "  N88EXT1.ROM  ... Not Found\n"
              "  Found n88ext2.rom  : Load...OK\n"
              "  N88EXT3.ROM  ... Not Found\n"
              "  Found n80.rom      : Load...OK\n"
              "  N88SUB.ROM   ... Not Found\n"
              "  N88KNJ1.ROM  ... Not Found\n"
              "  N88KNJ2.ROM  ... Not Found\n"
              "  FONT.ROM     ... Not Found (Use built-in font)\n");
    EXPECT_THAT(part(main_rom, 0xFF, 2), ElementsAre(1, 0xFF));
    // Slot 2 starts at 2 * 2000h = 4000h. The file has 3000h bytes, but only 2000h fit, so 6000h
    // is still FFh.
    EXPECT_THAT(part(ext_rom, 0x3FFF, 2), ElementsAre(0xFF, 3));
    EXPECT_THAT(part(ext_rom, 0x5FFF, 2), ElementsAre(3, 0xFF));
    EXPECT_THAT(n_basic_rom, Each(5));
    EXPECT_THAT(sub_memory, Each(0xFF));
    EXPECT_FALSE(kanji_rom_present);
}

TEST_F(RomLoading, DiskRomRepeatsUpToTheRam) {
    for (const auto& [size, verdict] : {std::pair{0x800, "OK(2D-type)\n"}, {0x2000, "OK(2HD-type)\n"}}) {
        byte_vector image(size);
        // Each page holds its own number, so a copy that starts at a wrong place shows. An image
        // of 800h bytes fills the 4000h bytes of ROM eight times, one of 2000h twice.
        for (int i = 0; i < size; ++i) image[i] = i / 0x100;
        write_file(roms / "DISK.ROM", image);

        EXPECT_THAT(load(), HasSubstr(verdict));
        for (int start = 0; start < 0x4000; start += size) EXPECT_EQ(part(sub_memory, start, size), image);
        EXPECT_THAT(part(sub_memory, 0x4000, 0x4000), Each(0xFF));
    }
}

TEST_F(RomLoading, CombinedImageIsTakenApart) {
    byte_vector image(0x1C000);
    // The image is numbered in pieces of 2000h, so a sample names the piece it came from: the main
    // ROM ends with piece 3, the extension ROMs are 6 to 9 and the sub ROM is piece 10 twice over.
    // An image of 16000h bytes stops after piece 10 and lacks the lower part of N-BASIC. The
    // shortest one fails, yet pieces 3, 4 and 6 are in place.
    for (size_t i = 0; i < image.size(); ++i) image[i] = i / 0x2000;
    compatrom_file = roms / "all.rom";

    const struct {
        size_t size;
        const char* verdict;
        byte_vector samples;
    } cases[] = {
        {0x1C000, "\nOK (With N-BASIC)\n", {3, 4, 6, 9, 10, 10, 11, 13}},
        {0x16000, "\nOK (Without N-BASIC)\n", {3, 4, 6, 9, 10, 10, 0xFF, 0xFF}},
        {0x0E000, "\nFAILED\n", {3, 4, 6, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& [size, verdict, samples] : cases) {
        write_file(compatrom_file, byte_view(image).first(size));
        EXPECT_THAT(load(), HasSubstr(verdict));
        EXPECT_EQ((byte_vector{main_rom[0x7FFF], n_basic_rom[0x6000], ext_rom[0], ext_rom[0x7FFF],
                               sub_memory[0], sub_memory[0x3FFF], n_basic_rom[0], n_basic_rom[0x5FFF]}),
                  samples);
    }

    std::filesystem::remove(compatrom_file);
    load();
    EXPECT_THAT(main_rom, Each(0xFF));
}

TEST_F(RomLoading, FontsComeFromFilesWithABlankFirstCharacter) {
    rom("FONT.ROM", 0x800, 1);
    rom("FONT2.ROM", 0x1000, 2);
    rom("font3.rom", 0x800, 3);
    load();

    EXPECT_EQ(font_loaded_bits, 7);
    EXPECT_THAT(part(font_rom, 7, 2), ElementsAre(0, 1));
    EXPECT_THAT(part(font_rom2, 8, 0xFF8), Each(2));
    // Files of 800h bytes leave the second half to be drawn as blocks of four rows by two columns.
    // In code 69h the low digit 9 lights the left column in rows 1 and 4, and the high digit 6
    // lights the right one in rows 2 and 3.
    for (const font_memory* font : {&font_rom, &font_rom3, &pcg_ram}) {
        EXPECT_THAT(part(*font, 0x800 + 0x69 * 8, 8),
                    ElementsAre(0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F, 0xF0, 0xF0));
    }

    font_type = 2;
    memory_select_font();
    EXPECT_EQ(current_font[8], 3);
    // The PCG takes precedence over the font type, which is still 2 here.
    use_pcg = 1;
    memory_select_font();
    EXPECT_EQ(current_font, pcg_ram.data());
}

TEST_F(RomLoading, BrokenFontsFallBack) {
    byte_vector kanji(0x20000);
    // The kanji ROM holds half-width characters from 1000h on. They replace a broken first font,
    // unless use_builtin_font is set as it is further down.
    std::fill_n(kanji.begin() + 0x1000, 0x800, 9);
    write_file(roms / "KANJI1.ROM", kanji);
    for (const char* name : {"FONT.ROM", "FONT2.ROM", "FONT3.ROM"}) rom(name, 0x400, 1);

    EXPECT_THAT(load(), HasSubstr("FAILED (Use KANJI-ROM font)\n"));
    EXPECT_EQ(font_loaded_bits, 0);
    EXPECT_TRUE(kanji_rom_present);
    EXPECT_THAT(part(font_rom, 8, 0x7F8), Each(9));
    EXPECT_THAT(part(font_rom2, 0, 0x800), ElementsAreArray(builtin_font_hiragana()));
    EXPECT_THAT(font_rom3, Each(0));

    use_builtin_font = 1;
    load();
    EXPECT_THAT(part(font_rom, 0, 0x800), ElementsAreArray(builtin_font_katakana()));
}

TEST_F(RomLoading, OptionalRamIsWipedAndNeverShrinks) {
    extram_cards = 4;
    sound_board = SOUND_BOARD_II;
    EXPECT_THAT(load(), HasSubstr("Allocating memory for Extended RAM(512KB)...OK\n"));

    // The zeros sit on both sides of the 256 KB that two cards need. The wipe turns the first into
    // FFh, while the second survives and shows that the larger buffer is still there.
    ext_ram[0x3FFFF] = ext_ram[0x40000] = adpcm_ram[0] = 0;
    extram_cards = 2;
    ASSERT_TRUE(memory_alloc_optional());
    EXPECT_THAT(part(ext_ram, 0x3FFFF, 2), ElementsAre(0xFF, 0));
    EXPECT_EQ(adpcm_ram[0], 0xFF);
}
