// The VOLUME page: the mixing levels that the running engine and board have.
#include "machine/sound_board.h"
#include "menu/builders.h"
#include "menu/pages.h"
#include "sound/sound.h"

namespace {

constexpr int LEVEL_STEP = 1;
constexpr int LEVEL_PAGE = 10;

// Builds a labelled slider from 0 to `maximum` that starts at the current level of `kind`. There
// is no staged copy: each change goes straight to `sound_set_mixing_level`, without waiting for a
// reset.
zeph_widget* menu_slider(const char* text, sound_mix_kind kind, int maximum) {
    zeph_widget* level =
        zeph_adjustment_new(sound_get_mixing_level(kind), 0, maximum, LEVEL_STEP, LEVEL_PAGE);
    zeph_adjustment_set_arrows(level, true);
    // Connected after the adjustment has received its starting value, so that value is not written
    // back. The handler copies `level` and `kind`, since it runs long after this function has
    // returned.
    zeph_signal_connect(level, "value_changed",
                        [level, kind] { sound_set_mixing_level(kind, zeph_adjustment_get_value(level)); });

    zeph_widget* scale = menu_shown(zeph_hscale_new(level));
    zeph_scale_set_draw_value(scale, true);
    zeph_scale_set_value_pos(scale, ZEPH_POS_LEFT);
    return menu_hbox({menu_label(text), scale});
}

// Sound being off is tested first and hides the driver name. The text follows `sound_board` and
// `use_kelda`, not their staged copies, so a choice that still waits for a reset does not show
// here. Any board other than `SOUND_BOARD_I` is named as II.
const char* banner_text() {
    const bool board_i = sound_board == SOUND_BOARD_I;
    if (!sound_is_started()) {
        return board_i
                   ? menu_say(" SoundBoard (OPN)               [ Sound Output is OFF. ] ",
                              " サウンドボード (OPN)                        [ サウンド出力はオフ状態です ] ")
                   : menu_say(" SoundBoard II (OPNA)           [ Sound Output is OFF. ] ",
                              " サウンドボードII (OPNA)                     [ サウンド出力はオフ状態です ] ");
    }
    if (use_kelda) {
        return board_i
                   ? menu_say(" SoundBoard (OPN)                [ kelda Sound Driver ] ",
                              " サウンドボード (OPN)                                [ KELDA Sound Driver ] ")
                   : menu_say(" SoundBoard II (OPNA)            [ kelda Sound Driver ] ",
                              " サウンドボードII (OPNA)                             [ KELDA Sound Driver ] ");
    }
    return board_i ? menu_say(" SoundBoard (OPN)                 [ TALO Sound Driver ] ",
                              " サウンドボード (OPN)                                 [ TALO Sound Driver ] ")
                   : menu_say(" SoundBoard II (OPNA)             [ TALO Sound Driver ] ",
                              " サウンドボードII (OPNA)                              [ TALO Sound Driver ] ");
}

// The beep slider is made before the branch because both layouts end with it. With `use_kelda`
// set, FM and PSG share one level; otherwise each has its own.
zeph_widget* levels() {
    zeph_widget* beep = menu_slider(menu_say(" BEEP sound [%] :", " ＢＥＥＰ音 [％]："), SOUND_MIX_BEEP, 100);
    if (use_kelda) {
        return menu_vbox(
            {menu_slider(menu_say(" FM & PSG   [%] :", " FM/PSG音量 [％]："), SOUND_MIX_FMPSG, 100), beep});
    }
    return menu_vbox({
        menu_slider(menu_say(" FM sound   [%] :", " ＦＭ音量   [％]："), SOUND_MIX_FM, 100),
        menu_slider(menu_say(" PSG sound  [%] :", " ＰＳＧ音量 [％]："), SOUND_MIX_PSG, 100),
        beep,
    });
}

// These two go up to 200 where the other sliders stop at 100, so 150 can be set here but not for
// FM.
zeph_widget* sample_levels() {
    return menu_vbox({
        menu_slider(menu_say(" RHYTHM     [%] :", " リズム音量 [％]："), SOUND_MIX_RHYTHM, 200),
        menu_slider(menu_say(" ADPCM      [%] :", " ADPCM 音量 [％]："), SOUND_MIX_ADPCM, 200),
    });
}

}  // namespace

zeph_widget* menu_page_volume() {
    // With sound off the page is the banner alone, and no slider asks for a mixing level.
    if (!sound_is_started()) return menu_banner(banner_text());
    // The last entry is null unless the board is II and `use_kelda` is 0, so the page relies on
    // `menu_vbox` passing over a null entry.
    return menu_vbox({
        menu_banner(banner_text()),
        menu_frame(menu_say(" Level ", " レベル "), levels()),
        sound_board == SOUND_BOARD_II && !use_kelda
            ? menu_frame(menu_say(" depend on FM-level ", " 以下はＦＭ音量に依存します "), sample_levels())
            : nullptr,
    });
}
