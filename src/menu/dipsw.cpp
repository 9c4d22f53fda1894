/*
 * Builds a window of DIP switch settings as two framed groups, one for booting and one for the
 * serial line. Most rows are radio pairs that each own a single bit of menu_boot_dipsw, so the
 * current setting is read from that word when the row is built and written back to it on a choice.
 * The boot source and the baud rate are not bits of the word and go to variables of their own.
 */
#include "menu/dipsw.h"

#include "machine/sio.h"
#include "menu/builders.h"
#include "menu/pages.h"
#include "menu/visit.h"

namespace {

/// Bit numbers in `menu_boot_dipsw`.
enum dip_switch {
    // The value is a shift count, not a mask: DIPSW_FULL_DUPLEX, 13, stands for 1 << 13, or
    // 0x2000. Names with NO in them are set to turn a feature off, so their rows put the enabling
    // text on the clear side.
    DIPSW_BASIC = 1,
    DIPSW_40_COLUMNS = 2,
    DIPSW_20_ROWS = 3,
    DIPSW_NO_S_PARAMETER = 4,
    DIPSW_NO_DEL_CODE = 5,
    DIPSW_NO_PARITY = 8,
    DIPSW_ODD_PARITY = 9,
    DIPSW_7_DATA_BITS = 10,
    DIPSW_1_STOP_BIT = 11,
    DIPSW_NO_X_PARAMETER = 12,
    DIPSW_FULL_DUPLEX = 13,
};

zeph_widget* row(const char* label, const menu_widgets& controls) {
    return menu_hbox({menu_label(label), menu_hbox(controls)});
}

// The radio values are 0 and the mask itself, so menu_boot_dipsw & mask is already the value of
// the button to preselect. A choice clears the bit and ORs the value in, which leaves the other
// switches alone. For bit 3 the mask is 8, and choosing the second button turns 0x02 into 0x0A.
zeph_widget* switch_row(dip_switch bit, const char* label, const char* when_clear, const char* when_set) {
    const int mask = 1 << bit;
    return row(label, menu_radio_buttons(
                          {{when_clear, 0}, {when_set, mask}}, menu_boot_dipsw & mask,
                          [mask](int value) { menu_boot_dipsw = (menu_boot_dipsw & ~mask) | value; }));
}

zeph_widget* boot_switches() {
    return menu_vbox({
        switch_row(DIPSW_BASIC, menu_say("BOOT MODE           :", "立ち上げモード     ："),
                   menu_say("TERMINAL   ", "ターミナル "), menu_say("BASIC      ", "ＢＡＳＩＣ ")),
        switch_row(DIPSW_40_COLUMNS, menu_say("Chars per Line      :", "１行あたりの文字数 ："),
                   menu_say("80ch / line", "８０字     "), menu_say("40ch / line", "４０字     ")),
        switch_row(DIPSW_20_ROWS, menu_say("Lines per screen    :", "１画面あたりの行数 ："),
                   menu_say("25line/scrn", "２５行     "), menu_say("20line/scrn", "２０行     ")),
        row(menu_say("Boot Up from        :", "システムの立ち上げ ："),
            menu_radios(
                {{menu_say("DISK       ", "ディスク   "), 0}, {menu_say("ROM        ", "ＲＯＭ     "), 1}},
                menu_boot_from_rom, menu_reset_refresh_boot_label)),
    });
}

// The value of a choice is its position in SIO_BAUD_RATES, not the rate. It is taken from the size
// before the push, so the first rate gets 0; reordering that table changes what a stored
// menu_boot_baudrate selects.
menu_choices baud_rates() {
    menu_choices rates;
    for (const int baud : SIO_BAUD_RATES) {
        rates.push_back({std::to_string(baud), static_cast<int>(rates.size())});
    }
    return rates;
}

zeph_widget* serial_switches() {
    const char* enable = menu_say("Enable     ", "有  効     ");
    const char* disable = menu_say("Disable    ", "無  効     ");
    return menu_vbox({
        row(menu_say("Baud Rate (BPS)     :", "通信速度［ボー］   ："),
            {menu_combo(baud_rates(), menu_boot_baudrate, 8)}),
        switch_row(DIPSW_FULL_DUPLEX, menu_say("Duplex              :", "通  信  方  式     ："),
                   menu_say("HALF       ", "半二重     "), menu_say("FULL       ", "全二重     ")),
        switch_row(DIPSW_NO_X_PARAMETER, menu_say("X parameter         :", "Ｘパラメータ       ："), enable,
                   disable),
        switch_row(DIPSW_1_STOP_BIT, menu_say("Stop Bit            :", "ストップビット長   ："),
                   menu_say("2 bit      ", "２ bit     "), menu_say("1 bit      ", "１ bit     ")),
        switch_row(DIPSW_7_DATA_BITS, menu_say("Data Bit            :", "データビット長     ："),
                   menu_say("8 bit      ", "８ bit     "), menu_say("7 bit      ", "７ bit     ")),
        switch_row(DIPSW_NO_S_PARAMETER, menu_say("S parameter         :", "Ｓパラメータ       ："), enable,
                   disable),
        switch_row(DIPSW_NO_DEL_CODE, menu_say("DEL code            :", "ＤＥＬコード       ："), enable,
                   disable),
        switch_row(DIPSW_NO_PARITY, menu_say("Patiry Check        :", "パリティチェック   ："),
                   menu_say("Yes        ", "有  り     "), menu_say("No         ", "無  し     ")),
        switch_row(DIPSW_ODD_PARITY, menu_say("Patiry              :", "パ  リ  ティ       ："),
                   menu_say("Even       ", "偶  数     "), menu_say("Odd        ", "奇  数     ")),
    });
}

}  // namespace

void menu_dipsw_open() {
    // Made ahead of the panel because the same widget is both placed in it and handed to
    // menu_window_open.
    zeph_widget* back = menu_button(menu_say(" EXIT ", " 戻る "), menu_window_close);
    zeph_widget* panel = menu_vbox({
        menu_frame(menu_say(" Boot up ", " 初期設定 "), boot_switches()),
        menu_frame(menu_say(" RC232C ", " RS232C 設定 "), serial_switches()),
        back,
    });
    menu_window_open(
        menu_frame(menu_say(" <<< DIP-SW Setting >>> ", " <<< ディップスイッチ設定 >>> "), panel), back);
}
