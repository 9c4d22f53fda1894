/*
 * Saves snapshots into a temporary directory and checks their contents, their numbering and what
 * happens on failure. The fixture points file_snap at that directory, and ImageMagick serves as an
 * independent decoder that turns each format into plain RGB bytes. The formats can thus be
 * compared with one another, while a few pixels are checked against known colours.
 */
#include "screen/snapshot.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "filename.h"
#include "machine/main_io.h"
#include "machine/memory.h"
#include "screen/draw.h"
#include "screen/text_cells.h"
#include "support/console.h"
#include "support/process.h"
#include "surface.h"

namespace {

class Snapshot : public testing::Test {
protected:
    Snapshot() { file_snap = dir / "pic"; }

    [[nodiscard]] bool exists(const std::string& name) const { return std::filesystem::exists(dir / name); }

    [[nodiscard]] byte_vector read_by_imagemagick(const std::string& name) const {
        // Raw data has no header, so the size and depth must be given here. Any message on the
        // error stream fails the test, even with exit status 0.
        const process_result result =
            child_process({"convert", "-size", "640x400", "-depth", "8", name, "rgb:decoded"}, dir.path())
                .finish();
        EXPECT_EQ(result.status, 0) << name;
        EXPECT_EQ(result.err, "") << name;
        return read_file(dir / "decoded");
    }

    const temp_dir dir;
};

TEST_F(Snapshot, ImageMagickSeesTheSamePictureInAllFormats) {
    std::mt19937 random(1);
    randomize(main_vram, random);
    for (uint8_t i = 0; i < 8; ++i) vram_palette[i] = {.blue = i, .red = 7, .green = 1};
    grph_ctrl = 0x19;
    interlace_mode = SCREEN_SKIPLINE;
    // Sets only the top bit of the third plane at address 4, which makes the dot at x = 32 colour
    // 4.
    write_le32(main_vram, 16, 0x800000);
    // The expected blue text shows that the snapshot takes its text from the page screen_text_page
    // does not select.
    screen_text_buf[screen_text_page ^ 1][0][0] = 0x20 | CELL_REVERSE;
    for (const int format : {SNAPSHOT_BMP, SNAPSHOT_PPM, SNAPSHOT_RAW}) {
        snapshot_format = format;
        ASSERT_TRUE(snapshot_save());
    }

    const byte_vector picture = read_by_imagemagick("rgb:pic0002.raw");
    ASSERT_EQ(picture.size(), 768000U);
    const auto pixel = [&](int x, int y) {
        return read_le(byte_view(picture).subspan((y * 640 + x) * 3, 3));
    };
    EXPECT_EQ(pixel(0, 0), 0xFF0000U) << "blue text";
    // The value is read little-endian, so blue is on top: level 4 gives 0x92, green 1 gives 0x24
    // and red 7 gives 0xFF.
    EXPECT_EQ(pixel(32, 0), 0x9224FFU) << "graphic colour 4";
    EXPECT_EQ(pixel(32, 1), 0U) << "a skipped line";
    EXPECT_TRUE(read_by_imagemagick("pic0000.bmp") == picture);
    EXPECT_TRUE(read_by_imagemagick("pic0001.ppm") == picture);
    // The picture takes 640 * 400 * 3 = 768000 bytes; the rest is the header, 54 bytes here and 25
    // in the PPM.
    EXPECT_EQ(read_file(dir / "pic0000.bmp").size(), 768054U);
    EXPECT_EQ(read_file(dir / "pic0001.ppm").size(), 768025U);
}

TEST_F(Snapshot, SkipsNumbersThatAnyPictureHas) {
    // A number is taken whatever the extension, even one that snapshots do not use.
    write_file(dir / "pic0000.jpg", "mine");
    write_file(dir / "pic0001.bmp", "mine");
    ASSERT_TRUE(snapshot_save());
    EXPECT_TRUE(exists("pic0002.bmp"));
    EXPECT_EQ(read_text(dir / "pic0001.bmp"), "mine");
}

TEST_F(Snapshot, CutsANumberAndExtensionOffTheBaseName) {
    std::filesystem::current_path(dir.path());
    // Only four digits before an all-lowercase or all-uppercase extension are cut, and only if
    // some name remains.
    const std::pair<std::string, std::string> cases[] = {
        {"pic0012.bmp", "pic"},         {"10012.TIFF", "1"},          {"0012.bmp", "0012.bmp"},
        {"pic0012.Bmp", "pic0012.Bmp"}, {"pic012.bmp", "pic012.bmp"},
    };
    for (const auto& [name, base] : cases) {
        file_snap = name;
        EXPECT_EQ(stdout_of([] { EXPECT_TRUE(snapshot_save()); }),
                  name == base ? "" : "screen-snapshot : filename truncated (" + base + ")\n");
        EXPECT_EQ(file_snap, base);
    }
}

TEST_F(Snapshot, AFailureIsReportedAndLeavesNoFile) {
    {
        // The pixels alone would fit, but the BMP header takes the file 54 bytes over.
        const file_size_limit full_disk(768000);
        EXPECT_FALSE(snapshot_save());
    }
    snapshot_format = 3;
    EXPECT_FALSE(snapshot_save());
    snapshot_format = SNAPSHOT_BMP;
    file_snap = dir / "missing/pic";
    EXPECT_FALSE(snapshot_save());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
