#pragma once

#include "core/graphics/enViewRange.h"

class en2d;
class en3d;
class enCamera;
class enEntity;
class enImageBankData;
struct wsDxModelBounds;

// The engine's renderer: 16 operations through which engine and game code
// draw a frame, ask for model bounds and image banks, and set the view
// range, without knowing the device. This base is the do-nothing renderer:
// it draws nothing and answers none; the renderer overrides it.
class enHardware
{
public:
    virtual ~enHardware() = default;

    // interpolation in [0, 1] between the previous and current step.
    virtual void beginFrame(float) {}
    virtual void spareA() {}
    virtual void applyView() {}
    virtual void beginView() {}
    // firstView: true for camera 0 only.
    virtual void drawEntity(enEntity*, bool) {}
    virtual void spareB(int) {}
    virtual void endFrame() {}
    virtual void spareC() {}
    virtual void endView() {}
    virtual void setCamera(enCamera*) {}
    virtual enCamera* getCamera() { return nullptr; }
    virtual const enImageBankData* getImageBankData(en2d*) { return nullptr; }
    virtual const wsDxModelBounds* getModelBounds(en3d*) { return nullptr; }
    virtual void resetViewRange() {}
    virtual void setViewRange(const enViewRange&) {}
    // None until a renderer keeps a view range.
    virtual const enViewRange* getViewRange() { return nullptr; }
};
