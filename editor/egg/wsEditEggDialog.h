// The modal "Edit EGG properties" dialog over a working copy of one egg, on
// three tab pages shown one at a time: "Egg" (behaviour slots, flags,
// priorities), "en3d" and "en2d". Switching pages reads the old page back
// first, so values survive tab changes. The caller copies the egg in, sets
// the absolute angles to 999 (not set), runs it and, when ok is 1, copies
// the egg back and builds the orientation from the angles that were set.
// A number field that does not read as a number keeps its value.
#pragma once

#include "editor/controls/wsUIDialog.h"
#include "editor/cursor/wsEditorCursor.h"
#include "editor/controls/wsUITabControl.h"
#include "editor/egg/wsEggSlotParameters.h"
#include "framework/shell/wsMessageHandler.h"

#include <cstdint>
#include <memory>

class enEgg;
class wsResourceNameList;

class wsEditEggDialog : public wsMessageHandler
{
public:
    static constexpr float kNotSet = wsEditorCursor::kNoAngle;
    static constexpr int kEggTab = 0;
    static constexpr int kEn3dTab = 1;
    static constexpr int kEn2dTab = 2;
    static constexpr int kTabInset = 8;      // the tab control is the dialog's width less this
    static constexpr int kTabHeight = 365;   // pixels
    static constexpr int kPageX = 16;        // where a page sits in the dialog
    static constexpr int kPageY = 50;

    wsEditEggDialog();
    ~wsEditEggDialog() override;

    void setCatalogues(const wsResourceNameList* models, const wsResourceNameList* imageLists,
                       const wsResourceNameList* imageBanks);
    // Returns when the dialog has closed.
    void run();
    void handleMessage(win32::WindowHandle window, win32::MessageId message, win32::WParam wParam,
                       win32::LParam lParam) override;

    // The result on the edited egg: every value but its name, its hatched
    // entity kept, and rows 0 to 2 built from the angles unless none was set
    // (one left unset counts as 0).
    void applyTo(enEgg& egg) const;

    enEgg& workingEgg() { return *m_egg; }
    // Absolute angles in degrees; 999 is not set.
    float pitch3d = kNotSet;
    float roll3d = kNotSet;
    float yaw3d = kNotSet;
    float pitch2d = 0.0f;
    float roll2d = 0.0f;
    float yaw2d = 0.0f;
    std::uint8_t ok = 0;

    // For tests and the display: the dialog, the page shown and its tab.
    wsUIDialog& dialog() { return m_dialog; }
    wsUIDialog& page() { return m_page; }
    wsUITabControl& tabs() { return m_tabs; }
    int shownPage() const { return m_shownPage; }
    bool isEditingParameters() const { return m_slots.isEditing(); }
    wsEggSlotParameters& slotParameters() { return m_slots; }

private:
    // The "Edit..." buttons, and OK and Cancel only while no slot is being edited.
    void refreshControls();
    void init();
    void onCommand(int id);
    void showSelectedPage();
    void fillPage(int page);
    void readPage(int page);
    void fillEggPage();
    void fillEn3dPage();
    void fillEn2dPage();
    void readEggPage();
    void readEn3dPage();
    void readEn2dPage();
    void fillImages();
    void enableEn2dControls();
    void changeListType();

    std::unique_ptr<enEgg> m_egg;
    wsUIDialog m_dialog;
    wsUIDialog m_page;
    wsUITabControl m_tabs;
    std::int32_t m_selectedTab = 0;
    std::int32_t m_shownPage = -1;
    const wsResourceNameList* m_models = nullptr;
    const wsResourceNameList* m_imageLists = nullptr;
    const wsResourceNameList* m_imageBanks = nullptr;
    wsEggSlotParameters m_slots{"EggEditor"};
    bool m_updating = false;
};
