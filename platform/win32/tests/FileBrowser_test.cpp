/*
 * Runs the open and save dialogs on a real folder tree in the temporary directory and checks what
 * they list, refuse and return. A test first adds a script step and then calls choose, which stays
 * in the dialog while the step types, clicks and reads the rows. The chosen path comes back
 * through the caller's buffer, and refusals are read from the recorded message boxes. The pattern
 * test at the end works without a dialog.
 */
#include "platform/win32/FileBrowser.h"

#include "platform/win32/MessageBox.h"
#include "platform/win32/tests/DialogFixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace win32::testing {
namespace {

namespace fs = std::filesystem;

// Pairs of label and pattern, each closed by a NUL, with an empty string to end the list. The last
// written \0 closes the final pattern, and the literal's own terminator is that empty string.
constexpr char kBrowserFilters[] = "Scene Files (*.xml)\0*.xml\0All Files (*.*)\0*.*\0";

// A folder with a.xml, B.XML, notes.txt and the folder sub holding c.xml.
class FileBrowserTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // The process id keeps test runs side by side apart. The removal below clears what an
        // earlier run with the same id left behind.
        root = fs::temp_directory_path() / ("korlan-browser-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "sub");
        for (const fs::path& file : {root / "a.xml", root / "B.XML", root / "notes.txt", root / "sub" / "c.xml"})
            std::ofstream(file) << "x";
    }
    void TearDown() override
    {
        fs::remove_all(root);
        DialogTest::TearDown();
    }

    static std::vector<std::string> rows(WindowHandle dialog)
    {
        const WindowHandle list = findChildById(dialog, fileBrowser::entries);
        std::vector<std::string> out;
        for (int i = 0; i < listCount(list); ++i)
            out.push_back(listItemText(list, i, 0).value_or(""));
        return out;
    }
    // A click (or two) on a row of the list, in the dialog's client area.
    static void clickRow(WindowHandle dialog, int row, int times = 1)
    {
        const WindowHandle list = findChildById(dialog, fileBrowser::entries);
        const Rect outer = getWindowRect(list);
        const Point origin = clientToScreen(dialog, {0, 0});
        // The list's rectangle is in screen coordinates, so the dialog's client origin is taken
        // off. The click then goes below the header to the middle of the row: for row 1 that is
        // the header height plus one and a half row heights. Scrolling is not counted, so the row
        // number is right only while the list stands at its top.
        const Point at{outer.left - origin.x + 30,
                       outer.top - origin.y + controlMetrics::headerHeight + row * controlMetrics::rowHeight +
                           controlMetrics::rowHeight / 2};
        // Both clicks are queued before any is handled, so nothing comes between them. The pump
        // after the loop lets callers read the new rows at once.
        for (int i = 0; i < times; ++i)
            postClick(dialog, at);
        pumpPending();
    }
    // Empties the field first so that it holds just the new text, and pumps so that the text is in
    // place before the caller posts a key.
    static void type(WindowHandle dialog, const std::string& text)
    {
        setFocus(findChildById(dialog, fileBrowser::fileName));
        setWindowText(findChildById(dialog, fileBrowser::fileName), "");
        postText(dialog, text);
        pumpPending();
    }
    bool choose(bool save, std::string& chosen, std::uint32_t flags = 0)
    {
        char file[200] = {};
        // The trailing slash names a folder and no file, so the dialog starts in root.
        const std::string start = root.string() + "/";
        std::snprintf(file, sizeof file, "%s", start.c_str());
        OpenFileName record;
        record.filter = kBrowserFilters;
        record.file = file;
        record.fileCapacity = sizeof file;
        record.title = "Open Scene";
        record.flags = flags;
        const bool ok = save ? getSaveFileName(record) : getOpenFileName(record);
        // Copied on failure as well, so a test can check that a cancelled dialog left the buffer
        // as it was.
        chosen = file;
        return ok;
    }

    fs::path root;
    MessageBoxRecorder boxes;
};

TEST_F(FileBrowserTest, ListsTheFolderByTypeEntersFoldersAndTakesAClickedFile)
{
    DialogScript script;
    std::vector<std::string> first, inSub, allTypes;
    script.add([&](WindowHandle dialog) {
        first = rows(dialog);
        // The second type shows every file.
        const WindowHandle types = findChildById(dialog, fileBrowser::fileType);
        // Setting a combo box's selection from code sends no notification, unlike a user's choice.
        // The command message is therefore sent by hand, or the list would keep the old type.
        comboSetSelection(types, 1);
        sendMessage(dialog, message::command, packCommand(fileBrowser::fileType, commandCode::comboSelectionChanged),
                    static_cast<LParam>(types));
        allTypes = rows(dialog);
        comboSetSelection(types, 0);
        sendMessage(dialog, message::command, packCommand(fileBrowser::fileType, commandCode::comboSelectionChanged),
                    static_cast<LParam>(types));
        clickRow(dialog, 1, 2);  // [sub]
        inSub = rows(dialog);
        // The rows have changed: in sub, row 0 is ".." and row 1 is c.xml. One click selects the
        // file, and the OK button then takes it.
        clickRow(dialog, 1);  // c.xml
        postClick(dialog, centreOf(dialog, idOk));
    });
    std::string chosen;
    ASSERT_TRUE(choose(false, chosen, fileDialogFlag::fileMustExist));
    // Folders come before files, and files are ordered without regard to case: a plain byte order
    // would put B.XML ahead of a.xml.
    EXPECT_EQ(first, (std::vector<std::string>{"..", "[sub]", "a.xml", "B.XML"}));
    EXPECT_EQ(allTypes, (std::vector<std::string>{"..", "[sub]", "a.xml", "B.XML", "notes.txt"}));
    EXPECT_EQ(inSub, (std::vector<std::string>{"..", "c.xml"}));
    EXPECT_EQ(chosen, (fs::weakly_canonical(root) / "sub" / "c.xml").string());
}

// No dialog makes a folder: a save named into one that is not there is
// refused in a box and the dialog stays for another name; "Look in:" shows
// the folder entered, its end when the whole path does not fit.
TEST_F(FileBrowserTest, ASaveIntoAMissingFolderIsRefusedAndLookInFollowsTheFolder)
{
    const fs::path deep = root / std::string(60, 'd') / "scenes";
    fs::create_directories(deep);
    DialogScript script;
    bool stayed = false;
    std::string lookInAtStart, lookInDeep;
    script.add([&](WindowHandle dialog) {
        const WindowHandle lookIn = findChildById(dialog, fileBrowser::folderText);
        lookInAtStart = getWindowText(lookIn);
        type(dialog, "nosuchdir/inside.xml");
        postKey(dialog, key::enter);
        pumpPending();
        stayed = isWindow(dialog) && isVisible(dialog);
        // The name typed is relative to the folder shown, so two levels are entered in one step.
        // This also proves that the refused name left the dialog in root.
        type(dialog, (deep.parent_path().filename() / "scenes").string());
        postKey(dialog, key::enter);
        pumpPending();
        lookInDeep = getWindowText(lookIn);
        type(dialog, "New.xml");
        postKey(dialog, key::enter);
    });
    std::string chosen;
    ASSERT_TRUE(choose(true, chosen));
    EXPECT_TRUE(stayed) << "the dialog waits for another name";
    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_EQ(boxes.requests()[0].text, "nosuchdir/inside.xml\nPath does not exist.\nPlease verify the correct path was given.");
    EXPECT_EQ(lookInAtStart, fs::weakly_canonical(root).string());
    const std::string deepShown = fs::weakly_canonical(deep).string();
    ASSERT_GT(deepShown.size(), lookInDeep.size()) << "a path too long for the field";
    EXPECT_EQ(lookInDeep.substr(0, 3), "...");
    // The first three characters shown are the dots, so the rest must equal the path's tail. With
    // a path of 90 characters and a shown text of 43, the last 40 characters, from index 50 on,
    // are compared.
    EXPECT_EQ(deepShown.substr(deepShown.size() - (lookInDeep.size() - 3)), lookInDeep.substr(3)) << "its end shows";
    EXPECT_EQ(chosen, (fs::weakly_canonical(deep) / "New.xml").string());
}

TEST_F(FileBrowserTest, TypedNamesEnterFoldersAndNameTheFile)
{
    DialogScript script;
    std::vector<std::string> inSub, back;
    script.add([&](WindowHandle dialog) {
        type(dialog, "sub");
        postKey(dialog, key::enter);
        pumpPending();
        inSub = rows(dialog);
        // Going up again must give the same rows as the start, with the type filter still in
        // force.
        type(dialog, "..");
        postKey(dialog, key::enter);
        pumpPending();
        back = rows(dialog);
        type(dialog, "New Scene.xml");
        postKey(dialog, key::enter);
    });
    std::string chosen;
    ASSERT_TRUE(choose(true, chosen));
    EXPECT_EQ(inSub, (std::vector<std::string>{"..", "c.xml"}));
    EXPECT_EQ(back, (std::vector<std::string>{"..", "[sub]", "a.xml", "B.XML"}));
    EXPECT_EQ(chosen, (fs::weakly_canonical(root) / "New Scene.xml").string());
}

TEST_F(FileBrowserTest, AnOpenDialogRefusesAMissingFileAndCancelChoosesNothing)
{
    DialogScript script;
    bool stillOpen = false;
    script.add([&](WindowHandle dialog) {
        type(dialog, "missing.xml");
        postKey(dialog, key::enter);
        pumpPending();
        stillOpen = isWindow(dialog);
        postKey(dialog, key::escape);
    });
    std::string chosen;
    EXPECT_FALSE(choose(false, chosen, fileDialogFlag::fileMustExist));
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_NE(boxes.requests()[0].text.find("File not found."), std::string::npos);
    EXPECT_EQ(chosen, root.string() + "/") << "the caller's buffer stays";
}

TEST(FileBrowserPattern, MatchesLikeTheSystemWithoutCase)
{
    struct Case {
        const char* name;
        const char* patterns;
        bool matches;
    };
    // A pattern must cover the whole name, so a.xml.bak fails "*.xml". "*.*" takes names without a
    // dot too, ";" separates alternatives, and "?" stands for exactly one character: x.fl fits
    // "?.fl" and xy.fl does not. An empty pattern matches nothing.
    for (const Case& c : {Case{"a.xml", "*.xml", true}, Case{"A.XML", "*.xml", true}, Case{"a.xml.bak", "*.xml", false},
                          Case{"noext", "*.*", true}, Case{"track.sf", "*.fl;*.sf", true}, Case{"x.fl", "?.fl", true},
                          Case{"xy.fl", "?.fl", false}, Case{"a.xml", "", false}}) {
        SCOPED_TRACE(std::string(c.name) + " " + c.patterns);
        EXPECT_EQ(matchesFilePattern(c.name, c.patterns), c.matches);
    }
}

}  // namespace
}  // namespace win32::testing
