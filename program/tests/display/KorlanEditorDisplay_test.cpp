// The game started as `Korlan -editor -loadscene Demo` on the demo data, on a
// display of its own, used as a person uses the editor: SDL clicks on the
// main window's menu bar and popups, on the editors' rows, buttons and close
// boxes, and SDL keys and typing into the dialogs. The Egg Editor opens from
// the menu bar, the car's egg is moved in its dialog, the scene is saved
// under a new name through "Save As" in the on-screen file dialog and loaded
// again through "Open" there, and the egg is found moved; the Marker,
// Broker and Particle Editors and the Flow Builder open from the menu and
// close by their close boxes; "Remove List" picked while a rename's dialog
// is open is held back. Modal dialogs are driven from their scripted steps,
// which push the same SDL events while the dialog's own loop runs.
#include "program/tests/display/KorlanEditorDisplay.h"

namespace
{

TEST_F(KorlanEditorDisplay, EditsSavesAndLoadsASceneOpensEachEditorAndHoldsTheMenusUnderADialog)
{
    m_setUp = setUpKorlanOnDemoData(m_folder.string(), kEggList, {}, {"-editor"});
    ASSERT_TRUE(m_setUp) << "the demo data or the game's set-up failed";
    ASSERT_TRUE(stepUntil([] { return carEgg() != nullptr; })) << "the demo scene did not load";
    const win32::WindowHandle main = wsApplication::instance().getMainWindow().handle();
    ASSERT_NE(win32::getMenu(main), win32::MenuHandle::None) << "-editor turned the menus on";

    // The Egg Editor from the menu bar; the car's egg moved in its dialog.
    auto* eggs = dynamic_cast<wsEggEditor*>(wsEditor::instance().editor(wsEditorKind::Egg));
    ASSERT_NE(eggs, nullptr);
    chooseFromMain("&Editors", "&Egg Editor   F5");
    ASSERT_TRUE(eggs->isOpen());
    chooseCar(*eggs);
    const geF3v before = carEgg()->matrix3d.position();
    win32::DialogScript script;
    script.add([&](win32::WindowHandle dialog) {
        const win32::WindowHandle tabs = win32::getChildren(dialog)[2];
        const win32::Rect tabsAt = win32::getWindowRect(tabs);
        const win32::Point origin = win32::clientToScreen(dialog, {0, 0});
        const int en3dTab = 3 * win32::systemFontCell.width + 12 + 20;
        click(dialog, {tabsAt.left - origin.x + en3dTab, tabsAt.top - origin.y + 10}, true);
        const win32::WindowHandle page = win32::getChildren(dialog).back();
        ASSERT_EQ(win32::dialogResourceId(page), wsEggDialogResources::kEn3dPage);
        click(dialog, middleOf(dialog, win32::findChildById(page, wsEggDialogResources::kPositionX)), true);
        typeInto(dialog, "7.5");
        click(dialog, middleOf(dialog, win32::findChildById(dialog, win32::idOk)), true);
    });
    {
        const win32::WindowHandle window = eggs->window().handle();
        click(window, middleOf(window, eggs->eggsView()->handle(), rowOf(*eggs->eggsView(), kCarEgg)), false, 2);
    }
    ASSERT_EQ(carEgg()->matrix3d.position().x, kMovedX) << "moved in the dialog";

    // "Save As" in the file dialog, under a new name typed into its field.
    std::vector<std::string> savedFolderRows;
    script.add([&](win32::WindowHandle dialog) {
        const win32::WindowHandle list = fileList(dialog);
        for (int i = 0; i < win32::listCount(list); ++i)
            savedFolderRows.push_back(win32::listItemText(list, i, 0).value_or(""));
        typeInto(dialog, std::string(kSavedScene) + ".xml");
        click(dialog, middleOf(dialog, win32::findChildById(dialog, win32::idOk)), true);
    });
    chooseFromMain("&Scene", "Save &As...");
    const std::filesystem::path saved = m_folder / "DataScene" / (std::string(kSavedScene) + ".xml");
    ASSERT_TRUE(stepUntil([&] { return std::filesystem::exists(saved); })) << "no " << saved;
    EXPECT_NE(std::find(savedFolderRows.begin(), savedFolderRows.end(), "Demo.xml"), savedFolderRows.end())
        << "the dialog opened in the scene folder";

    // The egg put back by hand, then the saved scene opened: a click on its row and OK.
    carEgg()->matrix3d.setPosition(before);
    bool rowFound = false;
    script.add([&](win32::WindowHandle dialog) {
        const win32::WindowHandle list = fileList(dialog);
        for (int i = 0; i < win32::listCount(list); ++i)
        {
            if (win32::listItemText(list, i, 0) == std::string(kSavedScene) + ".xml")
            {
                rowFound = true;
                click(dialog, middleOf(dialog, list, i), true);
            }
        }
        click(dialog, middleOf(dialog, win32::findChildById(dialog, win32::idOk)), true);
    });
    chooseFromMain("&Scene", "&Open...");
    EXPECT_TRUE(rowFound);
    ASSERT_TRUE(stepUntil([] { return carEgg() && carEgg()->matrix3d.position().x == kMovedX; }))
        << "the opened scene's egg is not where it was moved";
    EXPECT_TRUE(eggs->isOpen()) << "the editor opens again after the load";

    // The other editors from the menu, each closed by its close box.
    struct Other
    {
        wsEditorKind kind;
        const char* entry;
    };
    for (const Other& other : {Other{wsEditorKind::Marker, "&Marker Editor   F6"},
                               Other{wsEditorKind::Broker, "&Broker Editor   F7"},
                               Other{wsEditorKind::Particle, "&Particle Editor   F8"},
                               Other{wsEditorKind::FlowBuilder, "&Flow Builder"}})
    {
        SCOPED_TRACE(other.entry);
        wsEditorWindow* editor = wsEditor::instance().editor(other.kind);
        chooseFromMain("&Editors", other.entry);
        ASSERT_TRUE(editor->isOpen());
        const win32::WindowHandle window = windowOf(editor);
        ASSERT_NE(m_display->sdlWindow(window), nullptr) << "a window of its own on the display";
        closeBox(window);
        EXPECT_FALSE(editor->isOpen()) << "its close box closed it";
    }

    // "Remove List" picked from the Egg Editor's menu while its rename dialog is open.
    chooseCar(*eggs);
    script.add([&](win32::WindowHandle dialog) {
        choose(eggs->window().handle(), "&Egg List", "&Remove List", true);
        typeInto(dialog, "Renamed");
        pressReturn(dialog);
    });
    choose(eggs->window().handle(), "E&gg Edit", "&Rename Egg");
    step();
    EXPECT_TRUE(script.done());
    const enEggList* list = enEggListManager::instance().getList(enName(kEggList));
    ASSERT_NE(list, nullptr) << "the remove was held back";
    EXPECT_EQ(carEgg(), nullptr);
    bool renamed = false;
    for (int i = 0; i < list->getCount(); ++i)
        renamed |= list->getEgg(i)->name == enName("Renamed");
    EXPECT_TRUE(renamed) << "the rename went through";
}

} // namespace
