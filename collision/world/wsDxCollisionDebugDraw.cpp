/*
 * Walks the collision world's instance lists and draws what they hold at the moment of the call.
 * Hulls draw themselves once they are brought to world space, while cylinders are built here from
 * points and lines. The instances are changed on the way, since each one is marked dirty and
 * updated.
 */
#include "collision/world/wsDxCollisionDebugDraw.h"

#include "collision/world/enCollisionWorld.h"
#include "collision/hulls/moCylinderInstance.h"
#include "collision/hulls/moHullInstance.h"
#include "framework/debug/enDebugPrimitives.h"

namespace
{
constexpr geF4v kCapCentreColour{1.0f, 0.0f, 0.0f, 1.0f};
constexpr geF4v kCapNormalColour{0.0f, 0.0f, 1.0f, 1.0f};

void drawInWorld(moConvexHull* hull, const geF3v& offset)
{
    // An instance may hold no hull of the kind asked for; it is then passed over.
    if (!hull)
        return;
    hull->markDirty();
    hull->updateWorld();
    hull->debugDraw(offset);
}
} // namespace

void wsDxCollisionDebugDraw::drawBoxHulls(const geF3v& offset)
{
    for (const auto& instance : m_world.hullInstances())
        drawInWorld(instance->boxHull.get(), offset);
}

void wsDxCollisionDebugDraw::drawHulls(const geF3v& offset)
{
    for (const auto& instance : m_world.hullInstances())
        drawInWorld(instance->hull.get(), offset);
}

void wsDxCollisionDebugDraw::drawCylinders(const geF3v& offset)
{
    enDebugPrimitives& primitives = enDebugPrimitives::instance();
    for (const auto& cylinder : m_world.cylinderInstances())
    {
        cylinder->dirty = 1;
        cylinder->updateCaps();
        const geF3v first = cylinder->firstCapCentre + offset;
        const geF3v second = cylinder->secondCapCentre + offset;
        primitives.addPoint3d(first, kCapCentreColour, nullptr);
        primitives.addPoint3d(second, kCapCentreColour, nullptr);
        // With a unit normal and a length of 2, the line ends 2 units from the cap centre.
        primitives.addLine3d(first, first + cylinder->firstCap.normal * cylinder->length, kCapNormalColour, nullptr);
        primitives.addLine3d(
            second, second + cylinder->secondCap.normal * cylinder->length, kCapNormalColour, nullptr);
    }
}
