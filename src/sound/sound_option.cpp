/*
 * Turns the sound options into values of the global settings. Two tables tie each option name to
 * the integer it sets, one for switches with a fixed value and one for options that take a number.
 * A name is looked up in the switches first, then in the numbers, where the argument is parsed and
 * checked against its range. Both ways end in `store`, which decides by priority whether the
 * setting changes.
 */
#include "sound/sound_option.h"

#include <cstdio>
#include <map>
#include <string_view>

#include "range.h"
#include "sound/sdl_audio.h"
#include "sound/sound.h"
#include "text.h"

namespace {

// The two names of a switch share one target, so they also share one priority.
struct switch_option {
    std::string_view name;
    int* target;
    int value;
};

constexpr switch_option SWITCHES[] = {
    {"-sound", &use_sound, 1},           {"-nosound", &use_sound, 0},
    {"-close", &sound_close_in_menu, 1}, {"-noclose", &sound_close_in_menu, 0},
    {"-kelda", &use_kelda, 1},           {"-nokelda", &use_kelda, 0},
};

// `name` is printed through its `data()` with %s, so it must come from a zero-terminated literal.
struct number_option {
    std::string_view name;
    int* target;
    value_range range;
    const char* subject;  // for the message when the number is missing
    const char* usage;    // and when it is bad
};

// The ranges reject and do not clamp: `-fmvol 101` is an error and leaves the level as it was.
constexpr number_option NUMBERS[] = {
    {"-volume", &sound_master_volume, SOUND_MASTER_VOLUME_RANGE, "volume level",
     "<x> ... x = (soft)-32..0(loud)"},
    {"-fmvol", &sound_fm_volume, SOUND_LEVEL_RANGE, "FM volume level", "<level> ... level = 0..100"},
    {"-psgvol", &sound_psg_volume, SOUND_LEVEL_RANGE, "PSG volume level", "<level> ... level = 0..100"},
    {"-beepvol", &sound_beep_volume, SOUND_LEVEL_RANGE, "BEEP volume level", "<level> ... level = 0..100"},
    {"-rhythmvol", &sound_rhythm_volume, SOUND_SAMPLE_LEVEL_RANGE, "RHYTHM volume level",
     "<level> ... level = 0..200"},
    {"-adpcmvol", &sound_adpcm_volume, {0, 100}, "ADPCM volume level", "<level> ... level = 0..100"},
    {"-samplefreq", &sound_sample_rate, {8000, 48000}, "frequency rate", "<rate> ... rate = 8000..48000"},
    {"-sdlbufsize",
     &sdl_buffer_size,
     {32, 65536},
     "size",
     "<size> ... size is 32..65536( recommended 'power of 2' )"},
    {"-sdlbufnum", &sdl_buffer_num, {1, 16}, "size", "<size> ... size is 1..16"},
};

// The numbers in brackets are plain text. A new starting value in the headers has to be repeated
// here.
constexpr const char* HELP = R"(
==========================================
== SOUND OPTIONS ( dependent on xtalo ) ==
==                    [ xtalo  0.71.1 ] ==
==========================================
    -sound/-nosound      - Enable/disable sound (if available) [-sound]
    -fmvol <level>       - Set FM     level to <level> %, (0 - 100) [100]
    -psgvol <level>      - Set PSG    level to <level> %, (0 - 100) [20]
    -beepvol <level>     - Set BEEP   level to <level> %, (0 - 100) [60]
    -samplefreq <rate>   - Set the playback sample-frequency/rate [22050]
    -sdlbufsize <size>   - buffer size of sound stream (power of 2) [2048]
    -sdlbufnum <size>    - Number of frames of sound to buffer [4]
    -close/-noclose      - Close/don't close sound device in MENU mode [-close]
)";

// Keyed by the address of the setting, not by option name. A setting not seen before counts as
// priority 0.
std::map<const int*, int> last_priority;

/// As with the other options, the command line holds against the first configuration line for its setting.
void store(int* target, int value, int priority) {
    // The mark below moves even when the value is refused. After a store at priority 2, a first
    // one at priority 1 is refused but lowers the mark to 1, so a second one at 1 is stored.
    if (priority >= last_priority[target]) *target = value;
    last_priority[target] = priority;
}

bool parse_number(const number_option& option, const char* argument, int priority) {
    if (!argument) {
        std::fprintf(stderr, "error : %s ... No %s supplied\n", option.name.data(), option.subject);
        return false;
    }
    const std::optional<int64_t> value = text_parse_int(argument);
    // Text that is no number gets the same usage message as a number out of range.
    if (!value || !option.range.contains(*value)) {
        std::fprintf(stderr, "error : %s %s\n", option.name.data(), option.usage);
        return false;
    }
    store(option.target, *value, priority);
    return true;
}

}  // namespace

// A switch ignores `argument` and uses one word. `-fmvol` with "80" sets the FM level and returns
// 2, for the name and its number. An unknown name returns 0 without a message, so that the caller
// can deal with it.
int sound_option_parse(const std::string& name, const char* argument, int priority) {
    for (const switch_option& option : SWITCHES) {
        if (option.name != name) continue;
        store(option.target, option.value, priority);
        return 1;
    }
    for (const number_option& option : NUMBERS) {
        if (option.name == name) return parse_number(option, argument, priority) ? 2 : -1;
    }
    return 0;
}

void sound_option_help() { std::fputs(HELP, stdout); }
