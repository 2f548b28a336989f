#pragma once
// The default backend: systems and overlay displays answered by the headless
// machine (d3dHeadlessMachine::current()).
#include "platform/d3d8/d3dBackend.h"

class d3dHeadlessBackend final : public d3dBackend
{
public:
    d3dRef<d3dSystem> createSystem() override;
    d3dResult createOverlayDisplay(d3dRef<d3dOverlayDisplay>& display) override;

    static d3dHeadlessBackend& instance();
};
