/*
 * Feeds the menu random key, button and pointer events, to see that it survives them. One visit
 * follows another, each with newly drawn values for menu_lang and menu_swapdrv, while a single
 * count of events runs through them all. The generator has a fixed seed, which helps to repeat a
 * failure. The whole run is confined to the emulator's home, since random clicks can reach the
 * file functions too.
 */
#include <filesystem>
#include <fstream>
#include <random>

#include "machine/keyboard.h"
#include "machine/memory.h"
#include "menu/menu.h"
#include "menu_fixture.h"
#include "platform/filesystem.h"
#include "support/confinement.h"
#include "support/disk_image.h"
#include "zeph/screen.h"

namespace {

// Not an exact count: it is compared between rounds, so the last round may go past it.
constexpr int EVENTS = 200'000;

class random_user {
public:
    void work() {
        while (events < EVENTS) {
            menu_lang = below(2);
            menu_swapdrv = below(2);
            visit([this] {
                do {
                    // Some events find the screen out of date, as when several come in one round.
                    for (int count = 1 + below(4); count > 0; --count) act();
                } while (events < EVENTS && menu_stays_open());
            });
        }
    }

private:
    // Gives 0 to limit - 1; `limit` must be above 0.
    int below(int limit) { return static_cast<int>(random() % limit); }

    void key(int code) {
        keyboard_key_event(code, true);
        keyboard_key_event(code, false);
        events += 2;
    }

    void button(int code, bool pressed) {
        keyboard_button_event(code, pressed);
        ++events;
    }

    /// With enough `tries`, it finds something to click on.
    void point(int tries) {
        zeph_point cell{};
        do {
            // Columns run from -1 to ZEPH_COLUMNS, and rows likewise, so the pointer also lands
            // one cell outside each edge.
            cell = {below(ZEPH_COLUMNS + 2) - 1, below(ZEPH_ROWS + 2) - 1};
        } while (--tries > 0 && !zeph_hitmap_get(cell));
        keyboard_mouse_motion(cell.x * ZEPH_CELL_WIDTH, cell.y * ZEPH_CELL_HEIGHT, true);
        ++events;
    }

    void act() {
        constexpr int COMMON_KEYS[] = {KEY88_TAB, KEY88_TAB,  KEY88_RETURN, KEY88_SPACE,
                                       KEY88_UP,  KEY88_DOWN, KEY88_LEFT,   KEY88_RIGHT,
                                       KEY88_BS,  KEY88_DEL,  KEY88_ROLLUP, DISK_PAGE};
        // The draws 5 to 7 reach the default, so three acts in eight are full clicks.
        switch (below(8)) {
            case 0: return key(below(KEY88_COUNT));
            case 1:
            case 2: return key(COMMON_KEYS[below(std::size(COMMON_KEYS))]);
            case 3: return point(1);
            // Press or release is drawn by itself, so a button may stay down for long or be
            // released without a press.
            case 4: return button(KEY88_PTR_BUTTON1 + below(5), below(2));
            default:
                point(below(2) ? 200 : 4);
                button(KEY88_PTR_BUTTON1, true);
                button(KEY88_PTR_BUTTON1, false);
        }
    }

    std::mt19937 random{1};
    int events = 0;
};

using RandomEvents = menu_fixture;

TEST_F(RandomEvents, NeverBringTheMenuDown) {
    write_file("N88KNJ1.ROM", byte_vector(KANJI_LEVEL_SIZE));
    write_file("folder/notes.txt", "one\r\n\x93\xFA\x96\x7B\n");
    write_file("テープé.cmt", disk_pattern(300, 1));
    write_disks("game.d88", {standard_disk("\x83\x66\x83", 2), standard_disk("B", 2), blank_disk()});
    emulator.start({"-sound", "-debug", "game.d88"});

    const temp_dir outside;
    write_file(outside / "precious", "data");
    const bool confined = run_confined(emulator.home.path(), [&] {
        // Both checks come before the first event and leave the lambda if the confinement does not
        // hold. Opening for appending would not destroy the data even if it succeeded.
        ASSERT_FALSE(std::ofstream(outside / "precious", std::ios::app));
        ASSERT_THAT(filesystem_list(outside.path()), testing::IsEmpty());
        random_user().work();
    });
    if (!confined) GTEST_SKIP() << "this kernel has no Landlock, and the events could harm any file";
}

}  // namespace
