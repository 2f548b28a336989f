#pragma once
// The desktop's primary surface for video overlay playback: a display object
// that cooperates with a window and hands out the primary surface. The video
// player draws into it; the renderer only makes and releases it.
#include <cstdint>

#include "platform/d3d8/d3dObject.h"
#include "platform/d3d8/d3dRef.h"
#include "platform/d3d8/d3dResult.h"
#include "platform/d3d8/d3dTypes.h"

class d3dOverlaySurface : public d3dObject
{
};

class d3dOverlayDisplay : public d3dObject
{
public:
    // Normal cooperation: the program shares the desktop with others.
    virtual d3dResult setNormalCooperation(d3dWindow window) = 0;
    virtual d3dResult createPrimarySurface(d3dRef<d3dOverlaySurface>& surface) = 0;
};

d3dResult d3dCreateOverlayDisplay(d3dRef<d3dOverlayDisplay>& display);
