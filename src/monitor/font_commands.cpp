// The 256 characters of a font in a file: as a ROM image, or as an XBM picture of 16 by 16 glyphs.
#include <cctype>
#include <cstdio>
#include <iterator>

#include "machine/memory.h"
#include "monitor/argument.h"
#include "monitor/commands.h"
#include "monitor/stream.h"
#include "screen/screen.h"
#include "text.h"

namespace {

// The user types these values as numbers, so their order is part of the command.
enum { FORMAT_ROM_IMAGE, FORMAT_XBM_ACROSS, FORMAT_XBM_DOWN };

// Indexed by the font number that the user types, 0 to 3.
constexpr font_memory* FONTS[] = {&pcg_ram, &font_rom, &font_rom2, &font_rom3};

constexpr size_t GLYPH_ROWS = 8;
constexpr size_t GRID_GLYPHS = 16;
// 16 glyphs of 8 dots each way make 128.
constexpr int XBM_DOTS = 128;
constexpr size_t XBM_VALUES_PER_LINE = 12;

// `font` is a view of the emulated font memory and not a copy, so loading through it changes the
// machine's font at once.
struct font_file {
    std::string name;
    int format;
    byte_span font;
};

// Takes the file name, the format and the font number, in that order. The allowed ranges follow
// the enum and the table, which keeps the index into FONTS valid.
font_file take_font_file() {
    font_file file{monitor_take_word(), monitor_take_arg(ARG_NUMBER, {FORMAT_ROM_IMAGE, FORMAT_XBM_DOWN})};
    file.font =
        byte_span(*FONTS[monitor_take_arg(ARG_NUMBER, {0, std::size(FONTS) - 1})]).first(FONT_SET_SIZE);
    monitor_end_args();
    return file;
}

/// XBM has the leftmost dot in bit 0, a font in bit 7.
uint8_t mirrored(uint8_t dots) {
    uint8_t result = 0;
    // Each round moves the lowest remaining bit of `dots` in from the right, so 0x13 becomes 0xC8.
    // Doing it twice restores the byte, which is why loading and saving share it.
    for (int bit = 0; bit < 8; ++bit) result = result << 1 | (dots >> bit & 1);
    return result;
}

/// The byte of the font that the picture's `index`th value shows.
uint8_t& font_byte(const font_file& file, size_t index) {
    const size_t column = index % GRID_GLYPHS;
    const size_t dot_row = index / GRID_GLYPHS;
    const size_t row = dot_row / GLYPH_ROWS;
    // Index 130 is column 2 of dot row 8, thus glyph row 1. Across, that is glyph 1 * 16 + 2 = 18
    // at byte 144; down, it is glyph 2 * 16 + 1 = 33 at byte 264.
    const size_t glyph =
        file.format == FORMAT_XBM_ACROSS ? row * GRID_GLYPHS + column : column * GRID_GLYPHS + row;
    return file.font[glyph * GLYPH_ROWS + dot_row % GLYPH_ROWS];
}

// The name in the #define is skipped unread, so any will do, but a size other than 128 is refused.
bool read_dimension(std::FILE* stream) {
    int dots = 0;
    return std::fscanf(stream, "#define %*s %d\n", &dots) == 1 && dots == XBM_DOTS;
}

bool skip_past(std::FILE* stream, char wanted) {
    int c = 0;
    while (c != wanted && c != EOF) c = std::fgetc(stream);
    return c != EOF;
}

/// False when the file ends at once, since the number before may then be cut short.
bool skip_to_digit(std::FILE* stream) {
    int c = std::fgetc(stream);
    if (c == EOF) return false;
    while (c != EOF && !std::isdigit(c)) c = std::fgetc(stream);
    // Puts the digit back for the next fscanf. After the last value there is none, the loop ends
    // at the end of the file, and the result is still true.
    std::ungetc(c, stream);
    return true;
}

bool read_xbm(const font_file& file, std::FILE* stream) {
    const bool has_width = read_dimension(stream);
    if (!has_width || !read_dimension(stream)) return false;
    if (!skip_past(stream, ']') || !skip_past(stream, '=') || !skip_past(stream, '{')) return false;

    for (size_t i = 0; i < file.font.size(); ++i) {
        int value = 0;
        // "%i" takes hexadecimal, octal and decimal values. A failure here leaves the bytes stored
        // so far in the font.
        if (std::fscanf(stream, "%i", &value) != 1 || !skip_to_digit(stream)) return false;
        font_byte(file, i) = mirrored(value);
    }
    return true;
}

std::string xbm_text(const font_file& file) {
    std::string text = text_format("#define font_width %d\n#define font_height %d\n", XBM_DOTS, XBM_DOTS);
    text += "static unsigned char font_bits[] = {\n";
    for (size_t i = 0; i < file.font.size(); ++i) {
        // The comma goes before a value, not after it, so none follows the last one.
        if (i > 0) text += i % XBM_VALUES_PER_LINE == 0 ? ",\n" : ",";
        if (i % XBM_VALUES_PER_LINE == 0) text += "  ";
        text += text_format(" 0x%02x", mirrored(font_byte(file, i)));
    }
    return text + "};\n";
}

bool read_all(byte_span bytes, std::FILE* stream) {
    return std::fread(bytes.data(), 1, bytes.size(), stream) == bytes.size();
}

bool write_all(byte_view bytes, std::FILE* stream) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
}

}  // namespace

void monitor_cmd_loadfont() {
    const font_file file = take_font_file();
    const bool image = file.format == FORMAT_ROM_IMAGE;
    const monitor_stream stream = monitor_open(file.name, image ? "rb" : "r");
    if (!stream) return;

    const bool complete = image ? read_all(file.font, stream.get()) : read_xbm(file, stream.get());
    if (!complete) std::printf("file [%s] read error\n", file.name.c_str());
    // Needed after a failed read as well, since part of the font may have been replaced.
    screen_force_redraw();
}

void monitor_cmd_savefont() {
    const font_file file = take_font_file();
    const bool image = file.format == FORMAT_ROM_IMAGE;
    file_handle saved = monitor_create(file.name, image ? "wb" : "w");
    if (!saved) return;

    // The XBM text is a temporary that lives until the end of this statement, so the write has to
    // happen within it.
    const bool complete =
        write_all(image ? byte_view(file.font) : bytes_of(xbm_text(file)), file_stream(saved));
    // The close stands first so that it also runs after an incomplete write.
    if (!file_close(saved) || !complete) monitor_report_write_error(file.name);
}
