/*
 * Checks the status line by comparing pixels. The fixture starts the emulator and draws the
 * fields, and pane copies one field out of the window buffer. From that copy, indicates compares
 * an indicator with a message of the expected text, and dots lists where foreground pixels lie.
 * Messages, indicators and panes are shared global state, so the order of status_frame_update and
 * status_set_message calls matters throughout.
 */
#include "screen/status.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "host/graph.h"
#include "machine/fdc.h"
#include "machine/keyboard.h"
#include "machine/main_board.h"
#include "machine/memory.h"
#include "media.h"
#include "screen/status_icons.h"
#include "support/emulator.h"

namespace {

class Status : public testing::Test {
protected:
    Status() {
        emulator.start();
        status_init();
        status_frame_update(false);
    }

    static std::vector<host_pixel> pane(int field) {
        draw_status_fields(STATUS_ALL_FIELDS);
        std::vector<host_pixel> pixels;
        for (int y = 0; y < status_pane_height[field]; ++y) {
            const host_pixel* row = status_pane_top[field] + y * window_width;
            pixels.insert(pixels.end(), row, row + status_pane_width[field]);
        }
        return pixels;
    }

    /// Whether the field's indicator looks like `text`.
    static bool indicates(int field, const std::string& text) {
        // The indicator has to be captured before the message replaces it in the same pane.
        status_frame_update(false);
        const std::vector<host_pixel> indicator = pane(field);
        status_set_message(field, STATUS_RELEASE, text);
        return pane(field) == indicator;
    }

    /// The foreground dots, counted along the pane's rows.
    static std::vector<int> dots(int field) {
        const std::vector<host_pixel> pixels = pane(field);
        std::vector<int> places;
        for (int i = 0; i < std::ssize(pixels); ++i) {
            // The index is y * pane width + x, so a dot in the second row of a 128-pixel pane
            // starts counting at 128.
            if (pixels[i] == status_pixel[STATUS_PIXEL_FG]) places.push_back(i);
        }
        return places;
    }

    test_emulator emulator;
};

TEST_F(Status, MessagesLastTheirFramesAndThenTheIndicatorReturns) {
    const std::vector<host_pixel> indicator = pane(STATUS_LEFT);
    status_set_message(STATUS_LEFT, 3, "short");
    status_set_message(STATUS_CENTER, STATUS_KEEP, "kept");
    // Bit 0 is the left field and bit 1 the centre. The first update reports both new messages,
    // the third reports the left one running out, and the kept one causes no further change.
    for (const int mask : {0b011, 0b000, 0b001, 0b000}) {
        EXPECT_EQ(status_frame_update(false), status_mask(mask));
    }
    EXPECT_EQ(pane(STATUS_LEFT), indicator);
    EXPECT_FALSE(dots(STATUS_CENTER).empty());
}

TEST_F(Status, ChangesWaitWhileTheLineIsHidden) {
    status_shown = false;
    status_set_message(STATUS_CENTER, STATUS_KEEP, "kept");
    EXPECT_TRUE(status_frame_update(true).none());
    status_shown = true;
    // The message set while the line was hidden is reported now, though nothing has changed since.
    EXPECT_EQ(status_frame_update(false), status_mask(0b010));
    EXPECT_TRUE(status_frame_update(true).all());
}

TEST_F(Status, TheEmptyAreaIsAPanelUnderASeparatorOrElseBlack) {
    for (const bool shown : {true, false}) {
        status_shown = shown;
        draw_status_area();
        for (int y = 0; y < 20; ++y) {
            // Rows 0 and 1 are the black separator, and the panel's grey starts at row 2.
            const host_pixel color = shown && y >= 2 ? graph_pixel({0xD6, 0xD6, 0xD6}) : black_pixel;
            EXPECT_EQ(std::count(status_area_top + y * 640, status_area_top + (y + 1) * 640, color), 640)
                << y;
        }
    }
}

TEST_F(Status, TextsAreAlignedAndCutAndPreferTheKanjiRom) {
    // A dot at the top left of each glyph: '!' from the kanji ROM, and code 01h from the font.
    kanji_rom.fill(0);
    font_rom.fill(0);
    // Kanji ROM glyphs have 16 bytes and font glyphs 8, so font code 1 starts at byte 8. Each font
    // byte covers two rows, which is why that code shows two dots, at 120 and 120 + 128.
    kanji_rom['!' * 16] = font_rom[8] = 0x80;
    kanji_rom_present = 1;
    // These are 49 characters with marks at 0, 19, 47 and 48. The text is cut to 48, so the last
    // mark is lost; the right pane then shows characters 32 to 47, with the mark at 15 * 8 = 120.
    const std::string wide = "!" + std::string(18, ' ') + "!" + std::string(27, ' ') + "!!";
    const struct {
        int field;
        std::string text;
        std::vector<int> dots;
    } cases[] = {
        {STATUS_LEFT, "\xFD\xFF!", {16}},     {STATUS_CENTER, "! ", {184}},
        {STATUS_RIGHT, "\x01", {120, 248}},   {STATUS_LEFT, wide, {0}},
        {STATUS_CENTER, wide, {0, 152, 376}}, {STATUS_RIGHT, wide, {120}},
    };
    for (const auto& [field, text, expected] : cases) {
        status_set_message(field, STATUS_KEEP, text);
        EXPECT_EQ(dots(field), expected) << "field " << field;
    }
    status_pane_width[STATUS_CENTER] = 192;
    // Half of the 384 pixels fit, so 96 are cut off on either side and only the middle mark
    // remains.
    EXPECT_EQ(dots(STATUS_CENTER), std::vector{152 - 96});
}

TEST_F(Status, IndicatorsFollowTheMachine) {
    boot_basic = BASIC_V1H;
    boot_clock_4mhz = 0;
    // A cleared bit means on: here bit 5, and bit 7 in row 10 below.
    key_scan[8] = 0xDF;
    EXPECT_TRUE(indicates(STATUS_LEFT, "V1H 8MHz   \xF7\xF8"));
    boot_basic = BASIC_N;
    boot_clock_4mhz = numlock_emu = romaji_active = 1;
    key_scan[10] = 0x7F;
    EXPECT_TRUE(indicates(STATUS_LEFT, "N   4MHz \xF5\xF6\xF9\xFA\xFB\xFC"));
    // Brings the indicator back first, so that romaji_active is the only change the next update
    // can notice.
    status_frame_update(false);
    romaji_active = 0;
    EXPECT_TRUE(indicates(STATUS_LEFT, "N   4MHz \xF5\xF6\xF7\xF8\xFB\xFC")) << "only romaji changed";

    EXPECT_TRUE(indicates(STATUS_RIGHT, "\xE0\xE1\xE2\xE6\xE7\xE8"));
    ASSERT_TRUE(media_set_tapeload(write_file(emulator.home / "tape.cmt", std::string(64, 'x'))));
    EXPECT_TRUE(indicates(STATUS_RIGHT, "\xEC\xED\xEE \xE0\xE1\xE2\xE6\xE7\xE8"));

    // SENSE DEVICE STATUS of the second drive, with its result left unread.
    fdc_run(0);
    // Each byte is followed by a wait for RQM. After the second one, this means the result is
    // ready to be read.
    for (const uint8_t byte : {0x04, 0x01}) {
        fdc_write_data(byte);
        while (!(fdc_read_status() & FDC_STATUS_RQM)) fdc_run(100);
    }
    EXPECT_TRUE(indicates(STATUS_RIGHT, "\xEC\xED\xEE \xE3\xE4\xE5\xE6\xE7\xE8"));
}

TEST_F(Status, OnlyTheWarningIconsAreRed) {
    for (int code = ICON_FIRST_CODE; code <= 0xFF; ++code) {
        status_set_message(STATUS_LEFT, STATUS_KEEP, std::string(1, static_cast<char>(code)));
        const std::vector<host_pixel> pixels = pane(STATUS_LEFT);
        const bool red = std::count(pixels.begin(), pixels.end(), status_pixel[STATUS_PIXEL_RED]) > 0;
        // The conversion of code to char matches the one in the message, so codes above 7Fh
        // compare equal even where char is signed.
        EXPECT_EQ(red, std::string_view("\xE4\xE5\xEA\xEB\xF2\xF3\xF4").find(code) != std::string::npos)
            << code;
    }
}

}  // namespace
