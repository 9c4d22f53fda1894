// The SCREEN page: frame rate, size, monitor, line style and font.
#include "host/graph.h"
#include "hotkey.h"
#include "machine/main_board.h"
#include "machine/memory.h"
#include "menu/builders.h"
#include "menu/pages.h"
#include "screen/draw.h"
#include "screen/palette.h"
#include "screen/screen.h"
#include "text.h"

namespace {

// The combo lists rates in frames a second, while frameskip_rate stores the period, the number of
// frames from one drawn frame to the next. A period of 2 is thus listed as half of
// FRAMES_A_SECOND.
zeph_widget* frame_rate() {
    menu_choices rates;
    for (const int period : FRAME_PERIODS) {
        rates.push_back({std::to_string(FRAMES_A_SECOND / period), period});
    }

    zeph_widget* label = menu_label(" fps");
    // Reads frameskip_rate at the time of the call, so a new period must be stored before this
    // runs.
    const auto show_period = [label] {
        zeph_label_set_text(label, text_format(" fps (-frameskip %d)", frameskip_rate));
    };
    // A period that is not in the list leaves the label at plain " fps", and the combo gets the
    // exact rate with three decimals instead of a listed one.
    if (menu_text_of(rates, frameskip_rate)) show_period();

    const std::string exact_rate = text_format("%6.3f", double{FRAMES_A_SECOND} / frameskip_rate);
    zeph_widget* combo = menu_combo_showing(rates, frameskip_rate, 6, exact_rate);
    menu_on_choice(combo, rates, [show_period](int period) {
        frameskip_rate = period;
        show_period();
        // Comes after the new period is stored, because the call takes no argument and has to find
        // the rate in place.
        screen_set_blink_period();
    });
    return menu_vbox({
        menu_hbox({combo, label}),
        menu_label(),
        menu_check(menu_say("Auto frame skip (-autoskip) ", "オートスキップを有効にする (-autoskip) "),
                   use_autoskip),
    });
}

// Choosing the present size does nothing, which spares a needless resize, and sizes above
// screen_size_max are refused.
void set_size(int size) {
    if (size == screen_size || size > screen_size_max) return;
    screen_size = size;
    hotkey_resize();
}

// The flag is set before hotkey_resize, which is not told the new state in any other way. The
// mouse mode is set again last, when the screen is already in its new form, and the cursor flag is
// the inverse of its result, as in menu_main.
void set_fullscreen(int on) {
    use_fullscreen = on;
    hotkey_resize();
    zeph_set_mouse_cursor(!graph_set_mouse_mode());
}

zeph_widget* sizes() {
    menu_choices choices{
        {menu_say(" HALF SIZE (-half) ", " 半分サイズ (-half) "), SCREEN_SIZE_HALF},
        {menu_say(" FULL SIZE (-full) ", " 標準サイズ (-full) "), SCREEN_SIZE_FULL},
        {menu_say(" DOUBLE SIZE (-double) ", " 倍サイズ (-double) "), SCREEN_SIZE_DOUBLE},
    };
    // Sizes that the host cannot show are not offered at all. The comparison relies on the
    // SCREEN_SIZE values growing with the size.
    std::erase_if(choices, [](const menu_text& size) { return size.value > screen_size_max; });
    const char* fullscreen =
        menu_say("Toggle Full Screen (-fullscreen)", "フルスクリーン表示する (-fullscreen)");
    return menu_vbox({
        menu_hbox(menu_radio_buttons(choices, screen_size, set_size)),
        menu_label(),
        fullscreen_switchable > 0 ? menu_switch(fullscreen, use_fullscreen, set_fullscreen) : nullptr,
    });
}

// The switch is worded as a denial while use_interp is positive, hence the reversal here and in
// the state shown by display_switches.
void set_no_interpolation(int on) {
    use_interp = !on;
    graph_check_interp();
}

// Settings that are stored just as the box shows them use menu_check. The others use menu_switch
// with a setter, since crt_15k holds CRT_15K or 0 and crt_analog is the opposite of its label.
zeph_widget* display_switches() {
    const char* hide =
        menu_say("Hide Mouse-cursor       (-hide_mouse)", "マウスを表示しない           (-hide_mouse)");
    return menu_vbox({
        hide_mouse_available ? menu_check(hide, hide_mouse) : nullptr,
        menu_switch(menu_say("Monitor Freq. 15k       (-15k)", "モニタ周波数を15kに設定      (-15k)"),
                    crt_15k, [](int on) { crt_15k = on ? CRT_15K : 0; }),
        menu_switch(menu_say("Digital Monitor         (-digital)", "デジタルモニタに設定         (-digital)"),
                    !crt_analog, [](int on) { crt_analog = !on; }),
        menu_switch(
            menu_say("No reduce interpolation (-nointerp)", "半分サイズ時に縮小補間しない (-nointerp)"),
            !use_interp, set_no_interpolation),
    });
}

zeph_widget* line_styles() {
    return menu_vbox(menu_radios(
        {
            {menu_say("Fill-Line Display       (-noskipline)", "ラインの隙間を埋める         (-noskipline)"),
             SCREEN_FILLLINE},
            {menu_say("Skip-Line Display       (-skipline)", "1ラインおきに表示する        (-skipline)"),
             SCREEN_SKIPLINE},
            {menu_say("Interlace Display       (-interlace)", "インターレース表示する       (-interlace)"),
             SCREEN_INTERLACE},
        },
        interlace_mode));
}

zeph_widget* pcg() {
    // memory_select_font is passed along so that the font is selected again after a change;
    // fonts() does the same, as the result depends on both settings.
    return menu_hbox(menu_radios({{menu_say(" Noexist ", " なし "), 0}, {menu_say(" Exist ", " あり "), 1}},
                                 use_pcg, memory_select_font));
}

menu_text font(int type, const char* from_file, const char* built_in) {
    // Bit number `type` tells whether that font came from a file. With font_loaded_bits at 5,
    // binary 101, fonts 0 and 2 get their file labels, and font 1 is named after the built-in
    // Hiragana font.
    return {font_loaded_bits & (1 << type) ? from_file : built_in, type};
}

zeph_widget* fonts() {
    return menu_vbox(menu_radios(
        {
            font(0, menu_say(" Standard Font ", " 標 準 フォント "),
                 menu_say(" Built-in Font ", " 内 蔵 フォント ")),
            font(1, menu_say(" 2nd Font ", " 第 ２ フォント "),
                 menu_say(" Hiragana Font ", " 平仮名フォント ")),
            font(2, menu_say(" 3rd Font ", " 第 ３ フォント "),
                 menu_say(" Transparent Font ", " 透 明 フォント ")),
        },
        font_type, memory_select_font));
}

}  // namespace

// The frames for PCG and font sit together because the font choice counts only while the PCG is
// off.
zeph_widget* menu_page_screen() {
    return menu_vbox({
        menu_frame(menu_say(" <<< FRAME RATE >>> ", " フレームレート "), frame_rate()),
        menu_frame(menu_say(" <<< RESIZE >>> ", " 画面サイズ "), sizes()),
        menu_hbox({
            menu_blanks(1),
            menu_vbox({display_switches(), menu_label(), line_styles()}),
            menu_blanks(1),
            menu_vbox({
                menu_frame(menu_say(" <<< PCG-8100 >>>", " PCG-8100 "), pcg()),
                menu_frame(menu_say(" <<< FONT >>> ", " フォント (PCG無効時のみ) "), fonts()),
            }),
        }),
    });
}
