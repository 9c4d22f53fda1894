// The CPU page: how the two CPUs share the time, and how fast that time passes.
#include <cstdlib>

#include "cpu_driver.h"
#include "host/wait.h"
#include "machine/fdc.h"
#include "machine/intr.h"
#include "machine/main_board.h"
#include "machine/main_memory.h"
#include "menu/builders.h"
#include "menu/menu.h"
#include "menu/pages.h"
#include "text.h"

namespace {

// The choices hold whole numbers, so the clocks are listed in Hz and scaled: 3'993'600 becomes
// 3.9936 MHz.
constexpr double MHZ_PER_HZ = 0.000001;
constexpr double SLOWEST_CLOCK = 0.1;
// Itself excluded, hence the 999.9 in the label.
constexpr double CLOCK_LIMIT = 1000;
constexpr size_t NUMBER_LENGTH = 15;

// Each string becomes one label, so lines are broken by hand and must fit the help window, which
// does not scroll sideways.
constexpr const char* JAPANESE_HELP[] = {
    "  ディスクイメージを使用するアプリケーションをエミュレートする場合、",
    "『SUB-CPU駆動』と『FDCウェイト』の設定が適切でないと、正常に動作",
    "しないことがあります。",
    "",
    "『SUB-CPU駆動』と『FDCウェイト』の設定の組合せは、以下のとおりです。",
    "",
    "           設定 ｜ SUB-CPU駆動  ｜ FDCウェイト｜        ",
    "          －－－＋－－－－－－－＋－－－－－－＋－－－－",
    "            (1) ｜ 0  (-cpu 0)  ｜    なし    ｜  高速  ",
    "            (2) ｜ 1  (-cpu 1)  ｜    なし    ｜   ↑   ",
    "            (3) ｜ 1  (-cpu 1)  ｜    あり    ｜        ",
    "            (4) ｜ 2  (-cpu 2)  ｜    なし    ｜   ↓   ",
    "            (5) ｜ 2  (-cpu 2)  ｜    あり    ｜  正確  ",
    "",
    "  設定(1) …… 最も高速で、アプリケーションの大部分が動作します。",
    "               デフォルトの設定はこれになります。",
    "  設定(2) …… やや高速です。一部のアプリケーションはこの設定でない",
    "               と動作しません。",
    "  設定(3) …… やや低速です。まれにこの設定でないと動作しないアプリ",
    "               ケーションがあります",
    "  設定(4)(5)… 最も低速です。この設定でないと動作しないアプリケー",
    "               ションはほとんど無いと思います。多分。",
    "",
    "  設定(1)でアプリケーションが動作しない場合、設定(2)、(3) … と変え",
    "てみてください。 また、動作するけれどもディスクのアクセス時に速度が",
    "低下する、サウンドが途切れる、などの場合も設定を変えると改善する",
    "可能性があります。",
};

/// A setting that is chosen from a list, or typed.
struct number_field {
    menu_choices choices;
    double unit = 1;  ///< of the choices' values
    bool fractions = false;
    // In the unit that `set` takes, not that of the choices.
    double current;
    double normal;              ///< what confirming nothing, or 0, stands for
    bool strict = false;        ///< a text that is no number does not count as 0
    void (*set)(double value);  ///< ignores a value that is out of range
    // Reads the setting afresh at each call, so after a refused entry it gives back the value
    // still in force.
    std::string (*show)();
};

// Gives the value for the combo's text, or nothing if it should be ignored. A listed text counts
// first, then a typed number. While the user types, "12x" gives nothing. Once confirmed, an empty
// field or "0" gives `normal`, and so does "abc" unless the field is strict.
std::optional<double> number_in(const number_field& field, const std::string& text, bool confirmed) {
    if (const auto value = menu_value_of(field.choices, text)) return *value * field.unit;

    // Characters after the fifteenth are cut off before parsing, so they cannot make the number
    // incomplete.
    const std::string digits = text.substr(0, NUMBER_LENGTH);
    char* end = nullptr;
    const double value =
        field.fractions ? std::strtod(digits.c_str(), &end) : std::strtol(digits.c_str(), &end, 10);
    // For an empty field the end pointer is at the terminator at once, so it counts as a complete
    // 0. Unconfirmed, that 0 goes to `set`, which refuses it if it is out of range, as it is for
    // the clock.
    const bool complete = *end == '\0';
    if (confirmed && value == 0 && (complete || !field.strict)) return field.normal;
    return complete ? std::optional(value) : std::nullopt;
}

zeph_widget* number_combo(const number_field& field, int width) {
    // No list has a choice of value 0, so this always starts with the text from `show`; the loop
    // below then looks for a match in the scaled unit.
    zeph_widget* combo = menu_combo_showing(field.choices, 0, width, field.show());
    zeph_combo_set_editable(combo, true);
    for (const menu_text& choice : field.choices) {
        // An exact comparison: a clock of 5 MHz is in no list and stays as "  5.0000".
        if (choice.value * field.unit == field.current) zeph_combo_set_text(combo, choice.text);
    }
    // `field` is copied, because the caller's is a local that is gone when the signals arrive.
    // Each edit that leaves a usable number takes effect at once, but the text is rewritten only
    // on confirmation, so typing is not disturbed.
    const auto take = [combo, field](bool confirmed) {
        if (const auto value = number_in(field, zeph_combo_get_text(combo), confirmed)) field.set(*value);
        if (confirmed) zeph_combo_set_text(combo, field.show());
    };
    // Connected after the first texts are set, so building the page changes no setting.
    zeph_signal_connect(combo, "changed", [take] { take(false); });
    zeph_signal_connect(combo, "activate", [take] { take(true); });
    return combo;
}

menu_choices whole_numbers(std::initializer_list<int> values) {
    menu_choices choices;
    // The same format as in the `show` functions of speed and boost, so the text they give, such
    // as " 100", is found in the list again.
    for (const int value : values) choices.push_back({text_format("%4d", value), value});
    return choices;
}

void menu_cpu_clock_changed(double mhz) {
    // Written as a negated range test so that NaN, which strtod reads from "nan", is refused too.
    if (!(mhz >= SLOWEST_CLOCK && mhz < CLOCK_LIMIT)) return;
    cpu_clock_mhz = mhz;
    // Comes after the new clock is stored, so that the timing starts over from it.
    intr_reset_timing();
}

void menu_cpu_speed_changed(double percent) {
    if (WAIT_RATE_RANGE.contains(percent)) wait_rate = static_cast<int>(percent);
}

void menu_cpu_boost_changed(double factor) {
    // Confirming comes after the edits have already set the value, and the second test keeps the
    // same boost from being set twice.
    if (BOOST_RANGE.contains(factor) && factor != boost) intr_set_boost(static_cast<int>(factor));
}

zeph_widget* clock_row() {
    // Confirming an empty field returns to the boot clock, as chosen when the page was built.
    // `show` is a plain function pointer, so its lambda can capture nothing and reads the global.
    const number_field field{
        .choices = {{" ( 1MHz) ", 998'400},
                    {" ( 2MHz) ", 1'996'800},
                    {"== 4MHz==", 3'993'600},
                    {" ( 8MHz) ", 7'987'200},
                    {" (16MHz) ", 15'974'400},
                    {" (32MHz) ", 31'948'800},
                    {" (64MHz) ", 63'897'600}},
        .unit = MHZ_PER_HZ,
        .fractions = true,
        .current = cpu_clock_mhz,
        .normal = boot_clock_4mhz ? CLOCK_4MHZ : CLOCK_8MHZ,
        .set = menu_cpu_clock_changed,
        .show = [] { return text_format("%8.4f", cpu_clock_mhz); },
    };
    return menu_hbox({
        menu_label(menu_say(" CLOCK     ", " 周波数 ")),
        number_combo(field, 9),
        menu_label("[MHz] "),
        menu_label(menu_say("(Range = 0.1-999.9) ", "（範囲＝0.1～999.9） ")),
    });
}

zeph_widget* speed_rows() {
    // The list is only a shortcut: a number between its entries can be typed, within
    // WAIT_RATE_RANGE.
    const number_field field{
        .choices = whole_numbers({25, 50, 100, 200, 400, 800, 1600}),
        .current = static_cast<double>(wait_rate),
        .normal = 100,
        .set = menu_cpu_speed_changed,
        .show = [] { return text_format("%4d", wait_rate); },
    };
    return menu_vbox({
        menu_hbox({
            menu_label(menu_say(" Rate of Speed ", " 速度比     ")),
            number_combo(field, 5),
            menu_label(menu_say("[%]   ", "[％]  ")),
            menu_label(menu_say("(Range =   5-5000)  ", "（範囲＝  5～5000）  ")),
        }),
        menu_at_right(menu_check(menu_say("No Wait             ", "ウエイトなしにする  "), no_wait)),
    });
}

zeph_widget* boost_row() {
    // Strict, so confirming a text such as "abc" keeps the present boost, while an empty field or
    // 0 returns it to 1.
    const number_field field{
        .choices = whole_numbers({1, 2, 4, 8, 16}),
        .current = static_cast<double>(boost),
        .normal = 1,
        .strict = true,
        .set = menu_cpu_boost_changed,
        .show = [] { return text_format("%4d", boost); },
    };
    return menu_hbox({
        menu_label(menu_say(" Power         ", " 倍率       ")),
        number_combo(field, 5),
        menu_label(menu_say("      ", "倍    ")),
        menu_label(menu_say("(Range =   1-100)   ", "（範囲＝  1～100）   ")),
    });
}

zeph_widget* timings() {
    // The choice goes straight into cpu_timing and nothing is reset here; the Japanese title of
    // the frame advises a reset after a change.
    return menu_vbox(menu_radios(
        {
            {menu_say("   0  Run SUB-CPU only during the disk access. (-cpu 0)  ",
                      "   0  ディスク処理中、サブCPUのみ駆動させる (-cpu 0)  "),
             CPU_TIMING_SWITCH},
            {menu_say("   1  Run both CPUs during the disk access.    (-cpu 1)  ",
                      "   1  ディスク処理中、両CPUを駆動させる     (-cpu 1)  "),
             CPU_TIMING_LOCKSTEP},
            {menu_say("   2  Always run both CPUs.                    (-cpu 2)  ",
                      "   2  常時、両CPUを駆動させる               (-cpu 2)  "),
             CPU_TIMING_PARALLEL},
        },
        cpu_timing));
}

zeph_widget* switches() {
    // These write their variables directly, so the running machine meets them at its next test:
    // with memory_wait on, sub_fetch counts one more state for each fetch below 4000h.
    return menu_vbox({
        menu_check(menu_say("FDC Wait ON", "FDCウエイトあり "), fdc_wait),
        menu_at_right(menu_label("(-fdc_wait)")),
        menu_label(),
        menu_check(menu_say("HighSpeed BASIC ON", "高速BASIC処理 有効 "), use_hsbasic),
        menu_at_right(menu_label("(-hsbasic)")),
        menu_label(),
        menu_check(menu_say("Memory Wait(dummy)", "偽メモリウェイト"), memory_wait),
        menu_at_right(menu_label("(-mem_wait)")),
    });
}

zeph_widget* help_text() {
    // The long help exists only in Japanese, so English gets a single line.
    if (menu_lang == MENU_ENGLISH) return menu_label(" I'm waiting for translator... ");
    menu_widgets lines;
    for (const char* line : JAPANESE_HELP) lines.push_back(menu_label(line));
    return menu_vbox(lines);
}

void menu_cpu_help_open() {
    // Made first because it is used twice: packed under the text, and handed over as the button
    // that ESC clicks.
    zeph_widget* back = menu_centered(menu_button(" O K ", menu_window_close));
    menu_window_open(
        menu_vbox({menu_scrolled(71, 20, ZEPH_POLICY_NEVER, ZEPH_POLICY_AUTOMATIC, help_text()), back}),
        back);
}

}  // namespace

zeph_widget* menu_page_cpu() {
    // Each row reads its setting while it is built, so a change made elsewhere shows only when the
    // page is built again.
    return menu_vbox({
        menu_hbox({
            menu_frame(menu_say(" <<< SUB-CPU MODE >>> ", " SUB-CPU駆動 <変更時はリセットを推奨> "),
                       timings()),
            menu_frame("              ",
                       menu_centered(menu_button(menu_say(" HELP ", " 説明 "), menu_cpu_help_open)),
                       ZEPH_SHADOW_NONE),
        }),
        menu_hbox({
            menu_vbox({
                menu_frame(menu_say(" << CLOCK >> ", " CPU クロック (-clock) "), clock_row()),
                menu_frame(menu_say(" << WAIT >> ", " 速度 (-speed, -nowait) "), speed_rows()),
                menu_frame(menu_say(" << BOOST >> ", " ブースト (-boost) "), boost_row()),
            }),
            menu_frame("", switches(), ZEPH_SHADOW_NONE),
        }),
    });
}
