/*
 * Tests the toolkit's file dialog and file viewer the way a user meets them, with keys, clicks and
 * the text on the screen, on real files in a temporary directory. select_from() opens the dialog,
 * enter() types into the one opened last, and the OK handler leaves the result in chosen. view()
 * opens the viewer, reads some lines and closes it again.
 */
#include <sys/stat.h>

#include "fixture.h"
#include "support/files.h"

namespace {

class ZephFiles : public toolkit_test {
protected:
    void select_from(const std::string& path) {
        selection = zeph_shown(zeph_file_selection_new("Choose", -1));
        zeph_grab_add(selection);
        zeph_file_selection_set_filename(selection, path);
        zeph_signal_connect(zeph_file_selection_parts(selection).ok_button, "clicked", [this] {
            // The name has to be fetched before the next line destroys the dialog that holds it.
            chosen = zeph_file_selection_get_filename(selection);
            zeph_widget_destroy(selection);
        });
    }

    void enter(const std::string& keys) {
        // Focusing the entry leaves its cursor where it is, so the keys go in at the end of a
        // fresh name or wherever earlier keys moved the cursor.
        zeph_widget_set_focus(zeph_file_selection_parts(selection).filename_entry);
        toolkit_type(keys);
        toolkit_key(KEY88_RETURN);
    }

    // The first `count` lines that the viewer shows of a file, without the blanks at their ends.
    std::vector<std::string> view(const std::string& name, const std::string& contents, int count,
                                  int pages_down = 0) {
        EXPECT_TRUE(zeph_file_viewer_open(write_file(dir / name, contents)));
        toolkit_key(KEY88_TAB);
        toolkit_key(KEY88_ROLLUP, pages_down);
        std::vector<std::string> lines;
        for (int y = 2; y < 2 + count; ++y) {
            const std::string line = toolkit_text({2, y}, 70);
            // On a blank line find_last_not_of() returns npos, and npos + 1 wraps to 0, which
            // gives an empty string.
            lines.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
        }
        toolkit_key(KEY88_ESC);
        EXPECT_FALSE(toolkit_shows("O K"));
        return lines;
    }

    const temp_dir dir;
    zeph_widget* selection = nullptr;
    std::string chosen;
};

TEST_F(ZephFiles, EveryListedFileCanBeChosenWhateverItsName) {
    // All but the last look alike on the screen.
    const std::string names[] = {"?.d88", "é.d88", "😀.d88", "\xFF.d88", "表.d88"};
    for (const auto& name : names) write_file(dir / ("ü/" + name), "x");
    std::vector<std::string> results;
    for (int row = 1; row <= 5; ++row) {
        select_from(dir.path());
        // The directory ü shows as "[?]". The first click selects it and the second opens it.
        toolkit_click("[?]");
        toolkit_click("[?]");
        // The count includes the "[..]" entry: five files and one directory. The files follow in
        // the rows below it.
        ASSERT_TRUE(toolkit_shows("   6 file(s)")) << toolkit_screen();
        const zeph_point top = *toolkit_find("[..]");
        chosen.clear();
        toolkit_click({top.x, top.y + row});
        // One click only selects; the second click on the same row confirms.
        EXPECT_EQ(chosen, "");
        toolkit_click({top.x, top.y + row});
        results.push_back(chosen.substr((dir / "ü/").size()));
    }
    // Rows that look alike have no expected order. What counts is that five rows give five
    // different names, byte for byte.
    EXPECT_THAT(results, testing::UnorderedElementsAreArray(names));
}

TEST_F(ZephFiles, ATypedDirectoryIsListedAndAnyOtherNameConfirms) {
    // The name is 70 characters long, so the directory line shows only its end: three dots, the
    // last x and the 50 y.
    const std::string deep = std::string(20, 'x') + std::string(50, 'y');
    write_file(dir / (deep + "/inside"), "");
    select_from(dir.path());
    enter(deep);
    EXPECT_TRUE(toolkit_shows("inside"));
    EXPECT_TRUE(toolkit_shows("DIR = ...x" + std::string(50, 'y'))) << toolkit_screen();
    EXPECT_FALSE(toolkit_shows("Read only"));
    enter("new");
    EXPECT_EQ(chosen, dir / (deep + "/new"));

    select_from(dir / "café");
    enter("2");
    EXPECT_EQ(chosen, dir / "café2");
}

TEST_F(ZephFiles, EditingANameTakesWholeCharactersAndSparesTheRest) {
    // Taken for Shift-JIS, the directory's last byte would swallow the separator.
    select_from(write_file(dir / "あ/%s%n\xE3\x81é表😀ｱ", ""));
    EXPECT_THAT(toolkit_screen(), testing::HasSubstr("Filename %s%n???##?# "));
    zeph_widget_set_focus(zeph_file_selection_parts(selection).filename_entry);
    // Left steps before ｱ, backspace takes 😀, left steps before 表 and delete takes it. The x then
    // lands between é and ｱ, and the two stray bytes stay as they were.
    for (const int key : {KEY88_LEFT, KEY88_BS, KEY88_LEFT, KEY88_DEL}) toolkit_key(key);
    enter("x");
    EXPECT_EQ(chosen, dir / "あ/%s%n\xE3\x81éxｱ");
}

TEST_F(ZephFiles, APathThatCannotBeListedStaysInTheEntry) {
    // 1100 characters are more than file systems accept for one name, so this directory cannot
    // exist.
    const std::string path = dir / (std::string(1100, 'x') + "/name");
    select_from(path);
    EXPECT_TRUE(toolkit_shows("DIR = non existant"));
    EXPECT_TRUE(toolkit_shows("   0 file(s)"));
    EXPECT_EQ(zeph_entry_get_text(zeph_file_selection_parts(selection).filename_entry), path);
}

TEST_F(ZephFiles, TheViewerShowsTextOrHex) {
    using testing::ElementsAre;
    // CR LF, a lone CR and a lone LF each end one line, so the two CRs in a row leave an empty
    // line.
    EXPECT_THAT(view("a.TxT", "one\r\ntwo\r\rfour\nfive", 5), ElementsAre("one", "two", "", "four", "five"));
    // The bar after the Japanese text shows how many cells it takes, four here and three in the
    // next check.
    EXPECT_THAT(view("sjis.txt", "\x82\xA0\xB1\xB2|", 1), ElementsAre("####|"));
    EXPECT_THAT(view("euc.txt", "\x8E\xB1\xA4\xA2|", 1), ElementsAre("###|"));
    EXPECT_THAT(view("a.bin", std::string(16, 'A') + "\xFE", 4),
                ElementsAre(testing::StartsWith("0000 : 41 41"), "0010 : FE", "[EOF]", ""));

    std::string numbers;
    for (int line = 1; line <= 1500; ++line) numbers += std::to_string(line) + '\n';
    const auto end = view("long.txt", numbers, 18, 60);
    // The file has 1500 lines, but the viewer stops after 999 and says so; 60 pages are enough to
    // reach that end.
    EXPECT_EQ(end[16], "999");
    EXPECT_EQ(end[17], "........To be continued.");

    EXPECT_FALSE(zeph_file_viewer_open(dir.path()));
    EXPECT_FALSE(zeph_file_viewer_open(dir / "missing"));
    // Opening a pipe that has no writer would block, so the viewer has to refuse it without
    // waiting.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), S_IRWXU), 0);
    EXPECT_FALSE(zeph_file_viewer_open(dir / "pipe"));
}

}  // namespace
