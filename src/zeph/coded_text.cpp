/*
 * Splits byte strings into characters that each hold their original bytes, a code to display and a
 * width in cells. Both constructors go through decode, which tells one-byte characters from
 * two-byte ones and turns the latter into JIS codes. From then on positions are columns, not
 * bytes, and index_at translates a column into a character for cutting, inserting and erasing.
 * Since these work on whole characters, a two-cell character is not split, and joining the stored
 * bytes gives back the text.
 */
#include "zeph/coded_text.h"

#include <algorithm>

#include "platform/coding.h"

namespace {

// In EUC this byte announces a kana of a single cell, whose code is the second byte alone.
constexpr uint8_t EUC_KANA_SHIFT = 0x8E;

// A lead byte covers two JIS rows; the trail byte tells which, and skips 0x7F.
uint16_t jis_from_sjis(uint8_t lead, uint8_t trail) {
    const bool even_row = trail >= 0x9F;
    // For 0x88 0x9F the trail selects the even row: (0x88 - 0x81) * 2 + 0x22 is 0x30, and 0x9F -
    // 0x7E is 0x21, giving 0x3021. Leads from 0xE0 continue where 0x9F ends.
    const int row = (lead - (lead >= 0xE0 ? 0xC1 : 0x81)) * 2 + (even_row ? 0x22 : 0x21);
    const int cell = trail - (even_row ? 0x7E : trail >= 0x80 ? 0x20 : 0x1F);
    // A trail byte below 0x1F makes the cell negative, and the mask keeps its sign bits out of the
    // row.
    return row << 8 | (cell & 0xFF);
}

bool is_lead(zeph_kanji_code code, uint8_t byte) {
    return (code == ZEPH_KANJI_EUC && byte >= 0x80) || (code == ZEPH_KANJI_SJIS && sjis_is_lead(byte));
}

zeph_char decode(zeph_kanji_code code, const std::string& bytes) {
    const auto first = static_cast<uint8_t>(bytes.front());
    const auto last = static_cast<uint8_t>(bytes.back());
    if (bytes.size() == 1) return {bytes, first, 1};
    // Shift-JIS is settled before the kana test, because 0x8E is an ordinary lead byte there.
    if (code == ZEPH_KANJI_SJIS) return {bytes, jis_from_sjis(first, last), 2};
    if (first == EUC_KANA_SHIFT) return {bytes, last, 1};
    // EUC is JIS with the top bit of both bytes set, so 0xB0A1 becomes 0x3021.
    return {bytes, static_cast<uint16_t>((first << 8 | last) & 0x7F7F), 2};
}

}  // namespace

zeph_text::zeph_text(const std::string& text) {
    for (const auto& character : coding_split(text)) {
        characters.push_back(decode(ZEPH_KANJI_SJIS, character.sjis));
        // The Shift-JIS form served only to find the code and width. The host's bytes replace it,
        // so that bytes() returns what was given.
        characters.back().bytes = character.host;
    }
}

zeph_text::zeph_text(zeph_kanji_code code, std::string_view bytes) {
    // Without a zero, find returns npos and substr keeps everything.
    bytes = bytes.substr(0, bytes.find('\0'));
    while (!bytes.empty()) {
        const size_t size = is_lead(code, bytes.front()) ? 2 : 1;
        if (size > bytes.size()) break;
        characters.push_back(decode(code, std::string(bytes.substr(0, size))));
        bytes.remove_prefix(size);
    }
}

std::string zeph_text::bytes() const {
    std::string joined;
    for (const auto& character : characters) joined += character.bytes;
    return joined;
}

int zeph_text::width() const {
    int cells = 0;
    for (const auto& character : characters) cells += character.width;
    return cells;
}

zeph_text zeph_text::head(int width) const {
    return zeph_text(std::vector(characters.begin(), characters.begin() + index_at(width)));
}

zeph_text zeph_text::tail(int width) const {
    // Collects whole characters from the end backwards and stops at the first that does not fit.
    auto first = characters.end();
    while (first != characters.begin() && (first - 1)->width <= width) width -= (--first)->width;
    return zeph_text(std::vector(first, characters.end()));
}

zeph_text zeph_text::head_bytes(size_t count) const {
    auto end = characters.begin();
    while (end != characters.end() && end->bytes.size() <= count) count -= (end++)->bytes.size();
    return zeph_text(std::vector(characters.begin(), end));
}

zeph_text zeph_text::padded(int width) const {
    // The max avoids a negative count: a text already wider comes back whole, not cut.
    return *this + std::string(std::max(width - this->width(), 0), ' ');
}

int zeph_text::char_start(int column) const { return head(column).width(); }

int zeph_text::char_end(int column) const {
    const size_t index = index_at(column);
    return char_start(column) + (index < characters.size() ? characters[index].width : 0);
}

void zeph_text::insert(int column, const zeph_text& text) {
    characters.insert(characters.begin() + index_at(column), text.characters.begin(), text.characters.end());
}

void zeph_text::erase(int column) {
    const size_t index = index_at(column);
    // index_at answers 0 for a negative column, so without the first test the first character
    // would be removed.
    if (column >= 0 && index < characters.size()) characters.erase(characters.begin() + index);
}

// Uses up the column by the widths passed. With widths 1, 2, 1, column 2 leaves 1 after the first
// character, too little for the second, so the index is 1. Past the end it is the number of
// characters.
size_t zeph_text::index_at(int column) const {
    size_t index = 0;
    while (index < characters.size() && characters[index].width <= column) {
        column -= characters[index++].width;
    }
    return index;
}
