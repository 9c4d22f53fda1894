// A start-up that the host lets down. This is a program of its own, because it stands in for the allocator
// and for two functions of SDL.
#include <SDL.h>
#include <dlfcn.h>
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <new>
#include <set>

#include "config.h"
#include "dir.h"
#include "host/graph.h"
#include "machine/memory.h"
#include "run.h"
#include "sound/sound.h"
#include "support/console.h"
#include "support/disk_image.h"
#include "support/emulator.h"

namespace fs = std::filesystem;

using testing::IsEmpty;
using testing::UnorderedElementsAre;

namespace {

enum refusal { REFUSE_NOTHING, REFUSE_DICTIONARY_MEMORY, REFUSE_VIDEO_MODE, REFUSE_TIMER };

refusal refused = REFUSE_NOTHING;

using holdings = std::set<std::string>;

// Taken at the moment of the refusal, so a test can compare what was held then with what is left
// after run_emulation has returned.
holdings held_at_refusal;

/// What the emulator has of the host, with the open files of the current directory by their names.
holdings held() {
    holdings things;
    if (!ext_ram.empty()) things.insert("RAM cards");
    if (!jisho_rom.empty()) things.insert("dictionary");
    if (SDL_WasInit(SDL_INIT_VIDEO)) things.insert("video");
    if (SDL_GetVideoSurface()) things.insert("window");
    if (sound_get_engine()) things.insert("sound engine");
    if (SDL_GetAudioStatus() != SDL_AUDIO_STOPPED) things.insert("audio device");
    for (const auto& descriptor : fs::directory_iterator("/proc/self/fd")) {
        // The listing can contain descriptors that are gone by the time the link is read. The
        // error then gives an empty path, which matches no directory, instead of an exception.
        std::error_code closed_meanwhile;
        const fs::path file = fs::read_symlink(descriptor, closed_meanwhile);
        if (file.parent_path() == fs::current_path()) things.insert(file.filename());
    }
    return things;
}

// Has a side effect: a match records the holdings, so callers test their other conditions first.
bool refuses(refusal what) {
    if (refused != what) return false;
    // held allocates too and so re-enters operator new. Those requests do not have the
    // dictionary's size, which keeps this from recursing.
    held_at_refusal = held();
    return true;
}

template <class Function>
Function* real_function(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

class StageFailure : public testing::Test {
protected:
    /// Starts with everything that can be fitted or opened, and returns what the program prints.
    std::string start_without(refusal what) {
        write_disks(emulator.home / "disk", std::vector(2, standard_disk("", 1)));
        write_file(emulator.home / "tape in", "bytes");
        write_file(emulator.home / "serial in", "bytes");
        graph_sdl_init();
        EXPECT_TRUE(dir_init() &&
                    config_init({"velmora", "-extram", "1", "-jisho", "-tapeload", "tape in", "-tapesave",
                                 "tape out", "-serialin", "serial in", "-serialout", "serial out", "-printer",
                                 "printer", "-record", "keys", "disk"}));
        // Set last, so that this refusal meets run_emulation and not the preparations above.
        refused = what;
        return stdout_of([] { EXPECT_FALSE(run_emulation()); });
    }

    // Runs before the member `emulator` is destroyed, since members go after the destructor's
    // body.
    ~StageFailure() override { graph_sdl_quit(); }

    const test_emulator emulator;
};

// "video" is there before the first stage, and goes only with a window.
TEST_F(StageFailure, OfTheMemoryUndoesNothingAndGoesNoFurther) {
    EXPECT_EQ(start_without(REFUSE_DICTIONARY_MEMORY), "memory allocate failed!\n");
    EXPECT_THAT(held_at_refusal, UnorderedElementsAre("video", "RAM cards"));
    // The RAM cards were allocated before the refusal and stay allocated; this failure path frees
    // nothing.
    EXPECT_EQ(held(), held_at_refusal);
    EXPECT_FALSE(fs::exists("printer"));
}

TEST_F(StageFailure, OfTheGraphicsFreesOnlyTheMemory) {
    // Only the end is compared, as other output may come before the message.
    EXPECT_THAT(start_without(REFUSE_VIDEO_MODE), testing::EndsWith("graphic system initialize failed!\n"));
    EXPECT_THAT(held_at_refusal, UnorderedElementsAre("video", "RAM cards", "dictionary"));
    // Cards and dictionary are gone. Video remains because no window was ever made.
    EXPECT_THAT(held(), UnorderedElementsAre("video"));
    EXPECT_FALSE(fs::exists("printer"));
}

TEST_F(StageFailure, OfTheTimerUndoesEverything) {
    EXPECT_EQ(start_without(REFUSE_TIMER), "timer initialize failed!\n");
    // The timer comes after the other stages, so at this point everything start_without asked for
    // is open, each file under its own name.
    EXPECT_THAT(
        held_at_refusal,
        UnorderedElementsAre("video", "RAM cards", "dictionary", "window", "sound engine", "audio device",
                             "disk", "tape in", "tape out", "serial in", "serial out", "printer", "keys"));
    EXPECT_THAT(held(), IsEmpty());
}

}  // namespace

int SDL_InitSubSystem(Uint32 flags) {
    // Compares the whole flag word, so a call that combines the timer with other subsystems is
    // passed on.
    if (flags == SDL_INIT_TIMER && refuses(REFUSE_TIMER)) return -1;
    return real_function<decltype(SDL_InitSubSystem)>("SDL_InitSubSystem")(flags);
}

SDL_Surface* SDL_SetVideoMode(int width, int height, int depth, Uint32 flags) {
    if (refuses(REFUSE_VIDEO_MODE)) return nullptr;
    return real_function<decltype(SDL_SetVideoMode)>("SDL_SetVideoMode")(width, height, depth, flags);
}

// Not inlined, or GCC takes the pairing of new with free for a mistake.
[[gnu::noinline]] void* operator new(size_t size, const std::nothrow_t&) noexcept {
    // The dictionary is recognised by its exact size alone. The size is tested first, so that
    // other requests do not record holdings.
    if (size == JISHO_ROM_BANKS * JISHO_ROM_BANK_SIZE && refuses(REFUSE_DICTIONARY_MEMORY)) return nullptr;
    return std::malloc(size);
}

// Goes through the form above, so a refusal also reaches callers that expect an exception.
void* operator new(size_t size) {
    if (void* memory = operator new(size, std::nothrow)) return memory;
    throw std::bad_alloc();
}

// Memory comes from malloc in both forms of new, so delete has to be replaced along with them.
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, size_t) noexcept { std::free(memory); }
