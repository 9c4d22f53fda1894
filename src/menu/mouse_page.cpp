// The MOUSE page: what is plugged into the machine, and which keys the host's mouse and joystick press.
#include "machine/keyboard.h"
#include "menu/builders.h"
#include "menu/key_combos.h"
#include "menu/pages.h"

namespace {

// The choice goes into mouse_mode. The command line option that selects the same device stands in
// each label.
zeph_widget* port() {
    const menu_choices devices{
        {menu_say("Not Connect               (-nomouse)  ",
                  "なにも装着しない                     (-nomouse)  "),
         MOUSE_MODE_NONE},
        {menu_say("Connect Mouse             (-mouse)    ",
                  "マウスを装着                         (-mouse)    "),
         MOUSE_MODE_MOUSE},
        {menu_say("Connect Mouse as joystick (-joymouse) ",
                  "マウスをジョイスティックモードで装着 (-joymouse) "),
         MOUSE_MODE_JOYMOUSE},
        {menu_say("Connect joystick          (-joystick) ",
                  "ジョイスティックを装着               (-joystick) "),
         MOUSE_MODE_JOYSTICK},
    };
    return menu_hbox({
        menu_label(menu_say("General-purpose I/O port : ", " 汎用I/Oポートに ")),
        menu_combo(devices, mouse_mode, 0),
    });
}

// Shared by mouse and joystick, which differ only in their variables and button labels. `keys`
// must have room for six codes, the four directions followed by the two buttons, and it is a view,
// so the array behind it has to outlast the page.
zeph_widget* assignment(int& mode, std::span<int> keys, const char* first_button, const char* second_button) {
    return menu_key_assignment(menu_say(" Not Assigned ", " キー割り当てなし   "),
                               menu_say(" Assign to 2-8,x,z ", " 2-8,x,z を割り当て "), mode, keys,
                               first_button, second_button);
}

zeph_widget* mouse_keys() {
    // The left button takes the fifth place in mouse_key_assign and the right button the sixth,
    // after the directions.
    return assignment(mouse_key_mode, mouse_key_assign, menu_say("                L ", "               左 "),
                      menu_say("                R ", "               右 "));
}

zeph_widget* joystick_keys() {
    // The swap of A and B is a setting of its own, in joy_swap_button; ticking it does not reorder
    // joy_key_assign, so the keys shown beside the labels stay where they are.
    return menu_vbox({
        assignment(joy_key_mode, joy_key_assign, "                A ", "                B "),
        menu_blanks(28),
        menu_check(
            menu_say("Swap A-button for B-button (-joy_swap)", "AボタンとBボタンを入れ替え (-joyswap)"),
            joy_swap_button),
    });
}

}  // namespace

// Both input frames are built whatever mouse_mode says, so keys can be assigned before a device is
// plugged into the port.
zeph_widget* menu_page_mouse() {
    return menu_vbox({
        menu_frame(menu_say(" Mouse(Joystick) port setting ", " マウス(ジョイスティック)ポート設定 "),
                   port()),
        menu_frame(menu_say(" Mouse input ", " マウス入力をキーに割り当て "), mouse_keys()),
        menu_frame(menu_say(" Joystick input ", " ジョイスティック入力をキーに割り当て "), joystick_keys()),
    });
}
