// The Egg Editor window: the egg lists of the running scene, the eggs of the
// chosen list, the chosen egg's model, position, direction and behaviour
// slots, and the commands that make, rename, copy, cut, paste, remove,
// hatch, edit and snap eggs. While it is open its egg cursor has the game
// camera and shows the chosen list's eggs in the game view; the cursor's
// shortcuts arrive as window messages 1025 to 1031. It changes the lists in
// place and writes no file. Main thread only.
#pragma once

#include "core/text/enName.h"
#include "editor/controls/wsUIListView.h"
#include "editor/controls/wsWindowPlacement.h"
#include "editor/dialogs/wsEditorOptions.h"
#include "editor/files/wsResourceNameList.h"
#include "framework/entities/enEntityRef.h"
#include "framework/scene/enSceneListener.h"
#include "framework/shell/wsMainWindowHost.h"
#include "framework/shell/wsMessageHandler.h"
#include "framework/shell/wsWindow.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class enEgg;
class enEggList;
class enCursorEgg;
class wsDebugWindow;
class wsEggCursorHolder;

class wsEggEditor : public wsMessageHandler, public wsEditorWindow, public enSceneListener
{
public:
    static constexpr const char* kHelpFile = "DataEditors/EggEditorHelpInfo.txt";
    static constexpr const char* kFocusPath = "Editing/EggsFocus";
    static constexpr const char* kHelpLinesPath = "Editing/AIHelp";
    static constexpr const char* kWavListPath = "Editing/WavFileList";

    // Menu command ids.
    enum Command
    {
        kClose = 0,
        kDump = 1,
        kHelp = 2,
        kRefresh = 3,
        kOptions = 4,
        kNewList = 5,
        kEditList = 6,
        kCopyList = 7,
        kRemoveList = 8,
        kNewEgg = 9,
        kRenameEgg = 10,
        kEditEggs = 11,
        kRemoveEggs = 12,
        kCutEggs = 13,
        kCopyEggs = 14,
        kPasteEggs = 15,
        kHatchEggs = 16,
        kUnhatchEggs = 17,
        kSnapGrid = 18,
        kSnapFloor = 19,
        kSnapNear = 20,
        kFirstCamera = 21, // 21 to 26, views 0 to 5
        kEditEn3d = 27,
        kEditEn2d = 28,
    };

    wsEggEditor();
    ~wsEggEditor() override;
    wsEggEditor(const wsEggEditor&) = delete;
    wsEggEditor& operator=(const wsEggEditor&) = delete;

    bool open(wsWindow& parent) override;
    bool isOpen() const override;
    void close() override;
    // Its cursor holds entities of the scene: it closes before the scene is emptied.
    void onSceneReset() override { close(); }
    void handleMessage(win32::WindowHandle window, win32::MessageId message, win32::WParam wParam,
                       win32::LParam lParam) override;

    // For tests and the display.
    wsWindow& window() { return *m_window; }
    wsUIListView* listsView() { return m_listsView.get(); }
    wsUIListView* eggsView() { return m_eggsView.get(); }
    wsUIListView* eggView() { return m_eggView.get(); }
    wsUIListView* slotView() { return m_slotView.get(); }
    enCursorEgg* cursor() const;
    const std::vector<std::uint8_t>& selection() const { return m_selection; }
    enName currentList() const { return m_currentList; }
    enName currentEggName() const { return m_currentEggName; }
    int currentEgg() const { return m_currentEgg; }
    int cameraEgg() const { return m_cameraEgg; }
    int cameraView() const { return m_cameraView; }
    int editMethod() const { return m_editMethod; }
    bool isEditing() const { return m_editing; }
    wsEditorOptions& options() { return m_options; }
    wsResourceNameList& models() { return *m_models; }
    enEntity* helpOverlay() const { return m_helpOverlay.get(); }
    wsDebugWindow& helpWindow() { return *m_helpWindow; }

private:
    // Opening and closing.
    bool createViews();
    void startEditing();
    void stopEditing();
    void makeHelpOverlay();
    void listSounds();
    void buildMenu();
    void setTitle();
    void layOut();
    void onNotify(const win32::NotifyHeader& header);
    void onCommand(int id);

    // Views and selection.
    void refreshAllViews();
    void refreshListsView();
    void refreshEggsView(bool takeOver);
    void refreshEggView();
    void refreshSlotView();
    void takeOverSelection();
    void refreshCursor();
    void rebuildCursorEntities();
    std::vector<int> selectedRows() const;

    // Commands (wsEggEditor_commands.cpp).
    enEggList* list() const;
    enEgg* egg(int index) const;
    // The egg at the index again after a dialog ran, while the editor is open
    // and the egg there still has the name it had before; none otherwise.
    enEgg* sameEgg(int index, enName name) const;
    void listSelected();
    void eggSelected();
    void newList();
    void editList();
    void copyList();
    void removeLists();
    void newEgg();
    void renameEgg();
    void editEggs();
    void removeEggs();
    void selectStep(int step);
    void insertEgg();
    void cycleModels(int step);
    void hatchEggs(bool again);
    void snapToGrid();
    void snapToFloor();
    void snapNearEggs();
    void copyEggs();
    void cutEggs();
    void pasteEggs();
    void showHelp();
    void editOptions();
    void chooseCamera(int view);
    void chooseEditMethod(int method);
    void cursorMoved();

    std::unique_ptr<wsEggCursorHolder> m_holder;
    std::vector<std::uint8_t> m_selection;
    enEntityRef m_helpOverlay; // reads as none once the entity is gone
    std::int32_t m_editMethod = 0;
    bool m_editing = false;
    std::unique_ptr<wsUIListView> m_listsView;
    std::unique_ptr<wsUIListView> m_eggsView;
    std::unique_ptr<wsUIListView> m_eggView;
    std::unique_ptr<wsUIListView> m_slotView;
    enName m_currentList;
    enName m_currentEggName;
    wsWindowPlacement m_placement;
    std::unique_ptr<wsWindow> m_window;
    std::int32_t m_selectedListRow = -1;
    std::int32_t m_currentEgg = -1;
    std::int32_t m_cameraEgg = -1;
    // Shared with an egg dialog that runs, which outlives a close meanwhile.
    std::shared_ptr<wsResourceNameList> m_models;
    std::shared_ptr<wsResourceNameList> m_imageLists;
    std::shared_ptr<wsResourceNameList> m_imageBanks;
    std::int32_t m_cameraView = 2;
    wsEditorOptions m_options;
    bool m_clipboardFilled = false;
    std::unique_ptr<enEggList> m_clipboard;
    std::unique_ptr<wsDebugWindow> m_helpWindow;
    std::optional<std::string> m_helpText;
};
