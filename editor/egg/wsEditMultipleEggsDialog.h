// The modal "Edit Multiple EGG properties" dialog: the settings to apply to
// every selected egg, each with a value meaning no change (model and slots
// "__Not_Set", angles 999, an indeterminate flag box, priority -1). It opens
// at the mouse pointer. The egg editor shows it when several eggs are
// selected and, when ok is 1, applies the result to each of them.
#pragma once

#include "editor/controls/wsUIDialog.h"
#include "editor/cursor/wsEditorCursor.h"
#include "editor/egg/wsEggSlotParameters.h"
#include "framework/shell/wsMessageHandler.h"

#include <cstdint>
#include <memory>

class enEgg;
class wsResourceNameList;

class wsEditMultipleEggsDialog : public wsMessageHandler
{
public:
    static constexpr float kNotSet = wsEditorCursor::kNoAngle;
    static constexpr std::int32_t kPriorityNotSet = -1;

    // Flag mask bits: the flag boxes left determinate.
    enum Mask : std::uint8_t
    {
        kMaskDraw2d = 1u << 0,
        kMaskFreezable = 1u << 1,
        kMaskInterpolated = 1u << 2,
        kMaskVisible = 1u << 3,
        kMaskZBuffered = 1u << 4,
        kMaskHitable = 1u << 5,
    };

    wsEditMultipleEggsDialog();
    ~wsEditMultipleEggsDialog() override;

    void setCatalogues(const wsResourceNameList* models, const wsResourceNameList* imageLists,
                       const wsResourceNameList* imageBanks);
    // Returns when the dialog has closed.
    void run();
    void handleMessage(win32::WindowHandle window, win32::MessageId message, win32::WParam wParam,
                       win32::LParam lParam) override;

    // The result on one egg: the model and slots that were set, the
    // orientation from the angles that were set, the position offset, the
    // determinate flags and the priorities that were set.
    void applyTo(enEgg& egg) const;

    // The values to apply; its position is the offset.
    enEgg& templateEgg() { return *m_template; }
    float pitch = kNotSet;
    float roll = kNotSet;
    float yaw = kNotSet;
    std::uint8_t ok = 0;
    std::uint8_t drawPrioritySet = 0;
    std::uint8_t tickPrioritySet = 0;
    std::uint8_t flagMask = 0;

    wsUIDialog& dialog() { return m_dialog; }
    bool isEditingParameters() const { return m_slots.isEditing(); }

private:
    // The "Edit..." buttons, and OK and Cancel only while no slot is being edited.
    void refreshControls();
    void init();
    void onCommand(int id);
    void readBack();

    std::unique_ptr<enEgg> m_template;
    wsUIDialog m_dialog;
    const wsResourceNameList* m_models = nullptr;
    const wsResourceNameList* m_imageLists = nullptr;
    const wsResourceNameList* m_imageBanks = nullptr;
    wsEggSlotParameters m_slots{"Egg Multi Editor"};
    bool m_updating = false;
};
