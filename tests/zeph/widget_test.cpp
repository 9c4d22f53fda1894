/*
 * Drives widgets with simulated keys and mouse events, and checks the signals they emit, their
 * state and what they draw. Tests build widgets in the fixture's window, attach recorders with
 * record, act, and compare the text from signals(), which also empties the log, so each check sees
 * only what came since the last. Focus, the window levels and the held mouse button carry over
 * between steps, so the order of the steps within a test matters.
 */
#include "fixture.h"
#include "zeph/engine.h"

namespace {

using ZephWidget = toolkit_test;

TEST_F(ZephWidget, CheckAndRadioButtonsSignalInOrder) {
    zeph_widget* check = add(zeph_check_button_new_with_label("check"));
    zeph_widget* one = add(zeph_radio_button_new_with_label(nullptr, "one"));
    zeph_widget* two = add(zeph_radio_button_new_with_label(one, "two"));
    for (const char* signal : {"clicked", "toggled"}) {
        record(check, signal);
        record(one, signal, "1:");
        record(two, signal, "2:");
    }
    toolkit_click("check");
    EXPECT_EQ(signals(), "clicked toggled ");
    // The click left the focus on the check button, so the key reaches it. A key toggles without a
    // "clicked".
    toolkit_key(KEY88_SPACE);
    EXPECT_EQ(signals(), "toggled ");
    EXPECT_FALSE(zeph_button_is_active(check));

    // The first button of a group starts active, so clicking it changes nothing and only "clicked"
    // comes.
    toolkit_click("one");
    EXPECT_EQ(signals(), "1:clicked ");
    zeph_button_set_state(two, true);
    // The button that goes off reports before the one that comes on.
    EXPECT_EQ(signals(), "2:clicked 1:toggled 2:toggled ");
    EXPECT_FALSE(zeph_button_is_active(one));
    // Unlike zeph_button_set_state, this changes the whole group silently: two goes off as well,
    // without a signal.
    zeph_button_set_active(one, true);
    EXPECT_EQ(signals(), "");
    EXPECT_FALSE(zeph_button_is_active(two));
}

TEST_F(ZephWidget, TabStartsInTheOpenPageAndGoesRound) {
    zeph_widget* notebook = add(zeph_notebook_new());
    zeph_widget* inner = zeph_shown(zeph_button_new_with_label("inner"));
    zeph_notebook_append_page(notebook, zeph_shown(zeph_label_new("first")), "A");
    zeph_notebook_append_page(notebook, inner, "B");
    zeph_widget* last = add(zeph_button_new_with_label("last"));
    record(notebook, "switch_page");
    toolkit_click("B");
    EXPECT_EQ(signals(), "switch_page ");

    toolkit_key(KEY88_TAB);
    EXPECT_EQ(zeph_focus(), inner);
    EXPECT_TRUE(toolkit_cell(*toolkit_find("inner")).underline);
    // Raw events hold SHIFT down across both TAB presses. Two steps back from inner reach last, so
    // one stop lies between them on the way round.
    zeph_event_key_press(KEY88_SHIFT);
    toolkit_key(KEY88_TAB, 2);
    zeph_event_key_release(KEY88_SHIFT);
    EXPECT_EQ(zeph_focus(), last);
    toolkit_key(KEY88_TAB);
    // TAB has gone round from last to the notebook, where RETURN opens page 0.
    toolkit_key(KEY88_RETURN);
    EXPECT_EQ(zeph_notebook_get_current_page(notebook), 0);
}

TEST_F(ZephWidget, OnlyTheTopWindowTakesInput) {
    zeph_widget* below = add(zeph_button_new_with_label("below"));
    record(below, "clicked", "below:");
    // Gives "below" the focus, which must come back to it when the dialog lets go of the input at
    // the end.
    toolkit_key(KEY88_TAB);

    zeph_widget* dialog = zeph_shown(zeph_dialog_new());
    record(pack(zeph_dialog_parts(dialog).action_box, zeph_button_new_with_label("above")), "clicked",
           "above:");
    zeph_grab_add(dialog);
    toolkit_key(KEY88_TAB);
    toolkit_key(KEY88_RETURN);
    toolkit_click("below");
    EXPECT_EQ(signals(), "above:clicked ");

    zeph_grab_remove(dialog);
    // The raw press goes in before the screen is drawn again, while it still shows the dialog's
    // state, and must reach no widget.
    zeph_event_button_press(KEY88_PTR_BUTTON1);
    EXPECT_EQ(signals(), "") << "a click before the redraw";
    toolkit_key(KEY88_RETURN);
    EXPECT_EQ(signals(), "below:clicked ");
}

TEST_F(ZephWidget, EditingKeepsTheBytesOfUntouchedCharacters) {
    zeph_widget* entry = add(zeph_entry_new());
    zeph_entry_set_text(entry, "é漢\xFF😀字z");
    // Characters that cannot be shown, here é, the stray byte and the emoji, each take one column
    // as "?"; a kanji takes two.
    EXPECT_EQ(toolkit_text({0, 0}, 8), "?##??##z");
    toolkit_key(KEY88_TAB);
    // The cursor starts behind the z, so two steps put it before 字, which DEL removes.
    toolkit_key(KEY88_LEFT, 2);
    toolkit_key(KEY88_DEL);
    toolkit_type("x");
    // Passes x, the emoji and the stray byte as one character each, so BS removes 漢. RIGHT then
    // steps over \xFF, and the dash lands between it and the emoji.
    toolkit_key(KEY88_LEFT, 3);
    toolkit_key(KEY88_BS);
    toolkit_key(KEY88_RIGHT);
    toolkit_type("-");
    EXPECT_EQ(zeph_entry_get_text(entry), "é\xFF-😀xz");
}

TEST_F(ZephWidget, AnEntryKeepsItsLimitAndItsCursorInView) {
    zeph_widget* entry = add(zeph_entry_new_with_max_length(8));
    zeph_widget_set_size(entry, 4);
    record(entry, "changed");
    record(entry, "activate");
    // The limit counts bytes: 2 + 5 + 2 makes 9, and cutting at 8 would split the last kanji, so 7
    // bytes stay. That leaves room for f but not for g.
    zeph_entry_set_text(entry, {ZEPH_KANJI_SJIS,
                                "\x8A\xBF"
                                "abcde\x8E\x9A"});
    toolkit_click({0, 0});
    toolkit_type("fg");
    EXPECT_EQ(zeph_entry_get_text(entry),
              "\x8A\xBF"
              "abcdef");
    // The cursor stands behind the text in column 8, so the four-column view covers columns 5 to 8
    // and its last cell is the blank cursor.
    EXPECT_EQ(toolkit_text({0, 0}, 4), "def ");
    EXPECT_TRUE(toolkit_cell({3, 0}).reverse);

    toolkit_key(KEY88_DEL);
    // Nine steps are more than the seven characters, so the cursor stops at the start. DEL at the
    // end and BS at the start change nothing and add no "changed".
    toolkit_key(KEY88_LEFT, 9);
    toolkit_key(KEY88_BS);
    toolkit_key(KEY88_RETURN);
    EXPECT_EQ(signals(), "changed activate ");
    EXPECT_EQ(toolkit_text({0, 0}, 4), "##ab");
}

TEST_F(ZephWidget, TheListCursorMovesWithoutSelectingAndTheViewFollows) {
    zeph_widget* list = add_list(30, 10, 10);
    record(list, "selection_changed");
    record(list->child_at(27), "select");
    zeph_widget_set_focus(list);
    const auto top_row = [] { return toolkit_text({1, 1}, 3); };

    // The frame leaves eight rows, so seven steps from item 0 reach the last of them, and the next
    // one scrolls by a row.
    toolkit_key(KEY88_DOWN, 7);
    EXPECT_EQ(top_row(), "a0 ");
    toolkit_key(KEY88_DOWN);
    EXPECT_EQ(top_row(), "b1 ");
    // A page moves the top by seven, from 1 to 8, so one row of the old view stays visible.
    toolkit_key(KEY88_ROLLUP);
    EXPECT_EQ(top_row(), "i8 ");
    // A letter moves the cursor to the next item that starts with it, here item 27, and later
    // round to item 1.
    toolkit_type("b");
    EXPECT_EQ(signals(), "");
    // The first RETURN selects the item; the second finds it already selected, so only "select"
    // repeats.
    toolkit_key(KEY88_RETURN, 2);
    EXPECT_EQ(signals(), "selection_changed select select ");
    toolkit_type("b");
    EXPECT_EQ(top_row(), "b1 ");

    // This is the lower end of the scroll bar. The view moves down a row, and the cursor is pulled
    // along from item 1 to item 2.
    toolkit_click({9, 9});
    EXPECT_EQ(top_row(), "c2 ");
    EXPECT_TRUE(toolkit_cell({1, 1}).underline) << "the cursor stays in view";
    // Scrolls just far enough: item 20 lands in the last of the eight rows, with item 13 on top.
    zeph_listbox_select_index(list, 20);
    EXPECT_EQ(toolkit_text({1, 8}, 3), "u20");
}

TEST_F(ZephWidget, AComboSignalsOnlyANewChoice) {
    zeph_widget* combo = add_combo(3);
    record(combo, "activate");
    // The closed combo shows its last item, so this click opens the list and the next one picks
    // from it.
    toolkit_click("c2");
    toolkit_click("b1");
    EXPECT_EQ(zeph_combo_get_text(combo), "b1");
    EXPECT_EQ(signals(), "activate ");

    // RETURN picks b1 again, ESC gives up and the last click lands outside. None is a new choice,
    // so the list closes without a signal.
    const std::function<void()> ways_out[] = {[] { toolkit_key(KEY88_RETURN); },
                                              [] { toolkit_key(KEY88_ESC); },
                                              [] {
                                                  toolkit_click({50, 20});
                                              }};
    for (const auto& leave : ways_out) {
        toolkit_key(KEY88_SPACE);
        EXPECT_TRUE(toolkit_shows("a0"));
        leave();
        EXPECT_FALSE(toolkit_shows("a0"));
        EXPECT_EQ(signals(), "");
    }
}

TEST_F(ZephWidget, ALongComboScrollsToItsChoiceAboveTheBottomOfTheScreen) {
    for (int row = 0; row < 5; ++row) add(zeph_label_new());
    add_combo(30);
    toolkit_click("d29");
    // Rows 8 to 22 hold fifteen items, so with item 29 at the bottom the top one is 29 - 14 = 15.
    EXPECT_EQ(toolkit_text({0, 8}, 3), "p15");
    EXPECT_EQ(toolkit_text({0, 22}, 3), "d29");
}

TEST_F(ZephWidget, ABarStepsPagesAndDrags) {
    zeph_widget* bar = add_scale(50, 0, 100, 12);
    // Cells 0 and 13 step by 1, and the track beside the slider pages by 10. At 50 the slider is
    // in cell 7, so a click there changes nothing.
    const struct { int x, value; } clicks[] = {{0, 49}, {13, 50}, {12, 60}, {1, 50}, {7, 50}};
    for (const auto& [x, value] : clicks) {
        toolkit_click({x, 0});
        EXPECT_EQ(zeph_adjustment_get_value(bar), value) << "click at " << x;
    }
    toolkit_hold({7, 0});
    // A cell maps to (x - 1) * 100 / 11, so cell 4 gives 27. RIGHT has no effect while the button
    // is held, or the drag to cell 1 would read 1.
    const struct { int x, value; } drags[] = {{12, 100}, {1, 0}, {4, 27}};
    for (const auto& [x, value] : drags) {
        toolkit_move_mouse({x, 0});
        toolkit_key(KEY88_RIGHT);
        EXPECT_EQ(zeph_adjustment_get_value(bar), value) << "drag to " << x;
    }
    zeph_event_button_release(KEY88_PTR_BUTTON1);
    toolkit_move_mouse({9, 0});
    toolkit_key(KEY88_RIGHT);
    EXPECT_EQ(zeph_adjustment_get_value(bar), 28);
}

TEST_F(ZephWidget, ABarWithoutRoomToMoveDrawsAndIgnoresInput) {
    // The pairs are upper bound and track length: no range, no track, or neither. The slider is
    // still drawn in cell 1, and even with an upper bound of 1 the value stays put.
    for (const auto& [upper, length] : {std::pair{0, 0}, {0, 8}, {1, 0}}) {
        open();
        record(add_scale(0, 0, upper, length), "value_changed");
        EXPECT_EQ(toolkit_cell({1, 0}).address, 219 * 8);
        for (int x = 0; x < 10; ++x) {
            toolkit_hold({x, 0});
            toolkit_move_mouse({x + 1, 0});
            zeph_event_button_release(KEY88_PTR_BUTTON1);
            toolkit_key(KEY88_RIGHT);
        }
        EXPECT_EQ(signals(), "") << "up to " << upper << ", length " << length;
    }
}

TEST_F(ZephWidget, ADestroyedWidgetEmitsNothingMore) {
    zeph_widget* check = add(zeph_check_button_new_with_label("check"));
    // The handler destroys the widget in the middle of its own click, so the "toggled" that would
    // follow must not come. RETURN then checks that the focus no longer leads to it.
    zeph_signal_connect(check, "clicked", [check] { zeph_widget_destroy(check); });
    record(check, "toggled");
    toolkit_click("check");
    toolkit_key(KEY88_RETURN);

    zeph_widget* list = add_list(2, 10, 5);
    // The items vanish between "selection_changed" and "select", so the clicked item must not
    // signal.
    zeph_signal_connect(list, "selection_changed", [list] { zeph_listbox_clear_items(list); });
    record(list->child_at(1), "select");
    toolkit_click("b1");
    EXPECT_EQ(signals(), "");

    zeph_widget* combo = add_combo(2);
    zeph_signal_connect(combo, "activate", [combo] { zeph_widget_destroy(combo); });
    toolkit_click("b1");
    toolkit_click("a0");
    // Destroying the combo from its own signal must also take down its open list, leaving only the
    // main window.
    EXPECT_EQ(zeph_window_level.size(), 1U);
}

TEST_F(ZephWidget, BrokenRulesAreFatalWithTheirMessage) {
    // The statement runs in a child process, so the exit does not end the test run. Names are
    // padded to eight characters in the message.
    EXPECT_EXIT(zeph_signal_connect(zeph_label_new(), "clicked", [] {}), testing::ExitedWithCode(255),
                "Undefined signal label   : 'clicked'\nFatal Error \\| FALSE <.*:[0-9]+>\nmessage = ---\n");
    EXPECT_DEATH(zeph_widget_set_size(column, 1), "Cant resize widget=vbox    :");
    EXPECT_DEATH(zeph_window_new(ZEPH_WINDOW_TOPLEVEL), "Redefine TOP window");
    // The main window holds one level and seven dialogs bring it to eight, so the next grab is one
    // too many. These seven run in the test process itself and have to succeed.
    for (int level = 1; level < 8; ++level) zeph_grab_add(zeph_dialog_new());
    EXPECT_DEATH(zeph_grab_add(zeph_dialog_new()), "overflow window level");
}

}  // namespace
