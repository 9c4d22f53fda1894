#include "sound/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "sound/audio_ring.h"

namespace {

/// The largest power of two that SDL's field holds.
constexpr int MAX_DEVICE_SAMPLES = 32768;
constexpr int SETTLE_MS = 500;

/// There while the device is open, and shared with SDL's audio thread under SDL's lock.
std::optional<audio_ring> ring;

void audio_ring_callback(void* /*unused*/, Uint8* stream, int length) {
    ring->read({reinterpret_cast<int16_t*>(stream), length / sizeof(int16_t)});
}

}  // namespace

bool sdl_audio_open(int rate, bool stereo) {
    if (ring) return true;

    SDL_AudioSpec spec{};
    spec.freq = rate;
    spec.format = AUDIO_S16SYS;
    spec.channels = stereo ? 2 : 1;
    spec.samples = std::min(sdl_buffer_size, MAX_DEVICE_SAMPLES);
    spec.callback = audio_ring_callback;

    if (!SDL_WasInit(SDL_INIT_AUDIO)) SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (SDL_OpenAudio(&spec, nullptr) != 0) {
        std::fprintf(stderr, "failed opening audio device\n");
        return false;
    }

    // The two sides share the ring, which must still be able to fill one of the device's buffers.
    const int channels = stereo ? 2 : 1;
    ring.emplace(std::max(sdl_buffer_num, channels) * sdl_buffer_size, channels);

    SDL_PauseAudio(0);
    std::fprintf(stderr, "info: audiodevice SDL set to 16bit linear %s %dHz\n", stereo ? "stereo" : "mono",
                 rate);
    SDL_Delay(SETTLE_MS);
    return true;
}

void sdl_audio_close() {
    if (ring) SDL_CloseAudio();
    ring.reset();
}

void sdl_audio_write(std::span<const int16_t> samples) {
    if (!ring) return;
    SDL_LockAudio();
    ring->write(samples);
    SDL_UnlockAudio();
}
