/*
 * Binds the names typed in the monitor to the live state of the emulator. A row's target is a
 * pointer, a listing function or a tag for special handling, so showing reads the variable itself
 * and setting writes straight into it, with no copy to bring up to date. A row may also carry a
 * range that limits what can be stored and a function to run after the store. Row order matters:
 * separators cut the table into sections that the monitor's groups select by number. Lookup stops
 * at the first equal name, so a second row with the same name could not be reached.
 */
#include "monitor/variable_table.h"

#include "cpu_driver.h"
#include "host/graph.h"
#include "host/wait.h"
#include "machine/calendar.h"
#include "machine/cmt.h"
#include "machine/drive.h"
#include "machine/fdc.h"
#include "machine/intr.h"
#include "machine/keyboard.h"
#include "machine/main_board.h"
#include "machine/main_io.h"
#include "machine/main_memory.h"
#include "machine/romaji.h"
#include "machine/sound_board.h"
#include "machine/sub_board.h"
#include "media.h"
#include "menu/menu.h"
#include "monitor/listings.h"
#include "pause.h"
#include "screen/screen.h"
#include "verbose.h"

namespace {

// Closes the section above it rather than opening the one below. print_group prints it as a blank
// line and then raises its section count, so the rows before the first separator are section 0 and
// the volume rows, which follow the eighth, are section 8. The table also ends with a separator,
// which gives the last section its blank line when listed. The default range left in this row has
// no effect, because the setter for section_end does nothing.
constexpr monitor_variable SEPARATOR{"", "", section_end{}};
// An empty optional, which is not the same as leaving the range out of a row: an omitted range
// becomes a default value_range, and the row then counts as settable. For example, sys_ctrl names
// READ_ONLY and set_variable answers that it can't be set, while ALU1_ctrl gives no range and goes
// on to row_setter. Showing a row does not look at the range. The refusal comes after the typed
// value has been parsed, so a malformed number is reported as such even for a read-only row.
constexpr std::optional<value_range> READ_ONLY;

// Gives the call the plain form that after_set requires, a function with no parameters and no
// result. It belongs to the frameskip_rate row, and set_variable calls it only once the new rate
// has been stored, so the blink period is set with that rate already in place. If the range check
// refuses the number, this is not reached.
void fit_blinking() { screen_set_blink_period(); }

// A switch that holds its bit of a register or of -verbose, rather than 1, has BYTE_RANGE.
constexpr monitor_variable VARIABLE_TABLE[] = {
    {"boot_dipsw", "(boot:3031)", &boot_dipsw, BOOT_DIPSW_RANGE},
    {"boot_from_rom", "(boot:40>>3)", &boot_from_rom, BOOT_FROM_ROM_RANGE},
    {"boot_clock_4mhz", "(boot:6E>>7)", &boot_clock_4mhz, FLAG_RANGE},
    {"boot_basic", "(boot:3031)", &boot_basic, BOOT_BASIC_RANGE},
    {"sound_board", "(-sd/-sd2)", &sound_board, READ_ONLY},
    SEPARATOR,

    {"sys_ctrl", "(OUT:30)", &sys_ctrl, READ_ONLY},
    {"grph_ctrl", "(OUT:31)", &grph_ctrl, READ_ONLY},
    {"misc_ctrl", "(I/O:32)", &misc_ctrl, READ_ONLY},
    {"ALU1_ctrl", "(OUT:34)", &ALU1_ctrl},
    {"ALU2_ctrl", "(OUT:35)", &ALU2_ctrl, READ_ONLY},
    {"ctrl_signal", "(OUT:40)", &ctrl_signal, READ_ONLY},
    {"grph_pile", "(OUT:53)", &grph_pile, READ_ONLY},
    {"intr_level", "(OUT:E4&07)", &intr_level, READ_ONLY},
    {"intr_priority", "(OUT:E4&08)", &intr_priority, READ_ONLY},
    {"intr_sio_enable", "(OUT:E6&04)", &intr_sio_enable, READ_ONLY},
    {"intr_vsync_enable", "(OUT:E6&02)", &intr_vsync_enable, READ_ONLY},
    {"intr_rtc_enable", "(OUT:E6&01)", &intr_rtc_enable, READ_ONLY},
    {"intr_sound_enable", "(IO:~32AA&80)", &intr_sound_enable, READ_ONLY},
    {"sound_ENABLE_A", "(sd[27])", &sound_ENABLE_A, BYTE_RANGE},
    {"sound_ENABLE_B", "(sd[27])", &sound_ENABLE_B, BYTE_RANGE},
    {"sound_LOAD_A", "(sd[27])", &sound_LOAD_A, BYTE_RANGE},
    {"sound_LOAD_B", "(sd[27])", &sound_LOAD_B, BYTE_RANGE},
    {"sound_FLAG_A", "(IN:44)", &sound_FLAG_A, FLAG_RANGE},
    {"sound_FLAG_B", "(IN:44)", &sound_FLAG_B, FLAG_RANGE},
    {"sound_TIMER_A", "(sd[24]-[25])", &sound_TIMER_A, SOUND_TIMER_A_RANGE},
    {"sound_TIMER_B", "(sd[26])", &sound_TIMER_B, SOUND_TIMER_B_RANGE},
    {"sound_prescaler", "(sd[2D]-[2F])", &sound_prescaler, SOUND_PRESCALER_RANGE},
    {"sound_reg[27]", "(sd[27])", &sound_reg[SOUND_REG_TIMER_CONTROL]},
    {"sound2_EN_EOS", "(sd[29])", &sound2_EN_EOS, BYTE_RANGE},
    {"sound2_EN_BRDY", "(sd[29])", &sound2_EN_BRDY, BYTE_RANGE},
    {"sound2_EN_ZERO", "(sd[29])", &sound2_EN_ZERO, BYTE_RANGE},
    SEPARATOR,

    {"RS232C_flag", "", &RS232C_flag, FLAG_RANGE},
    {"VSYNC_flag", "", &VSYNC_flag, FLAG_RANGE},
    {"ctrl_vrtc", "", &ctrl_vrtc, CTRL_VRTC_RANGE},
    {"RTC_flag", "", &RTC_flag, FLAG_RANGE},
    {"SOUND_flag", "", &SOUND_flag, FLAG_RANGE},
    SEPARATOR,

    {"mem", "", monitor_list_memory_map},
    SEPARATOR,

    {"key", "(IN:00..0F)", key_matrix{}},
    SEPARATOR,

    {"palette", "(OUT:5254..5B)", monitor_list_palette},
    SEPARATOR,

    {"crtc", "", monitor_list_crtc},
    SEPARATOR,

    {"pio", "(IO:FC..FF)", monitor_list_pio},
    SEPARATOR,

    {"volume", "(-vol)", master_volume{}, SOUND_MASTER_VOLUME_RANGE},
    {"fm-mixer", "(-fmvol)", SOUND_MIX_FM, SOUND_LEVEL_RANGE},
    {"psg-mixer", "(-psgvol)", SOUND_MIX_PSG, SOUND_LEVEL_RANGE},
    {"beep-mixer", "(-beepvol)", SOUND_MIX_BEEP, SOUND_LEVEL_RANGE},
    {"rhythm-mixer", "(-rhythmvol)", SOUND_MIX_RHYTHM, SOUND_SAMPLE_LEVEL_RANGE},
    {"adpcm-mixer", "(-adpcmvol)", SOUND_MIX_ADPCM, SOUND_SAMPLE_LEVEL_RANGE},
    {"", "", monitor_list_mixer},
    SEPARATOR,

    {"cpu_timing", "(-cpu)", &cpu_timing, CPU_TIMING_RANGE},
    {"select_main_cpu", "", &select_main_cpu, FLAG_RANGE},
    {"dual_cpu_count", "", &dual_cpu_count, DUAL_CPU_COUNT_RANGE},
    {"CPU_1_COUNT", "", &CPU_1_COUNT, CPU_1_COUNT_RANGE},
    {"cpu_slice_us", "(-cpu2us)", &cpu_slice_us, CPU_SLICE_RANGE},
    {"cmt_speed", "(-cmt_speed)", &cmt_speed, CMT_SPEED_RANGE},
    {"calendar_stop", "(-timestop)", &calendar_stop, FLAG_RANGE},
    {"sub_load_rate", "(-subload)", &sub_load_rate, SUB_LOAD_RANGE},
    {"disk_exchange", "(-exchange)", &disk_exchange, FLAG_RANGE},
    {"fdc_debug_mode", "(-fdcdebug)", &fdc_debug_mode, FLAG_RANGE},
    {"fdc_ignore_readonly", "(-ignore_ro)", &fdc_ignore_readonly, FLAG_RANGE},
    {"frameskip_rate", "(-frameskip)", &frameskip_rate, FRAMESKIP_RANGE, fit_blinking},
    {"grab_mouse", "(-grab_mouse)", &grab_mouse, FLAG_RANGE},
    {"need_focus", "(-focus)", &need_focus, FLAG_RANGE},
    {"memory_wait", "(-mem_wait)", &memory_wait, FLAG_RANGE},
    {"function_f[1]", "", &function_f[1], FUNCTION_KEY_RANGE},
    {"function_f[2]", "", &function_f[2], FUNCTION_KEY_RANGE},
    {"function_f[3]", "", &function_f[3], FUNCTION_KEY_RANGE},
    {"function_f[4]", "", &function_f[4], FUNCTION_KEY_RANGE},
    {"function_f[5]", "", &function_f[5], FUNCTION_KEY_RANGE},
    {"function_f[6]", "(-f6)", &function_f[6], FUNCTION_KEY_RANGE},
    {"function_f[7]", "(-f7)", &function_f[7], FUNCTION_KEY_RANGE},
    {"function_f[8]", "(-f8)", &function_f[8], FUNCTION_KEY_RANGE},
    {"function_f[9]", "(-f9)", &function_f[9], FUNCTION_KEY_RANGE},
    {"function_f[10]", "(-f10)", &function_f[10], FUNCTION_KEY_RANGE},
    {"function_f[11]", "", &function_f[11], FUNCTION_KEY_RANGE},
    {"function_f[12]", "", &function_f[12], FUNCTION_KEY_RANGE},
    {"function_f[13]", "", &function_f[13], FUNCTION_KEY_RANGE},
    {"function_f[14]", "", &function_f[14], FUNCTION_KEY_RANGE},
    {"function_f[15]", "", &function_f[15], FUNCTION_KEY_RANGE},
    {"function_f[16]", "", &function_f[16], FUNCTION_KEY_RANGE},
    {"function_f[17]", "", &function_f[17], FUNCTION_KEY_RANGE},
    {"function_f[18]", "", &function_f[18], FUNCTION_KEY_RANGE},
    {"function_f[19]", "", &function_f[19], FUNCTION_KEY_RANGE},
    {"function_f[20]", "", &function_f[20], FUNCTION_KEY_RANGE},
    {"numlock_emu", "(-numlock)", &numlock_emu, FLAG_RANGE},
    {"romaji_type", "(-romaji)", &romaji_type, ROMAJI_TYPE_RANGE},
    {"menu_lang", "(-english)", &menu_lang, MENU_LANG_RANGE},
    {"menu_readonly", "(-ro)", &menu_readonly, FLAG_RANGE},
    {"menu_swapdrv", "(-swapdrv)", &menu_swapdrv, FLAG_RANGE},
    {"wait_by_sleep", "(-sleep)", &wait_by_sleep, FLAG_RANGE},
    {"wait_sleep_min_us", "(-sleepparm)", &wait_sleep_min_us, WAIT_SLEEP_MIN_RANGE},
    {"cpu_clock_mhz", "(-clock)", &cpu_clock_mhz, CLOCK_MHZ_RANGE, intr_reset_timing},
    {"sound_clock_mhz", "(-soundclock)", &sound_clock_mhz, CLOCK_MHZ_RANGE, intr_reset_timing},
    {"vsync_freq_hz", "(-vsync)", &vsync_freq_hz, VSYNC_FREQ_RANGE, intr_reset_timing},
    {"verbose_proc", "(-verbose&01)", &verbose_proc, BYTE_RANGE},
    {"verbose_z80", "(-verbose&02)", &verbose_z80, BYTE_RANGE},
    {"verbose_io", "(-verbose&04)", &verbose_io, BYTE_RANGE},
    {"verbose_pio", "(-verbose&08)", &verbose_pio, BYTE_RANGE},
    {"verbose_fdc", "(-verbose&10)", &verbose_fdc, BYTE_RANGE},
    {"verbose_wait", "(-verbose&20)", &verbose_wait, BYTE_RANGE},
    {"verbose_suspend", "(-verbose&40)", &verbose_suspend, BYTE_RANGE},
    {"verbose_snd", "(-verbose&80)", &verbose_snd, BYTE_RANGE},
    SEPARATOR,
};

}  // namespace

// The array converts to a span that carries its length, so rows can be added without changing a
// count elsewhere. The span refers to static storage: a row reference taken from it stays valid
// after the span is gone, which take_variable relies on. Only the rows are const. The variables
// behind their pointers are not, and that is how "set" can write through a table that cannot
// itself be changed.
std::span<const monitor_variable> monitor_var_table() { return VARIABLE_TABLE; }
