/*
 * Turns typed Latin letters into strokes on the emulated kana keyboard. `romaji_input` collects
 * characters in `romaji_input_buf`, and `match_spelling` looks them up in `romaji_list` and queues
 * the kana as matrix codes. `romaji_update` plays that queue one key at a time, holding and
 * releasing each for a few steps, so typing and playback run apart from each other. `romaji_init`
 * has to build the list for the current `romaji_type` before any input can match.
 */
#include "machine/romaji.h"

#include <cstdint>
#include <deque>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "machine/key_matrix.h"

namespace {

struct romaji_entry {
    std::string_view spelling;
    std::u16string_view kana;  ///< a key each; the voicing marks are keys of their own
};

// clang-format off
constexpr romaji_entry COMMON_SPELLINGS[] = {
    {"A", u"ア"}, {"I", u"イ"}, {"U", u"ウ"}, {"E", u"エ"}, {"O", u"オ"},
    {"BA", u"ハ゛"}, {"BI", u"ヒ゛"}, {"BU", u"フ゛"}, {"BE", u"ヘ゛"}, {"BO", u"ホ゛"},
    {"DA", u"タ゛"}, {"DI", u"チ゛"}, {"DU", u"ツ゛"}, {"DE", u"テ゛"}, {"DO", u"ト゛"},
    {"FA", u"ファ"}, {"FI", u"フィ"}, {"FU", u"フ"}, {"FE", u"フェ"}, {"FO", u"フォ"},
    {"GA", u"カ゛"}, {"GI", u"キ゛"}, {"GU", u"ク゛"}, {"GE", u"ケ゛"}, {"GO", u"コ゛"},
    {"HA", u"ハ"}, {"HI", u"ヒ"}, {"HU", u"フ"}, {"HE", u"ヘ"}, {"HO", u"ホ"},
    {"JA", u"シ゛ャ"}, {"JI", u"シ゛"}, {"JU", u"シ゛ュ"}, {"JE", u"シ゛ェ"}, {"JO", u"シ゛ョ"},
    {"KA", u"カ"}, {"KI", u"キ"}, {"KU", u"ク"}, {"KE", u"ケ"}, {"KO", u"コ"},
    {"LA", u"ラ"}, {"LI", u"リ"}, {"LU", u"ル"}, {"LE", u"レ"}, {"LO", u"ロ"},
    {"MA", u"マ"}, {"MI", u"ミ"}, {"MU", u"ム"}, {"ME", u"メ"}, {"MO", u"モ"},
    {"NA", u"ナ"}, {"NI", u"ニ"}, {"NU", u"ヌ"}, {"NE", u"ネ"}, {"NO", u"ノ"},
    {"PA", u"ハ゜"}, {"PI", u"ヒ゜"}, {"PU", u"フ゜"}, {"PE", u"ヘ゜"}, {"PO", u"ホ゜"},
    {"RA", u"ラ"}, {"RI", u"リ"}, {"RU", u"ル"}, {"RE", u"レ"}, {"RO", u"ロ"},
    {"SA", u"サ"}, {"SI", u"シ"}, {"SU", u"ス"}, {"SE", u"セ"}, {"SO", u"ソ"},
    {"TA", u"タ"}, {"TI", u"チ"}, {"TU", u"ツ"}, {"TE", u"テ"}, {"TO", u"ト"},
    {"VA", u"ウ゛ァ"}, {"VI", u"ウ゛ィ"}, {"VU", u"ウ゛"}, {"VE", u"ウ゛ェ"}, {"VO", u"ウ゛ォ"},
    {"WA", u"ワ"}, {"WI", u"イ"}, {"WU", u"ウ"}, {"WE", u"エ"}, {"WO", u"ヲ"},
    {"XA", u"ァ"}, {"XI", u"ィ"}, {"XU", u"ゥ"}, {"XE", u"ェ"}, {"XO", u"ォ"},
    {"YA", u"ヤ"}, {"YI", u"イ"}, {"YU", u"ユ"}, {"YE", u"イェ"}, {"YO", u"ヨ"},
    {"ZA", u"サ゛"}, {"ZI", u"シ゛"}, {"ZU", u"ス゛"}, {"ZE", u"セ゛"}, {"ZO", u"ソ゛"},
    {"BYA", u"ヒ゛ャ"}, {"BYU", u"ヒ゛ュ"}, {"BYE", u"ヒ゛ェ"}, {"BYO", u"ヒ゛ョ"},
    {"CHA", u"チャ"}, {"CHI", u"チ"}, {"CHU", u"チュ"}, {"CHE", u"チェ"}, {"CHO", u"チョ"},
    {"DYA", u"チ゛ャ"}, {"DYI", u"テ゛ィ"}, {"DYU", u"チ゛ュ"}, {"DYE", u"チ゛ェ"}, {"DYO", u"チ゛ョ"},
    {"GYA", u"キ゛ャ"}, {"GYU", u"キ゛ュ"}, {"GYE", u"キ゛ェ"}, {"GYO", u"キ゛ョ"},
    {"HYA", u"ヒャ"}, {"HYU", u"ヒュ"}, {"HYE", u"ヒェ"}, {"HYO", u"ヒョ"},
    {"JYA", u"シ゛ャ"}, {"JYU", u"シ゛ュ"}, {"JYE", u"シ゛ェ"}, {"JYO", u"シ゛ョ"},
    {"KYA", u"キャ"}, {"KYU", u"キュ"}, {"KYE", u"キェ"}, {"KYO", u"キョ"},
    {"LYA", u"リャ"}, {"LYU", u"リュ"}, {"LYE", u"リェ"}, {"LYO", u"リョ"},
    {"MYA", u"ミャ"}, {"MYU", u"ミュ"}, {"MYE", u"ミェ"}, {"MYO", u"ミョ"},
    {"NYA", u"ニャ"}, {"NYU", u"ニュ"}, {"NYE", u"ニェ"}, {"NYO", u"ニョ"},
    {"PYA", u"ヒ゜ャ"}, {"PYU", u"ヒ゜ュ"}, {"PYE", u"ヒ゜ェ"}, {"PYO", u"ヒ゜ョ"},
    {"RYA", u"リャ"}, {"RYU", u"リュ"}, {"RYE", u"リェ"}, {"RYO", u"リョ"},
    {"SHA", u"シャ"}, {"SHI", u"シ"}, {"SHU", u"シュ"}, {"SHE", u"シェ"}, {"SHO", u"ショ"},
    {"SYA", u"シャ"}, {"SYU", u"シュ"}, {"SYE", u"シェ"}, {"SYO", u"ショ"},
    {"TSA", u"ツァ"}, {"TSI", u"ツィ"}, {"TSU", u"ツ"}, {"TSE", u"ツェ"}, {"TSO", u"ツォ"},
    {"TYA", u"チャ"}, {"TYI", u"ティ"}, {"TYU", u"チュ"}, {"TYE", u"チェ"}, {"TYO", u"チョ"},
    {"XTU", u"ッ"},
    {"XYA", u"ャ"}, {"XYU", u"ュ"}, {"XYO", u"ョ"},
    {"ZYA", u"シ゛ャ"}, {"ZYU", u"シ゛ュ"}, {"ZYE", u"シ゛ェ"}, {"ZYO", u"シ゛ョ"},
    {"N'", u"ン"},
    {" ", u" "}, {"@", u"゛"}, {"[", u"゜"}, {"/", u"・"}, {"-", u"ー"},
    {"{", u"「"}, {"}", u"」"}, {".", u"。"}, {",", u"、"},
};

/// What MS-IME and ATOK both add or spell otherwise.
constexpr romaji_entry IME_SPELLINGS[] = {
    {"LA", u"ァ"}, {"LI", u"ィ"}, {"LU", u"ゥ"}, {"LE", u"ェ"}, {"LO", u"ォ"},
    {"WI", u"ウィ"}, {"WE", u"ウェ"}, {"BYI", u"ヒ゛ィ"},
    {"CYA", u"チャ"}, {"CYI", u"チィ"}, {"CYU", u"チュ"}, {"CYE", u"チェ"}, {"CYO", u"チョ"},
    {"DHA", u"テ゛ャ"}, {"DHI", u"テ゛ィ"}, {"DHU", u"テ゛ュ"}, {"DHE", u"テ゛ェ"}, {"DHO", u"テ゛ョ"},
    {"DYI", u"チ゛ィ"},
    {"FYA", u"フャ"}, {"FYI", u"フィ"}, {"FYU", u"フュ"}, {"FYE", u"フェ"}, {"FYO", u"フョ"},
    {"GYI", u"キ゛ィ"}, {"HYI", u"ヒィ"}, {"JYI", u"シ゛ィ"}, {"KYI", u"キィ"},
    {"LYA", u"ャ"}, {"LYI", u"ィ"}, {"LYU", u"ュ"}, {"LYE", u"ェ"}, {"LYO", u"ョ"},
    {"MYI", u"ミィ"}, {"NYI", u"ニィ"}, {"PYI", u"ヒ゜ィ"}, {"RYI", u"リィ"}, {"SYI", u"シィ"},
    {"THA", u"テャ"}, {"THI", u"ティ"}, {"THU", u"テュ"}, {"THE", u"テェ"}, {"THO", u"テョ"},
    {"TYI", u"チィ"}, {"XYI", u"ィ"}, {"XYE", u"ェ"}, {"ZYI", u"シ゛ィ"}, {"NN", u"ン"},
};

// Added after the tables above, so its spellings win: TSA becomes ツャ here, where the common table
// has ツァ.
constexpr romaji_entry MS_IME_SPELLINGS[] = {
    {"CA", u"カ"}, {"CI", u"シ"}, {"CU", u"ク"}, {"CE", u"セ"}, {"CO", u"コ"},
    {"QA", u"クァ"}, {"QI", u"クィ"}, {"QU", u"ク"}, {"QE", u"クェ"}, {"QO", u"クォ"},
    {"QWA", u"クァ"}, {"QWI", u"クィ"}, {"QWU", u"クゥ"}, {"QWE", u"クェ"}, {"QWO", u"クォ"},
    {"QYA", u"クャ"}, {"QYI", u"クィ"}, {"QYU", u"クュ"}, {"QYE", u"クェ"}, {"QYO", u"クョ"},
    {"TSA", u"ツャ"}, {"TSO", u"ツョ"},
    {"VYA", u"ウ゛ャ"}, {"VYI", u"ウ゛ィ"}, {"VYU", u"ウ゛ュ"}, {"VYE", u"ウ゛ェ"}, {"VYO", u"ウ゛ョ"},
    {"WHA", u"ウャ"}, {"WHI", u"ウィ"}, {"WHU", u"ウ"}, {"WHE", u"ウェ"}, {"WHO", u"ウョ"},
};
// clang-format on

constexpr romaji_entry EGG_SPELLINGS[] = {{"XTI", u"ティ"}, {"XTSU", u"ッ"}};
constexpr romaji_entry ATOK_SPELLINGS[] = {{"XTSU", u"ッ"}};

// The characters besides letters that spellings may contain. A mark used in a new table entry has
// to be added here too, or `spelling_character` turns it away.
constexpr std::string_view SPELLING_MARKS = " ',-./@[{}";

/// The row in bits 4-7, SHIFT in bit 3 and the column in bits 0-2.
using key_matrix_code = uint8_t;

constexpr key_matrix_code CODE_SHIFT = 0x08;
constexpr key_matrix_code CODE_COLUMN = 0x07;
constexpr key_matrix_code CODE_FIRST_KANA = 0x20;
// Row 9, column 6, without SHIFT. The space lies outside the rows that `KANA_KEYS` covers, so it
// has a code of its own.
constexpr key_matrix_code CODE_SPACE = 0x96;

/// In the order of the codes: a row of the matrix, then the same row with SHIFT.
constexpr std::u16string_view KANA_KEYS =
    u"゛チコソシイハキ＿＿＿＿＿ィ＿＿"
    u"クニマノリモミラ＿＿＿＿＿＿＿＿"
    u"セタストカナヒテ＿＿＿＿＿＿＿＿"
    u"サンツ゜ームヘホ＿＿ッ「＿」＿＿"
    u"ワヌフアウエオヤヲ＿＿ァゥェォャ"
    u"ユヨケレネルメロュョ＿＿、。・＿";

// The most key codes that may wait; `romaji_put_codes` enforces it, as the deque itself has no
// limit.
constexpr size_t RING_SIZE = 64;

// The frames of one key stroke.
constexpr int PRESS_STEP = 0;
constexpr int RELEASE_STEP = 4;
// Pressed at step 0 and released at step 4, a key is down for four steps and up for five before
// the next press. The gap also separates two strokes of the same key.
constexpr int STROKE_STEPS = 9;

// The keys and values are views of the constant tables, which last as long as the program. The
// sorted order is what makes the prefix search in `match_spelling` work.
std::map<std::string_view, std::u16string_view> romaji_list;
std::string romaji_input_buf;
std::deque<key_matrix_code> romaji_key_ring;
int romaji_press_state = PRESS_STEP;

void add_spellings(std::span<const romaji_entry> table) {
    // Assignment replaces an earlier entry, so the order of the tables matters: LA is ラ from the
    // common table, and ァ once the IME table has been added.
    for (const auto& [spelling, kana] : table) romaji_list[spelling] = kana;
}

/// A syllable that does not fit is dropped whole: part of it would be another one.
void romaji_put_codes(std::u16string_view kana) {
    if (romaji_key_ring.size() + kana.size() > RING_SIZE) return;
    for (const char16_t key : kana) {
        // The place in `KANA_KEYS` is the code less 20h: ッ is at 3Ah, so its code is 5Ah, which is
        // row 5, SHIFT and column 2. The search result is not tested, so each kana in the tables
        // must occur in `KANA_KEYS`.
        romaji_key_ring.push_back(key == u' ' ? CODE_SPACE : CODE_FIRST_KANA + KANA_KEYS.find(key));
    }
}

// Consumes the buffer from the front until it is empty or could still grow into a spelling. KKA
// runs so: K waits, KK fits nothing and gives ッ with one K left, and KA then gives カ.
void match_spelling() {
    std::string& spelt = romaji_input_buf;
    while (!spelt.empty()) {
        // Spellings that begin with the text sort directly from this position on, so testing this
        // one entry tells whether there are any.
        const auto entry = romaji_list.lower_bound(spelt);
        if (entry != romaji_list.end() && entry->first.starts_with(spelt)) {
            // An exact match is taken at once. A spelling that is the beginning of a longer one
            // would therefore keep the longer one out of reach.
            if (entry->first == spelt) {
                romaji_put_codes(entry->second);
                spelt.clear();
            }
            // The text is used up, or is the start of a spelling and waits for the next character.
            return;
        }
        // Tested before the doubled letter, so that NN without an entry of its own gives ン and not
        // ッ. In NK the N gives ン, and the K stays to begin the next syllable.
        if (spelt[0] == 'N') {
            romaji_put_codes(u"ン");
        } else if (spelt.size() >= 2 && spelt[0] == spelt[1]) {
            romaji_put_codes(u"ッ");
        }
        // A first letter that fits neither case is dropped without output, and the rest is tried
        // again: KB leaves B.
        spelt.erase(0, 1);
    }
}

/// The character that a key adds to a spelling, or NUL.
char spelling_character(int code) {
    // Both cases become capitals, as the tables are spelt in capitals.
    if (code >= KEY88_a && code <= KEY88_z) return code - KEY88_a + 'A';
    if (code >= KEY88_A && code <= KEY88_Z) return code;
    return key88_is_printable(code) && SPELLING_MARKS.find(code) != std::string_view::npos ? code : '\0';
}

bool is_modifier(int code) {
    return code == KEY88_GRAPH || code == KEY88_KANA || code == KEY88_CAPS || code == KEY88_SHIFT ||
           code == KEY88_SHIFTL || code == KEY88_SHIFTR;
}

// Works on the front of the queue, which must not be empty. The code has to stay there until the
// release, so that the same key and SHIFT go up again.
void set_first_key(bool pressed) {
    const key_matrix_code code = romaji_key_ring.front();
    if (code & CODE_SHIFT) keyboard_set_key(KEY88_SHIFT, pressed);
    keyboard_set_position(key_position_at(code >> 4, code & CODE_COLUMN), pressed);
}

}  // namespace

void romaji_init() {
    // Comes first so that a key held down by playback is released before the list changes.
    romaji_reset();
    romaji_list.clear();
    add_spellings(COMMON_SPELLINGS);
    switch (romaji_type) {
        case ROMAJI_TYPE_MS_IME:
            add_spellings(IME_SPELLINGS);
            add_spellings(MS_IME_SPELLINGS);
            break;
        case ROMAJI_TYPE_ATOK:
            add_spellings(IME_SPELLINGS);
            add_spellings(ATOK_SPELLINGS);
            break;
        default: add_spellings(EGG_SPELLINGS);
    }
}

void romaji_reset() {
    // Steps 1 to 4 mean that the front key is down and still queued. At later steps it has been
    // released and removed, and the queue may be empty.
    if (romaji_press_state > PRESS_STEP && romaji_press_state <= RELEASE_STEP) set_first_key(false);
    romaji_press_state = PRESS_STEP;
    romaji_key_ring.clear();
    romaji_input_buf.clear();
}

// Returns the code that the caller should still handle, or KEY88_INVALID when the key was used up
// here.
int romaji_input(int code) {
    if (const char character = spelling_character(code)) {
        romaji_input_buf += character;
        match_spelling();
        return KEY88_INVALID;
    }
    // Modifiers pass through and leave an unfinished spelling alone, so SHIFT can be pressed in
    // the middle of a syllable.
    if (is_modifier(code)) return code;

    // Decided before the reset, which empties the buffer. ESC with a spelling pending is
    // swallowed; any other key that reaches this point is passed on, and both drop the strokes
    // still queued.
    const bool cancels = code == KEY88_ESC && !romaji_input_buf.empty();
    romaji_reset();
    return cancels ? KEY88_INVALID : code;
}

void romaji_update() {
    if (romaji_press_state == PRESS_STEP) {
        // The step stays at 0 while nothing is queued, so the next kana is pressed on the first
        // update after it arrives.
        if (romaji_key_ring.empty()) return;
        set_first_key(true);
    } else if (romaji_press_state == RELEASE_STEP) {
        set_first_key(false);
        // Removed after the release, which still needed the code.
        romaji_key_ring.pop_front();
    }
    romaji_press_state = (romaji_press_state + 1) % STROKE_STEPS;
}
