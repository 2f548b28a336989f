#pragma once

#include "core/graphics/enHardware.h"
#include "core/graphics/enModelInfo.h"

// Where engine code finds the renderer and its model information: the
// installed objects between the graphics start-up and its shut-down, the
// do-nothing objects before and after. The holder owns only its do-nothing
// objects. Main thread only.
class enHardwareServices
{
public:
    static enHardwareServices& instance();

    enHardware& getRenderer() { return *m_renderer; }
    enModelInfo& getModelInfo() { return *m_modelInfo; }

    // Null for either puts its do-nothing object back.
    void install(enHardware* renderer, enModelInfo* modelInfo);
    // The do-nothing renderer and model information again; the graphics
    // root calls it before it deletes its own.
    void restoreDefaults();

private:
    enHardwareServices() = default;

    enHardware m_nullRenderer;
    enModelInfo m_nullModelInfo;
    enHardware* m_renderer = &m_nullRenderer;
    enModelInfo* m_modelInfo = &m_nullModelInfo;
};
