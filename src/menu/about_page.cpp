// The ABOUT page: the logo, the version and the sound engines.
#include "menu/builders.h"
#include "menu/pages.h"

namespace {

// menu_say picks the language while the list is built, so the page must be built again to follow a
// change of language. The labels without text are blank rows.
zeph_widget* engines() {
    return menu_vbox({
        menu_label(menu_say("SOUND OUTPUT ... Available", "サウンド出力が組み込まれています")),
        menu_label(menu_say("   SOUND OUTPUT ported from xtalo-0.71.1",
                            "   サウンド出力は、xtalo-0.71.1 から移植されました")),
        menu_label(menu_say("   TALO is VELMORA's engine of YM2203 and YM2608 chip cores",
                            "   TALO は VELMORA の YM2203 / YM2608 音源エンジンです")),
        menu_label(),
        menu_label(menu_say("KELDA ... Available", "KELDA が組み込まれています")),
        menu_label(menu_say("   KELDA is VELMORA's FM sound generator",
                            "   KELDA は VELMORA の FM 音源ジェネレータです")),
        menu_label(),
    });
}

}  // namespace

// The logo comes straight from the toolkit, not from a builder, so it has to be shown explicitly.
// The engine list scrolls in a fixed area of 78 by 15, so it can grow without pushing the rest of
// the page about.
zeph_widget* menu_page_about() {
    return menu_vbox({
        menu_hbox({
            menu_blanks(1),
            menu_shown(zeph_logo_new()),
            menu_vbox({menu_label("  (with monitor-mode)"), menu_label(),
                       menu_label("  ver. 0.6.3  < SDL version >")}),
        }),
        menu_scrolled(78, 15, ZEPH_POLICY_AUTOMATIC, ZEPH_POLICY_AUTOMATIC,
                      menu_hbox({menu_blanks(1), engines()})),
    });
}
