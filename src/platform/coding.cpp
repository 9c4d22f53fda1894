/*
 * Cuts a UTF-8 text into characters and pairs the bytes of each with what the emulated screen
 * shows for it. `coding_split` measures the front character, copies ASCII unchanged and sends the
 * rest through one iconv handle, opened at the first call and shared by later ones. A failed
 * conversion affects only the screen side; the host bytes stay as they were.
 */
#include "platform/coding.h"

#include <iconv.h>

#include <algorithm>
#include <array>

namespace {

constexpr const char* STAND_IN = "?";

// Beyond it come the vendors' and the user's own characters, for which the kanji ROM has other glyphs.
constexpr uint8_t LAST_JIS_LEAD = 0xEA;

class sjis_converter {
public:
    sjis_converter() = default;
    sjis_converter(const sjis_converter&) = delete;
    sjis_converter& operator=(const sjis_converter&) = delete;
    ~sjis_converter() {
        if (usable()) iconv_close(handle);
    }

    std::string convert(std::string character) {
        std::array<char, 2> result{};
        char* in = character.data();
        char* out = result.data();
        size_t in_left = character.size();
        size_t out_left = result.size();
        // iconv returns -1 on failure and otherwise the number of irreversible conversions, so an
        // approximated character is refused too.
        if (!usable() || iconv(handle, &in, &in_left, &out, &out_left) != 0 || out == result.data()) {
            return STAND_IN;
        }
        if (static_cast<uint8_t>(result[0]) > LAST_JIS_LEAD) return STAND_IN;
        return {result.data(), out};
    }

private:
    [[nodiscard]] bool usable() const { return reinterpret_cast<intptr_t>(handle) != -1; }

    iconv_t handle = iconv_open("CP932", "UTF-8");
};

bool is_ascii(char byte) { return (byte & 0x80) == 0; }
bool is_continuation(char byte) { return (byte & 0xC0) == 0x80; }

// A byte that begins no whole UTF-8 sequence counts as a character of its own.
size_t first_character_size(std::string_view text) {
    const auto lead = static_cast<uint8_t>(text.front());
    const size_t size = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // The length is checked first because `substr` shortens silently: in a text that ends after E3
    // 81, the lead asks for 3 bytes, only 2 are left, and the result is 1.
    return size <= text.size() && std::ranges::all_of(text.substr(1, size - 1), is_continuation) ? size : 1;
}

}  // namespace

std::vector<host_character> coding_split(std::string_view text) {
    static sjis_converter converter;
    std::vector<host_character> characters;
    while (!text.empty()) {
        const std::string host(text.substr(0, first_character_size(text)));
        characters.push_back({host, is_ascii(host.front()) ? host : converter.convert(host)});
        text.remove_prefix(host.size());
    }
    return characters;
}
