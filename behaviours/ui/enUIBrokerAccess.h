#pragma once

#include "core/text/enName.h"

#include <cstdint>

// The one way UI code reads and writes the shared UI state in the broker:
// the focused element, the control event of the step, the last consumed
// event and the per-element keys. Every call builds its key name into one
// slot; a returned name stays valid until the next call. Main thread only.
class enUIBrokerAccess
{
public:
    static constexpr const char* kActivePath = "UI/Active";
    static constexpr const char* kControlPath = "UI/Control";
    static constexpr const char* kLastControlPath = "UI/LastControl";
    static constexpr const char* kHeldControlPath = "UI/HeldControl";
    static constexpr const char* kSelectedKey = "Selected";
    static constexpr const char* kControllerPath = "GameData/Controller";
    static constexpr const char* kEditorsOpenPath = "Editing/EditorsOpen";
    static constexpr std::int32_t kKeyboardDevice = 1;
    static constexpr std::int32_t kPadDevice = 2;

    // Made on first use, never freed.
    static enUIBrokerAccess& instance();

    std::int32_t getActive();
    void setActive(std::int32_t id);
    std::int32_t getControl();
    void setControl(std::int32_t code);
    std::int32_t getLastControl();

    const enName& activeKey();
    const enName& controlKey();
    const enName& lastControlKey();

    const enName& selectedKey(std::int32_t elementId);
    bool isSelected(std::int32_t elementId);
    void setSelected(std::int32_t elementId, bool selected);
    // "UI<id>/<key>".
    const enName& elementKey(const char* key, std::int32_t elementId);

    // An input producer's event of the step, and the code of what it holds
    // down (an event is given once a press; a held code every step while
    // held, for widgets that repeat, such as sliders). While another device
    // holds the UI only a real event is written, and it claims the UI for this one.
    void publishControl(std::int32_t code, std::int32_t device, std::int32_t held = 0);
    std::int32_t getHeldControl();
    void setDevice(std::int32_t device);
    // Accept (4) gives the focus to onAccept, back (5) to onBack; an id of
    // 0 keeps it.
    void handFocus(std::int32_t code, std::int32_t onAccept, std::int32_t onBack);
    // Players' UI input is ignored while the in-game editors are open.
    bool editorsOpen();

private:
    enUIBrokerAccess() = default;

    const enName& intern(const char* path);

    enName m_slot;
};
