// The file viewer: the beginning of a text file, or a hex dump of any other.
#include <array>
#include <utility>

#include "file.h"
#include "machine/key88.h"
#include "text.h"
#include "zeph/widget.h"

namespace {

// Shows a file in a dialog of its own, read as a whole before any widget is made. A name ending in
// .txt goes through read_text_lines, which guesses the coding first; other files go through
// read_hex_lines. Both return at most MAX_LINES lines, and make_view turns each into a label in a
// scrolled window. The dialog lasts until OK or ESC destroys its tree.
constexpr size_t MAX_LINES = 1000;
// Counted in bytes, not characters: 40 two-byte characters fill a line. The rest of a longer line
// is dropped, not wrapped.
constexpr size_t MAX_LINE_BYTES = 80;
constexpr size_t HEX_LINE_BYTES = 16;
constexpr size_t GUESS_BYTES = 1024;

using line_list = std::vector<zeph_text>;

// Decides at the first byte that only one of the two codings can have there.
zeph_kanji_code guess_coding(byte_view text) {
    const auto is_euc_byte = [](uint8_t byte) { return byte >= 0xA1 && byte <= 0xFE; };
    const auto is_euc_only = [](uint8_t byte) { return byte == 0xFD || byte == 0xFE; };
    for (size_t at = 0; at < text.size(); at += text[at] < 0x80 ? 1 : 2) {
        const uint8_t first = text[at];
        const uint8_t second = at + 1 < text.size() ? text[at + 1] : 0;
        // In EUC this pair is a half-width kana, but 8E is also a lead byte in Shift-JIS, so the
        // pair decides nothing and is skipped.
        const bool euc_kana = first == 0x8E && second >= 0xA1 && second <= 0xDF;
        if (first < 0x80 || euc_kana) continue;
        if (first >= 0x81 && first <= 0x9F) return ZEPH_KANJI_SJIS;
        // A4 A2 settles for EUC, while E0 40 fits no test and the scan goes on with the next pair.
        if (is_euc_only(first) || is_euc_only(second) || (is_euc_byte(first) && is_euc_byte(second))) {
            return ZEPH_KANJI_EUC;
        }
    }
    return ZEPH_KANJI_SJIS;
}

std::optional<line_list> read_text_lines(const file_handle& file) {
    std::array<uint8_t, GUESS_BYTES> sample{};
    const zeph_kanji_code code = guess_coding({sample.data(), file_read(file, sample)});
    // The sample has moved the file position, and the lines must start from the first byte again.
    if (!file_seek(file, 0)) return std::nullopt;

    line_list lines;
    std::string line;
    for (int previous = 0; previous != EOF && lines.size() < MAX_LINES;) {
        const int byte = file_getc(file);
        // CR, LF and CR LF each end one line: in "a\r\nb" the CR ends "a", the LF after it is
        // skipped, and the end of the file ends "b". An empty file gives one empty line.
        if (byte == EOF || byte == '\r' || (byte == '\n' && previous != '\r')) {
            lines.emplace_back(code, std::exchange(line, ""));
        } else if (byte != '\n' && line.size() < MAX_LINE_BYTES) {
            line += static_cast<char>(byte);
        }
        previous = byte;
    }
    return lines;
}

line_list read_hex_lines(const file_handle& file) {
    line_list lines;
    std::array<uint8_t, HEX_LINE_BYTES> bytes{};
    while (lines.size() < MAX_LINES) {
        const size_t count = file_read(file, bytes);
        if (count == 0) {
            lines.emplace_back("[EOF]");
            break;
        }
        // The address comes from the lines so far, so the third line starts with 0020. A full line
        // is 7 + 16 * 3 = 55 columns wide.
        std::string line = text_format("%04zX : ", lines.size() * HEX_LINE_BYTES);
        for (size_t i = 0; i < count; ++i) line += text_format("%02X ", bytes[i]);
        lines.emplace_back(line);
    }
    return lines;
}

std::optional<line_list> read_lines(const std::string& path) {
    // Anything but a regular file is refused before it is opened.
    const file_handle file = file_is_regular(path) ? file_open(FILE_KIND_VIEW, path, "rb") : nullptr;
    if (!file) return std::nullopt;
    auto lines = text_lower(path).ends_with(".txt") ? read_text_lines(file) : read_hex_lines(file);
    // The marker takes the place of the last line, so 999 lines of the file remain.
    if (lines && lines->size() == MAX_LINES) lines->back() = "........To be continued.";
    return lines;
}

zeph_widget* make_view(const line_list& lines) {
    zeph_widget* column = zeph_shown(zeph_vbox_new());
    for (const zeph_text& line : lines) zeph_box_pack(column, zeph_shown(zeph_label_new(line)));
    zeph_widget* scrolled = zeph_shown(zeph_scrolled_window_new());
    zeph_scrolled_window_set_policy(scrolled, ZEPH_POLICY_AUTOMATIC, ZEPH_POLICY_AUTOMATIC);
    zeph_widget_set_size(scrolled, 78, 20);
    zeph_container_add(scrolled, column);
    return scrolled;
}

}  // namespace

bool zeph_file_viewer_open(const std::string& path) {
    // Read first, so that a failure returns with no widget created.
    const auto lines = read_lines(path);
    if (!lines) return false;

    zeph_widget* window = zeph_shown(zeph_window_new(ZEPH_WINDOW_DIALOG));
    zeph_widget* ok = zeph_shown(zeph_button_new_with_label(" O K "));
    zeph_widget_set_placement(ok, ZEPH_PLACEMENT_CENTER, ZEPH_PLACEMENT_CENTER);
    zeph_signal_connect(ok, "clicked", [window] { zeph_widget_destroy_tree(window); });
    zeph_widget* keys = zeph_accel_group_new();
    zeph_accel_group_attach(keys, window);
    // ESC emits the button's own signal, so both ways of closing run the same handler.
    zeph_accel_group_add(keys, KEY88_ESC, ok, "clicked");

    zeph_widget* column = zeph_shown(zeph_vbox_new());
    zeph_box_pack(column, make_view(*lines));
    zeph_box_pack(column, ok);
    zeph_container_add(window, column);
    zeph_grab_add(window);
    zeph_widget_set_focus(ok);
    return true;
}
