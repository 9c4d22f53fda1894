/*
 * Checks the two built-in 8 by 8 fonts as bitmaps. glyph cuts the eight bytes of one character out
 * of a set, one byte per pixel row, and the tests compare these pieces: within a set for blanks
 * and duplicates, between the sets for the kana, and along the cell edges for the ruled lines.
 */
#include "machine/builtin_font.h"

#include <gtest/gtest.h>

#include <set>

#include "bytes.h"

namespace {

byte_vector glyph(const glyph_set& set, int code) {
    return {set.begin() + code * 8, set.begin() + code * 8 + 8};
}

TEST(BuiltinFont, EveryCharacterHasAGlyphOfItsOwn) {
    for (const glyph_set* set : {&builtin_font_katakana(), &builtin_font_hiragana()}) {
        // Begun anew for each font, since the two share most of their glyphs; duplicates matter
        // within one font.
        std::set<byte_vector> seen;
        for (int code = 0; code < 256; ++code) {
            const bool blank = code == 0 || code == ' ' || code == 0x7F || code == 0xA0 || code > 0xF7;
            EXPECT_EQ(glyph(*set, code) == byte_vector(8), blank) << code;

            // The lowest bar is the underscore's twin.
            if (blank || code == 0x80) continue;
            // insert reports false in `second` when the same bitmap was already there, so two
            // codes that look alike fail here.
            EXPECT_TRUE(seen.insert(glyph(*set, code)).second) << code;
        }
    }
}

TEST(BuiltinFont, TheSetsDifferInTheKanaOnly) {
    for (int code = 0; code < 256; ++code) {
        // In the JIS X 0201 layout 0xB0 is the long vowel mark, and the voicing marks follow at
        // 0xDE and 0xDF. Both scripts share them, so they are no difference between the sets.
        const bool kana = code >= 0xA6 && code <= 0xDD && code != 0xB0;
        EXPECT_EQ(glyph(builtin_font_katakana(), code) != glyph(builtin_font_hiragana(), code), kana) << code;
    }
}

TEST(BuiltinFont, RulesJoinAcrossCells) {
    // Reduces a glyph to its four borders. Up and down are the first and last row as they stand.
    // Left gathers bit 7 of each row and right bit 0, with row y going to bit y.
    const auto edges = [](int code) {
        const byte_vector lines = glyph(builtin_font_katakana(), code);
        std::array<int, 4> up_down_left_right{lines.front(), lines.back(), 0, 0};
        for (int y = 0; y < 8; ++y) {
            up_down_left_right[2] |= (lines[y] >> 7) << y;
            up_down_left_right[3] |= (lines[y] & 1) << y;
        }
        return up_down_left_right;
    };
    // The plain lines serve as the measure: the others must meet the border in exactly the same
    // pixels, or a drawing would show gaps between cells.
    const int vertical = edges(0x96)[0];
    const int horizontal = edges(0x95)[2];
    const std::pair<int, std::string_view> rules[] = {
        {0x8F, "UDLR"}, {0x90, "U.LR"}, {0x91, ".DLR"}, {0x92, "UDL."}, {0x93, "UD.R"},
        {0x95, "..LR"}, {0x96, "UD.."}, {0x98, ".D.R"}, {0x99, ".DL."}, {0x9A, "U..R"},
        {0x9B, "U.L."}, {0x9C, ".D.R"}, {0x9D, ".DL."}, {0x9E, "U..R"}, {0x9F, "U.L."},
    };
    // The letters stand for up, down, left and right, and a dot means that the border is empty.
    // For 0x93, "UD.R", the top and bottom rows must equal the vertical rule, the left column 0
    // and the right column the horizontal rule.
    for (const auto& [code, arms] : rules) {
        for (int side = 0; side < 4; ++side) {
            const int rule = side < 2 ? vertical : horizontal;
            EXPECT_EQ(edges(code)[side], arms[side] == '.' ? 0 : rule) << code << ", side " << side;
        }
    }
}

}  // namespace
