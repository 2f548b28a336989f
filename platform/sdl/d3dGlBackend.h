#pragma once
// The graphics interface drawn with OpenGL into the windows of the installed
// SDL display. Each call is first checked and recorded by a headless device
// (so both backends keep the same rules and record the same calls), then done
// in OpenGL. Install it with d3dSetBackend while an SdlDisplay is installed.
#include "platform/d3d8/d3dBackend.h"

class d3dGlBackend final : public d3dBackend
{
public:
    d3dRef<d3dSystem> createSystem() override;
    // There is no overlay surface on this display: video shows through textures.
    d3dResult createOverlayDisplay(d3dRef<d3dOverlayDisplay>& display) override;
};
