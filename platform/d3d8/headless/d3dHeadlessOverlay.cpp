/*
 * Plays an overlay display by returning the results set in the current machine, read afresh at
 * each call. A window is remembered only when cooperation succeeds.
 */
#include "platform/d3d8/headless/d3dHeadlessOverlay.h"

#include "platform/d3d8/headless/d3dHeadlessMachine.h"

namespace
{
class d3dHeadlessOverlaySurface final : public d3dOverlaySurface
{
};
} // namespace

d3dResult d3dHeadlessOverlay::setNormalCooperation(d3dWindow window)
{
    const d3dResult result = d3dHeadlessMachine::current().overlayCooperationResult;
    if (!d3dFailed(result))
    {
        m_window = window;
    }
    return result;
}

d3dResult d3dHeadlessOverlay::createPrimarySurface(d3dRef<d3dOverlaySurface>& surface)
{
    // Cleared first, so a failed call leaves no older surface in the caller's reference.
    surface.reset();
    const d3dResult result = d3dHeadlessMachine::current().overlaySurfaceResult;
    if (!d3dFailed(result))
    {
        surface = d3dRef<d3dOverlaySurface>::adopt(new d3dHeadlessOverlaySurface());
    }
    return result;
}
