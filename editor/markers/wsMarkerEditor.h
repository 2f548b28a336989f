// The Marker Editor window: the scene's marker lists beside the game view,
// the markers of the current list with their type, position and direction,
// and the commands that make, copy, move, snap and retype them in place in
// the marker manager (it never writes a file). While it is open a marker
// cursor takes the game camera over and shows each marker as its type's
// model, and a graphic view draws the list. The cut and copied markers live
// in the manager's copy-buffer list, which it never lists. Main thread only.
#pragma once

#include "core/geometry/geF44m.h"
#include "core/text/enName.h"
#include "editor/controls/wsUIListView.h"
#include "editor/controls/wsWindowPlacement.h"
#include "editor/dialogs/wsEditorOptions.h"
#include "editor/files/wsResourceNameList.h"
#include "framework/debug/wsDebugWindow.h"
#include "framework/scene/enSceneListener.h"
#include "framework/shell/wsMainWindowHost.h"
#include "framework/shell/wsMessageHandler.h"
#include "framework/shell/wsWindow.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class enCursor;
class enMarker;
class enMarkerList;
class wsMarkerCursorHolder;
class wsMarkerGfxView;
class wsMarkerGfxViewHolder;

class wsMarkerEditor : public wsMessageHandler, public wsEditorWindow, public enSceneListener
{
public:
    static constexpr const char* kHelpPath = "DataEditors/MarkerEditorHelpInfo.txt";
    static constexpr const char* kDefaultListName = "DefaultListName";
    static constexpr int kDefaultLeft = 40; // the editors open cascaded, each in sight
    static constexpr int kDefaultTop = 40;
    static constexpr int kDefaultWidth = 600;
    static constexpr int kDefaultHeight = 400;
    static constexpr int kListsWidth = 150;
    static constexpr int kCoincidenceWidth = 64;
    static constexpr int kMarkersLeft = kListsWidth + kCoincidenceWidth;

    // Menu commands.
    enum Command : int
    {
        kClose = 0,
        kDump = 1,
        kRefresh = 2,
        kOptions = 3,
        kNewList = 4,
        kEditList = 5,
        kCopyList = 6,
        kRemoveList = 7,
        kNewMarker = 8,
        kEditMarker = 9,
        kRemoveMarkers = 10,
        kCutMarkers = 11,
        kCopyMarkers = 12,
        kPasteMarkers = 13,
        kSnapGrid = 14,
        kSnapFloor = 15,
        kSnapNear = 16,
        kSnapCeiling = 17,
        kNothing = 18,
        kCameraTopDown = 19,  // to 25, camera modes 0 to 6
        kViewMarkers = 26,    // to 32, view modes 0, 2, 1, 3, 4, 5, 6
        kHelp = 33,
        kReverse = 34,
    };

    // Camera modes (of the marker cursor) and view modes (of the graphic view).
    static constexpr std::int32_t kCameraFrontToBack = 2;
    static constexpr std::int32_t kViewClosedLine = 1;

    wsMarkerEditor();
    ~wsMarkerEditor() override;

    wsMarkerEditor(const wsMarkerEditor&) = delete;
    wsMarkerEditor& operator=(const wsMarkerEditor&) = delete;

    // Brings an open window to the front; false when the window or a view
    // could not be made.
    bool open(wsWindow& parent) override;
    bool isOpen() const override;
    // As the close box: the placement is kept, editing stops.
    void close() override;
    // Its cursor holds entities of the scene: it closes before the scene is emptied.
    void onSceneReset() override { close(); }
    void handleMessage(win32::WindowHandle window, win32::MessageId message, win32::WParam wParam,
                       win32::LParam lParam) override;

    // The marker operations, bound to commands and the cursor's messages.
    void newMarker();
    void editMarkers();
    void removeMarkers();
    void cutMarkers();
    void copyMarkers();
    void pasteMarkers();
    void reverseSelected();
    void stepSelection(int step);
    void cycleType(int step);
    void snapToGrid();
    void snapToFloor();
    void snapNear();

    // What the window shows, for the program's own checks.
    wsWindow& window() { return m_window; }
    wsUIListView* listsView() const { return m_listsView.get(); }
    wsUIListView* markerView() const { return m_markerView.get(); }
    wsUIListView* coincidenceView() const { return m_coincidenceView.get(); }
    enName currentList() const { return m_currentList; }
    int selectedListRow() const { return m_selectedListRow; }
    int selectedMarkerRow() const { return m_selectedMarkerRow; }
    const std::vector<std::uint8_t>& selectionFlags() const { return m_selection; }
    std::int32_t cameraMode() const { return m_cameraMode; }
    std::int32_t viewMode() const { return m_viewMode; }
    bool isEditing() const { return m_editing; }
    bool copyBufferFilled() const { return m_copyBufferFilled; }
    wsEditorOptions& options() { return m_options; }
    const wsResourceNameList& typeCatalogue() const { return m_catalogue; }
    const wsWindowPlacement& placement() const { return m_placement; }
    enCursor* cursor() const;
    wsMarkerGfxView* gfxView() const;
    const wsDebugWindow& helpWindow() const { return *m_helpWindow; }

private:
    void runCommand(int id);
    void onNotify(const win32::NotifyHeader& header);
    void onCursorMoved();
    void closeWindow();

    void startEditing();
    void stopEditing();
    bool makeViews();
    void destroyViews();
    void layout();
    void buildMenu();
    void setTitle();
    void showHelp();

    void fillLists();
    void selectList();
    void refreshMarkers(bool keepSelection);
    void refreshCoincidence();
    void takeMarkerSelection();
    void rebuildSelection();
    void handSelectionToCursor();
    void lookAtSelected();
    void setCameraMode(std::int32_t mode);
    void setViewMode(std::int32_t mode);

    void newList();
    void editList();
    void copyList();
    void removeLists();
    // The entered name after OK; nothing on cancel or when the dialog could not show.
    std::optional<enName> askName(enName preset, bool* accepted = nullptr);

    // The current list, when it still names one.
    enMarkerList* list() const;
    // The selected rows of the marker view, ascending.
    std::vector<int> selectedRows() const;
    // The marker at the row again after a dialog ran, while the editor is open
    // on the same list and the marker there still has its name; none otherwise.
    enMarker* sameMarker(enName listName, int row, enName markerName) const;
    void eraseSelected(enMarkerList& markers);
    void fillCopyBuffer();
    void rebuildCursor();
    void updateCursor();
    enName catalogueType(int index) const;
    static void applyAngles(geF44m& transform, float pitch, float yaw, float roll);

    std::unique_ptr<wsMarkerCursorHolder> m_cursorHolder;
    std::unique_ptr<wsMarkerGfxViewHolder> m_viewHolder;
    std::vector<std::uint8_t> m_selection; // one byte per marker row, 1 = selected
    bool m_editing = false;
    std::unique_ptr<wsUIListView> m_listsView;
    std::unique_ptr<wsUIListView> m_markerView;
    std::unique_ptr<wsUIListView> m_coincidenceView;
    enName m_currentList;
    wsWindowPlacement m_placement;
    wsWindow m_window;
    int m_selectedListRow = -1;
    int m_selectedMarkerRow = -1;
    wsResourceNameList m_catalogue;
    wsEditorOptions m_options;
    enName m_copyBufferName;
    bool m_copyBufferFilled = false;
    std::int32_t m_cameraMode = kCameraFrontToBack;
    std::int32_t m_viewMode = kViewClosedLine;
    std::unique_ptr<wsDebugWindow> m_helpWindow;
    std::optional<std::string> m_helpText;
};
