/*
 * Checks text decoding, glyph lookup and the drawn screen against fixed codes, addresses and
 * pictures. The first three tests call the text and glyph functions directly, without the fixture.
 * The others draw text or build widgets on the toolkit_test fixture, then read cells back with its
 * helpers or from the current page in zeph_screen. kanji_rom_present is a global that the glyph
 * test changes and leaves at 0.
 */
#include "zeph/screen.h"

#include "fixture.h"
#include "machine/memory.h"

namespace {

using ZephScreen = toolkit_test;

std::vector<int> codes_of(const zeph_text& text) {
    std::vector<int> codes;
    for (const auto& character : text.chars()) codes.push_back(character.code);
    return codes;
}

// The font codes of a row of cells.
std::vector<int> codes_at(int x, int y, int count) {
    std::vector<int> codes;
    // A one-byte code has its glyph at code times 8, so address 0x0208 gives back 0x41, 'A'. Kanji
    // addresses follow another rule and would not give back their code.
    for (int i = 0; i < count; ++i) codes.push_back(toolkit_cell({x + i, y}).address / 8);
    return codes;
}

TEST(ZephText, EveryCodingGivesTheSameJisCodes) {
    // The last two kanji lie on both sides of the gap between the Shift-JIS lead bytes.
    const std::vector<int> jis{'A', 0x3441, 0x3B7A, 0xB1, 0x2160, 0x5E7E, 0x5F21};
    EXPECT_EQ(codes_of("A漢字ｱ÷滌漾"), jis);
    // The closing \x8A opens a pair that never comes. It yields no code, so the list still ends
    // with 0x5F21; the lone \xB4 that ends the EUC string is dropped likewise.
    EXPECT_EQ(codes_of({ZEPH_KANJI_SJIS, "A\x8A\xBF\x8E\x9A\xB1\x81\x80\x9F\xFC\xE0\x40\x8A"}), jis);
    EXPECT_EQ(codes_of({ZEPH_KANJI_EUC, "A\xB4\xC1\xBB\xFA\x8E\xB1\xA1\xE0\xDE\xFE\xDF\xA1\xB4"}), jis);
    // Without a coding each of the three bytes takes one column, even those that would form a pair
    // in Shift-JIS.
    EXPECT_EQ(zeph_text(ZEPH_KANJI_NONE, "\x8A\xBF\x8A").width(), 3);
}

TEST(ZephText, IsCutOnlyBetweenCharacters) {
    const zeph_text text = "a漢é字";
    EXPECT_EQ(text.width(), 6);
    // The kanji fills columns 1 and 2, so a cut after two columns would split it and it is left
    // out whole.
    EXPECT_EQ(text.head(2).bytes(), "a");
    // tail counts from the end: the last four columns begin in the second half of 漢, which is
    // dropped, leaving three.
    EXPECT_EQ(text.tail(4).bytes(), "é字");
    // In UTF-8 the characters take 1, 3, 2 and 3 bytes. Five bytes reach into é, so the cut falls
    // back to four.
    EXPECT_EQ(text.head_bytes(5).bytes(), "a漢");
    EXPECT_EQ(text.padded(8).bytes(), "a漢é字  ");
    // Padding only widens: a text already broader than asked comes back uncut.
    EXPECT_EQ(text.padded(3).bytes(), "a漢é字");
}

TEST(ZephGlyph, AddressesFollowTheKanjiRom) {
    // In the kanji rows the low five bits of the code, times 16, give the low nine bits of the
    // address: 0x4F53 has 0x13, hence 0x130 within 0x9F30.
    const struct {
        int code;
        zeph_glyph_source source;
        int address;
    } cases[] = {
        {'A', ZEPH_GLYPH_ROM_ANK, 0x0208},        {0xB1, ZEPH_GLYPH_ROM_ANK, 0x0588},
        {0x1E, ZEPH_GLYPH_ROM_GRAPH, 0x0878},     {0xE0, ZEPH_GLYPH_ROM_GRAPH, 0x0B80},
        {0x2422, ZEPH_GLYPH_KANJI_LEFT, 0x1820},  {0x3021, ZEPH_GLYPH_KANJI_LEFT, 0x6010},
        {0x4F53, ZEPH_GLYPH_KANJI_LEFT, 0x9F30},  {0x5021, ZEPH_GLYPH_KANJI2_LEFT, 0x4010},
        {0x6F7E, ZEPH_GLYPH_KANJI2_LEFT, 0xFFE0}, {0x7421, ZEPH_GLYPH_KANJI2_LEFT, 0x1810},
    };
    kanji_rom_present = 1;
    for (const auto& [code, source, address] : cases) {
        EXPECT_EQ(zeph_glyph_lookup(code).source, source) << std::hex << code;
        EXPECT_EQ(zeph_glyph_lookup(code).address, address) << std::hex << code;
    }
    // The lookup reads the flag at each call, so the same codes now resolve to other sources.
    kanji_rom_present = 0;
    EXPECT_EQ(zeph_glyph_lookup(0x3021).source, ZEPH_GLYPH_NO_KANJI_LEFT);
    EXPECT_EQ(zeph_glyph_lookup('A').source, ZEPH_GLYPH_ANK);
}

TEST_F(ZephScreen, AViewCutsWideCharactersAtBothEnds) {
    // The text covers columns 0 to 4 and the view shows columns 1 to 3: the right half of 漢, the
    // x, and the left half of 字. The cursor counts in text columns, so 2 less the skip of 1 marks
    // cell 1.
    zeph_put_text(0, 0, {}, "漢x字", {.width = 3, .skip = 1, .cursor = 2});
    const zeph_page& page = zeph_screen[zeph_screen_page];
    EXPECT_EQ(page[0].address, 0x8E * 8);
    EXPECT_EQ(page[1].address, 'x' * 8);
    EXPECT_TRUE(page[1].reverse);
    EXPECT_EQ(page[2].source, ZEPH_GLYPH_NO_KANJI_LEFT);
    EXPECT_FALSE(page[2].reverse);
    // Cell 3 would hold the right half of 字 if drawing ran past the width; it must match the
    // untouched cell after it.
    EXPECT_EQ(page[3], page[4]);
}

TEST_F(ZephScreen, TabsJoinTheBodyOnBothSidesOfTheOpenPage) {
    zeph_widget* notebook = add(zeph_notebook_new());
    for (const char* tab : {"A", "B", "C"}) {
        zeph_notebook_append_page(notebook, zeph_shown(zeph_label_new(tab)), tab);
    }
    zeph_notebook_set_page(notebook, 1);
    EXPECT_THAT(codes_at(0, 0, 8), testing::ElementsAre(156, 149, 156, 149, 157, 149, 157, 0));
    EXPECT_THAT(codes_at(0, 1, 7), testing::ElementsAre(150, 'A', 150, 'B', 150, 'C', 150));
    // Below the open tab B, column 3 holds a space where A and C have 149, so that tab runs into
    // its page.
    EXPECT_THAT(codes_at(0, 2, 7), testing::ElementsAre(147, 149, 155, ' ', 154, 149, 146));
    EXPECT_THAT(codes_at(0, 3, 7), testing::ElementsAre(150, 'B', ' ', ' ', ' ', ' ', 150));
    EXPECT_THAT(codes_at(0, 4, 7), testing::ElementsAre(154, 149, 149, 149, 149, 149, 155));
}

TEST_F(ZephScreen, BoxesPlaceAndStretchTheirChildren) {
    zeph_widget* row = add(zeph_hbox_new());
    pack(row, zeph_button_new_with_label("go"));
    pack(row, zeph_vseparator_new());
    // Though placed at the end, "mid" stands right after the separator at column 5: the row does
    // not hand it the spare width of the column.
    zeph_widget_set_placement(pack(row, zeph_label_new("mid")), ZEPH_PLACEMENT_END, ZEPH_PLACEMENT_CENTER);
    zeph_widget_hide(pack(row, zeph_label_new("hidden")));
    zeph_widget_set_placement(add(zeph_label_new("end")), ZEPH_PLACEMENT_END, ZEPH_PLACEMENT_BEGIN);
    add(zeph_hseparator_new());
    // The title's ten columns and two border cells make the whole column 12 wide, which puts "end"
    // at columns 9 to 11.
    zeph_widget_set_placement(pack(add(zeph_frame_new("long title")), zeph_label_new("in")),
                              ZEPH_PLACEMENT_CENTER, ZEPH_PLACEMENT_BEGIN);

    // The separator of the first row reaches down the whole column, behind what follows.
    const char* const picture[] = {"#####        ", "#go##mid     ", "#####        ", "    #    end ",
                                   "############ ", "#long title# ", "#    in    # ", "############ "};
    int y = 0;
    for (const char* line : picture) EXPECT_EQ(toolkit_text({0, y++}, 13), line);
}

TEST_F(ZephScreen, ScrollBarsShowWhenTheChildNeedsThem) {
    const struct {
        int items, width;
        bool across, down;
    } cases[] = {{4, 4, false, false},
                 {5, 5, false, true},
                 {5, 4, true, true},
                 {3, 3, true, false},
                 {4, 3, true, true}};
    // A bar takes a row or column from the items, so one can force the other. Five items in width
    // 4 need the down bar, which leaves one column for two-column labels; four items in width 3
    // need the across bar, which leaves three rows.
    for (const auto& [items, width, across, down] : cases) {
        open();
        add_list(items, width, 6);
        EXPECT_EQ(codes_at(0, 5, 1)[0] == 29, across) << items << " items, width " << width;
        EXPECT_EQ(codes_at(width - 1, 0, 1)[0] == 30, down) << items << " items, width " << width;
    }
}

TEST_F(ZephScreen, AScaleShowsItsValueWhereAsked) {
    const struct {
        zeph_position position;
        zeph_point value, slider;
    } cases[] = {{ZEPH_POS_LEFT, {0, 0}, {10, 0}},
                 {ZEPH_POS_RIGHT, {15, 0}, {6, 0}},
                 {ZEPH_POS_TOP, {5, 0}, {6, 1}},
                 {ZEPH_POS_BOTTOM, {5, 1}, {6, 0}}};
    // The bar is 14 cells wide, 12 for the track and one at each end. Value 45 lies at 45 * 11 /
    // 100 = 4.95, rounded to 5, so the slider is in cell 6. A value on the left takes three cells
    // and a gap, moving it to 10.
    zeph_widget* scale = add_scale(45, 0, 100, 12)->parent;
    zeph_scale_set_draw_value(scale, true);
    for (const auto& [position, value, slider] : cases) {
        zeph_scale_set_value_pos(scale, position);
        EXPECT_EQ(toolkit_text(value, 3), " 45") << position;
        EXPECT_EQ(toolkit_cell(slider).address, 219 * 8) << position;
    }
}

}  // namespace
