/*
 * Runs the sound system from start to stop and routes the board's port accesses into it. A start
 * notes whether sound is wanted, builds the mixer, engine and beeper for the chosen table row, and
 * then opens the audio device. From then on `use_sound` tells whether the output runs, and the
 * port functions and the frame update depend on it. Each frame, the streams render into the mixer
 * and its result goes to SDL. Closing the device for a menu keeps the engine, so its state is
 * still there when the output returns.
 */
#include "sound/sound.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "machine/intr.h"
#include "machine/sound_board.h"
#include "sound/beep.h"
#include "sound/engine.h"
#include "sound/kelda/kelda.h"
#include "sound/mixer.h"
#include "sound/sdl_audio.h"
#include "sound/stream.h"
#include "sound/talo/talo.h"
#include "verbose.h"

namespace {

constexpr int YM2203_CLOCK = 4'000'000;
constexpr int YM2608_CLOCK = 8'000'000;

// Consecutive mixer channels. A count of 0 means that the board has no such sound.
struct channel_run {
    int first = 0;
    int count = 0;
};

struct sound_interface {
    int kelda;
    int board;
    const char* name;
    int clock;
    bool stereo;
    sound_engine_start start;

    // The mixer channels, in the order in which the streams are created.
    channel_run psg;
    channel_run fm;
    channel_run beep;
    channel_run fm_and_psg;
};

// The channel numbers must follow the order of allocation. On the YM2608 row the PSG takes 0 to 2,
// FM takes 3 and 4, and the beeper, started after the engine, gets 5. A run that is left out stays
// empty.
constexpr sound_interface sound_interface_table[] = {
    {0, SOUND_BOARD_I, "YM2203", YM2203_CLOCK, false, ym2203_start, {0, 3}, {3, 1}, {4, 1}},
    {0, SOUND_BOARD_II, "YM2608", YM2608_CLOCK, true, ym2608_start, {0, 3}, {3, 2}, {5, 1}},
    {1, SOUND_BOARD_I, "KELDA2203", YM2203_CLOCK, true, kelda2203_start, {}, {}, {2, 1}, {0, 2}},
    {1, SOUND_BOARD_II, "KELDA2608", YM2608_CLOCK, true, kelda2608_start, {}, {}, {2, 1}, {0, 2}},
};

// What `use_sound` was at the start, kept because `use_sound` is overwritten with the state of the
// output.
bool sound_started = false;
std::unique_ptr<sound_engine> engine;

// Looked up afresh on each call, so the level functions follow a change of `use_kelda` or
// `sound_board` at once, while the engine remains the one that was started.
const sound_interface* chosen_interface() {
    for (const sound_interface& row : sound_interface_table) {
        if (row.kelda == use_kelda && row.board == sound_board) return &row;
    }
    return nullptr;
}

// Both are needed: `use_sound` is already 1 before any engine exists, and an engine stays while
// the device is closed.
bool output_runs() { return use_sound && engine; }

// Without an engine this leaves `use_sound` alone. Otherwise `use_sound` becomes the result, so a
// device that fails to open silences the ports and the frame update too.
void sound_output_on_off(bool on) {
    if (!engine) return;
    if (!on) sdl_audio_close();
    use_sound = on && sdl_audio_open(sound_sample_rate, mixer_is_stereo());
}

channel_run channels_of(int kind) {
    const sound_interface* const row = chosen_interface();
    if (!row) return {};
    switch (kind) {
        case SOUND_MIX_PSG: return row->psg;
        case SOUND_MIX_FM: return row->fm;
        case SOUND_MIX_BEEP: return row->beep;
        case SOUND_MIX_FMPSG: return row->fm_and_psg;
        default: return {};
    }
}

/// TALO scales its rhythm and ADPCM itself, before they join the FM channels. Null for every other kind.
int* sample_percent_of(int kind) {
    // With KELDA these kinds go on to `channels_of`, which has no channels for them.
    if (use_kelda) return nullptr;
    if (kind == SOUND_MIX_RHYTHM) return &sound_rhythm_volume;
    return kind == SOUND_MIX_ADPCM ? &sound_adpcm_volume : nullptr;
}

// Ends at the first channel number for which the mixer has no name.
void print_channels() {
    for (int channel = 0; const auto name = mixer_get_name(channel); ++channel) {
        std::printf("%d[ch] %s\t:%d\n", channel, name->c_str(), mixer_get_mixing_level(channel));
    }
}

}  // namespace

void sound_set_default_rate() { sound_sample_rate = SOUND_DEFAULT_RATE; }

bool sound_start_devices() {
    const sound_interface* const row = chosen_interface();
    if (!row) return false;
    // The mixer comes first because streams allocate their channels in it, and the engine comes
    // before the beeper to keep the table's numbering.
    mixer_start(sound_sample_rate, vsync_freq_hz, row->stereo);
    engine = row->start({row->name, row->clock, sound_sample_rate, sound_fm_volume, sound_psg_volume});
    beep_start(sound_sample_rate, sound_beep_volume);
    // Resets the engine and the beeper, so both must have been started.
    sound_reset();
    return true;
}

bool sound_start() {
    sound_started = use_sound;
    if (!sound_started) return true;

    if (verbose_proc) std::printf("Starting sound server: .....");
    // If no row matches, there is no engine, and both calls below return without changing the
    // false value.
    use_sound = sound_start_devices();
    sound_output_on_off(true);
    if (!use_sound) sound_output_on_off(true);  // a device that was busy gets a second try
    if (verbose_proc) std::printf("%s\n", use_sound ? "...OK" : "...FAILED, Can't use sound");
    return true;
}

// The streams go before the engine because a callback may point into a chip, as that of
// `ay8910_chip` does.
void sound_stop() {
    sdl_audio_close();
    streams_stop();
    engine.reset();
    mixer_stop();

    // Sound is still wanted, even if the device was closed or had failed.
    if (sound_started) use_sound = 1;
    sound_started = false;
}

bool sound_is_started() { return sound_started; }

void sound_reset() {
    if (!engine) return;
    engine->reset();
    beep_reset();
}

// The streams must deliver their frame before the mixer is asked for the sum.
std::span<const int16_t> sound_render_frame() {
    streams_frame_update();
    return mixer_update();
}

// Nothing is rendered while the output is closed.
void sound_frame_update() {
    if (output_runs()) sdl_audio_write(sound_render_frame());
}

void sound_pause_output() {
    if (sound_close_in_menu) sound_output_on_off(false);
}

void sound_resume_output() {
    if (sound_close_in_menu) sound_output_on_off(true);
}

sound_engine* sound_get_engine() { return engine.get(); }

void sound_port_timer_over(int timer) {
    if (output_runs()) engine->timer_over(timer);
}

uint8_t sound_port_read_data() { return output_runs() ? engine->read_data() : 0xFF; }
uint8_t sound_port_read_status() { return output_runs() ? engine->read_status() : 0; }
uint8_t sound_port_read_status2() { return output_runs() ? engine->read_status2() : 0xFF; }

void sound_port_write_address(uint8_t value) {
    if (output_runs()) engine->write_address(value);
}

void sound_port_write_data(uint8_t value) {
    if (output_runs()) engine->write_data(value);
}

void sound_port_write_address2(uint8_t value) {
    if (output_runs()) engine->write_address2(value);
}

void sound_port_write_data2(uint8_t value) {
    if (output_runs()) engine->write_data2(value);
}

void sound_port_beep_write(uint8_t value) {
    if (output_runs()) beep_port_write(value);
}

// Reads the first channel for the whole run, since the setter gives the run one level. FM on the
// YM2608 row reads channel 3. Rhythm and ADPCM come from their percentages instead, and give 0
// without `SOUND_BOARD_II`.
int sound_get_mixing_level(int kind) {
    if (const int* const percent = sample_percent_of(kind)) {
        return sound_board == SOUND_BOARD_II ? *percent : 0;
    }
    const channel_run channels = channels_of(kind);
    return channels.count == 0 ? 0 : mixer_get_mixing_level(channels.first);
}

int sound_set_mixing_level(int kind, int level) {
    if (int* const percent = sample_percent_of(kind)) {
        // A rhythm level of 250 becomes 200. On another board that 200 is returned but not stored.
        level = std::clamp<int>(level, 0, SOUND_SAMPLE_LEVEL_RANGE.max);
        if (sound_board == SOUND_BOARD_II) *percent = level;
        return level;
    }

    level = std::clamp(level, 0, MIXER_MAX_LEVEL);
    const channel_run channels = channels_of(kind);
    // `SOUND_MIX_LIST` arrives here too: it has no channels, so it prints the list and sets
    // nothing.
    if (channels.count == 0) print_channels();
    for (int i = 0; i < channels.count; ++i) mixer_set_mixing_level(channels.first + i, level);
    return level;
}

int sound_get_master_volume() { return 0; }

int sound_set_master_volume(int volume) {
    return std::clamp<int>(volume, SOUND_MASTER_VOLUME_RANGE.min, SOUND_MASTER_VOLUME_RANGE.max);
}
