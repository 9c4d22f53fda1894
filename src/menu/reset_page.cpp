// The RESET page: the machine that the next reset builds.
#include "machine/main_board.h"
#include "machine/memory.h"
#include "machine/sound_board.h"
#include "menu/builders.h"
#include "menu/dipsw.h"
#include "menu/pages.h"
#include "menu/visit.h"
#include "sound/sound.h"
#include "text.h"

namespace {

constexpr int KB_PER_CARD = 128;
constexpr int NOTE_WIDTH = 30;

// Set by dip_switches on each visit and written to by menu_reset_refresh_boot_label, which does
// not check for null.
zeph_widget* boot_label = nullptr;

// `version` is the character found in the ROM, '0' to '9', not a number from 0 to 9. The tests run
// upwards and each relies on those before it: '6' is past '4' and not above '7', so it gives the
// TR/FR/MR name. Anything but a digit gives an empty name.
const char* model_name(int version) {
    if (version < '0' || version > '9') return "";
    if (version <= '2') return "PC-8801";
    if (version == '3') return "PC-8801mkII";
    if (version == '4') return "PC-8801mkIISR";
    if (version <= '7') return "PC-8801mkIITR/FR/MR";
    return version == '8' ? "PC-8801FH/MH" : "PC-8801FA/MA/FE/MA2/FE2/MC";
}

std::string hardware_note() {
    std::string note;
    // The first part opens the bracket and later ones are set off by commas. An OPNA board, two
    // cards and the dictionary give "(OPNA, 256KB ExtRAM, DictROM)", the size being 2 * 128. With
    // no parts the note stays empty and gets no closing bracket either.
    const auto add = [&note](const std::string& part) { note += (note.empty() ? "(" : ", ") + part; };
    if (sound_port_mask) add(sound_board == SOUND_BOARD_I ? "OPN" : "OPNA");
    if (extram_cards) add(text_format("%dKB%s", extram_cards * KB_PER_CARD, menu_say(" ExtRAM", "拡張RAM")));
    if (use_jisho_rom) add(menu_say("DictROM", "辞書ROM"));
    return note.empty() ? note : note + ")";
}

// The left side is read from the menu_ variables, the note on the right from the machine's own,
// such as sound_board. The text is put together once, when the page is built, and does not follow
// the buttons below it.
zeph_widget* menu_reset_summary() {
    const menu_choices basics{{" N ", BASIC_N}, {"V1S", BASIC_V1S}, {"V1H", BASIC_V1H}, {" V2", BASIC_V2}};
    // The fixed widths keep the columns in place when the model name or the BASIC mode comes out
    // empty.
    const std::string machine = text_format(" %-30s  %4s  %4s  ", model_name(menu_rom_version),
                                            menu_text_of(basics, menu_boot_basic).value_or("").c_str(),
                                            menu_boot_clock_4mhz ? "4MHz" : "8MHz");
    return menu_banner(machine + menu_flush_right(hardware_note(), NOTE_WIDTH) + " ");
}

zeph_widget* basic_modes() {
    return menu_vbox(menu_radios(
        {{" N88 V2  ", BASIC_V2}, {" N88 V1H ", BASIC_V1H}, {" N88 V1S ", BASIC_V1S}, {" N       ", BASIC_N}},
        menu_boot_basic));
}

zeph_widget* clocks() {
    // The values are those of a flag, 1 for 4MHz and 0 for 8MHz, as menu_reset_summary also reads
    // it.
    return menu_vbox({
        menu_vbox(menu_radios({{" 4MHz ", 1}, {" 8MHz ", 0}}, menu_boot_clock_4mhz)),
        menu_label(),
        menu_hbox({menu_blanks(2), menu_check(menu_say("Async (*) ", "非連動 (＊) "), menu_clock_async)}),
    });
}

zeph_widget* rom_versions() {
    // The round brackets matter: with braces the 1 would become a character of its own and the
    // string would be two long.
    const std::string version(1, static_cast<char>(menu_rom_version));
    return menu_combo(menu_digits(), menu_rom_version, 4, zeph_text(ZEPH_KANJI_NONE, version));
}

zeph_widget* dip_switches() {
    // The label has to exist before the refresh, which fills in its text.
    boot_label = menu_label();
    menu_reset_refresh_boot_label();
    return menu_vbox(
        {menu_centered(menu_button(menu_say(" Setting ", " 設定 "), menu_dipsw_open)), boot_label});
}

zeph_widget* sound_boards() {
    return menu_vbox(menu_radios(
        {
            {menu_say(" Sound board    (OPN)  ", " サウンドボード   (OPN)  "), SOUND_BOARD_I},
            {menu_say(" Sound board II (OPNA) ", " サウンドボードII (OPNA) "), SOUND_BOARD_II},
        },
        menu_sound_board));
}

zeph_widget* sound_engines() {
    return menu_vbox(menu_radios({{" TALO  Sound Driver ", 0}, {" kelda Sound Driver ", 1}}, menu_use_kelda));
}

}  // namespace

// Also serves changes made outside this page, so the wording for ROM and DISK is kept here alone.
// The label must come from the present visit.
void menu_reset_refresh_boot_label() {
    zeph_label_set_text(boot_label, menu_boot_from_rom ? menu_say(" Boot from ROM  ", " ＲＯＭ  から起動 ")
                                                       : menu_say(" Boot from DISK ", " ディスクから起動 "));
}

// The choices on this page go to menu_ variables and wait there for a reset, which the button at
// the bottom starts. The sound driver frame is offered only while sound is running; otherwise
// nullptr takes its place in the row.
zeph_widget* menu_page_reset() {
    return menu_vbox({
        menu_reset_summary(),
        menu_hbox({
            menu_frame(menu_say(" BASIC MODE ", " BASIC モード "), basic_modes()),
            menu_frame(menu_say(" CPU CLOCK ", " CPU クロック "), clocks()),
            menu_frame(menu_say(" ROM VERSION ", " ROM バージョン "), rom_versions()),
            menu_frame(menu_say(" DIP-Switch ", " ディップスイッチ "), dip_switches()),
        }),
        menu_hbox({
            menu_frame(menu_say(" Misc", " その他 "), sound_boards()),
            sound_is_started() ? menu_frame(menu_say(" SoundDriver", " サウンドドライバ "), sound_engines())
                               : nullptr,
        }),
        menu_label(
            menu_say("(*) When checked, Real CPU clock depend on the 'CPU'-TAB setting. ",
                     "(＊) チェックが入っている場合、実際のクロックは『CPU』タブ設定のままとなります")),
        menu_at_right(menu_button(menu_say(" RESET now ! ", " この設定でリセットする "), menu_reset_now)),
    });
}
