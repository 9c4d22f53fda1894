/*
 * Plays a test's script inside the real menu. A visit stores the script, requests the menu mode
 * and enters the menu loop; the replaced SDL_Delay then runs the script from within that loop at
 * the first pause and requests a quit, so that control comes back to the test. The variables of
 * the unnamed namespace link the two, and the remaining helpers are what a script uses to look,
 * click and type.
 */
#include "menu_fixture.h"

#include <chrono>
#include <thread>
#include <utility>

#include "emu.h"
#include "machine/memory.h"
#include "menu/menu.h"
#include "zeph/event.h"

namespace {

// The audio thread must keep its pauses.
thread_local bool visiting = false;
std::function<void()> waiting_script;

}  // namespace

// Takes the place of SDL's own. The menu's first pause for the user is where the script gets its turn.
extern "C" void SDL_Delay(uint32_t milliseconds) {
    if (!visiting) return std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    // The exchange empties the variable before the script runs, so a pause within the script does
    // not start it again, and visit() can tell whether it was taken.
    if (const auto script = std::exchange(waiting_script, {})) {
        script();
        zeph_request_quit();
    }
}

menu_fixture::menu_fixture() { set_rom_version('4'); }

void menu_fixture::set_rom_version(char version) {
    byte_vector rom = read_file(emulator.home / "N88.ROM");
    // Pads a short ROM with zeros, so that the version's offset exists.
    rom.resize(main_rom.size());
    rom[ROM_VERSION_OFFSET] = version;
    write_file(emulator.home / "N88.ROM", rom);
}

void visit(const std::function<void()>& script) {
    waiting_script = script;
    visiting = true;
    emu_request_mode(MODE_MENU);

    // A request to quit cannot be taken back.
    if (emu_get_request() == MODE_QUIT) {
        menu_main();
    } else {
        emu_run_mode();
    }
    visiting = false;
    EXPECT_FALSE(waiting_script) << "the menu did not wait for the user";
}

void visit(int page, const std::function<void()>& script) {
    visit([&] {
        toolkit_key(page);
        script();
    });
}

bool menu_stays_open() { return zeph_main_round(); }

testing::AssertionResult shows(const zeph_text& text) {
    return testing::AssertionResult(toolkit_shows(text))
           << '"' << text.bytes() << "\" on" << toolkit_screen();
}

void click(std::initializer_list<zeph_text> texts) {
    for (const zeph_text& text : texts) toolkit_click(text);
}

void click_near(const zeph_text& text, int columns, int rows) {
    // A failure returns from this helper only, before the missing position would be dereferenced;
    // the script goes on.
    ASSERT_TRUE(shows(text));
    const zeph_point at = *toolkit_find(text);
    toolkit_click({at.x + columns, at.y + rows});
}

void retype(const std::string& text) {
    constexpr int LONGEST_TEXT = 100;
    // Deleting in both directions clears the entry wherever the cursor stands.
    toolkit_key(KEY88_DEL, LONGEST_TEXT);
    toolkit_key(KEY88_BS, LONGEST_TEXT);
    toolkit_type(text);
}

void enter_file(const std::string& name) {
    click_near("Filename ", 10);
    retype(name);
    toolkit_key(KEY88_RETURN);
}
