// A text of the toolkit. Each character keeps the bytes it came as, next to the code that shows it, so a
// file name comes out of an entry or a list as it went in, even where the screen has only a stand-in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum zeph_kanji_code { ZEPH_KANJI_NONE, ZEPH_KANJI_EUC, ZEPH_KANJI_SJIS };

struct zeph_char {
    std::string bytes;
    uint16_t code;  ///< a byte of the machine's font, or a JIS code
    int width;      ///< in cells
};

class zeph_text {
public:
    zeph_text() = default;

    /// UTF-8: our own texts and the host's file names.
    zeph_text(const char* text) : zeph_text(std::string(text)) {}
    zeph_text(const std::string& text);

    /// Bytes in a coding of the machine's time, such as the Shift-JIS name of a disk image. A zero or a lone
    /// lead byte ends them.
    zeph_text(zeph_kanji_code code, std::string_view bytes);

    [[nodiscard]] const std::vector<zeph_char>& chars() const { return characters; }

    /// As they were given.
    [[nodiscard]] std::string bytes() const;

    /// In cells, like every width and column here.
    [[nodiscard]] int width() const;

    /// As many whole characters as fit.
    [[nodiscard]] zeph_text head(int width) const;
    [[nodiscard]] zeph_text tail(int width) const;
    [[nodiscard]] zeph_text head_bytes(size_t count) const;

    /// With blanks added up to `width`.
    [[nodiscard]] zeph_text padded(int width) const;

    /// The first column of the character that covers `column`, and the column after it. Past the end both
    /// are the text's width.
    [[nodiscard]] int char_start(int column) const;
    [[nodiscard]] int char_end(int column) const;

    void insert(int column, const zeph_text& text);

    /// Removes the character that covers `column`, if any.
    void erase(int column);

    friend zeph_text operator+(zeph_text left, const zeph_text& right) {
        left.insert(left.width(), right);
        return left;
    }

private:
    explicit zeph_text(std::vector<zeph_char> chars) : characters(std::move(chars)) {}

    [[nodiscard]] size_t index_at(int column) const;

    std::vector<zeph_char> characters;
};
