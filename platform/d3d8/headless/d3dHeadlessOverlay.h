#pragma once
// Headless overlay display: cooperation and the primary surface succeed or
// fail as the machine says, and it remembers the window it cooperates with.
#include "platform/d3d8/d3dOverlay.h"

class d3dHeadlessOverlay final : public d3dOverlayDisplay
{
public:
    d3dResult setNormalCooperation(d3dWindow window) override;
    d3dResult createPrimarySurface(d3dRef<d3dOverlaySurface>& surface) override;

    d3dWindow window() const { return m_window; }

private:
    d3dWindow m_window = d3dWindow::None;
};
