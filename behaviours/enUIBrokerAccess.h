#pragma once

#include "core/enName.h"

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
    static constexpr const char* kSelectedKey = "Selected";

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

private:
    enUIBrokerAccess() = default;

    const enName& intern(const char* path);

    enName m_slot;
};
