#pragma once
// The collision debug drawing the graphics root installs: the bounding-box
// hulls, hulls and cylinders of the collision world's instances as debug
// primitives, each shifted by an offset. Drawing brings each instance to
// world space first. Main thread only.

#include "core/collision/enCollisionDebugDraw.h"

class enCollisionWorld;

class wsDxCollisionDebugDraw : public enCollisionDebugDraw
{
public:
    // The world is not owned and must outlive the drawer.
    explicit wsDxCollisionDebugDraw(enCollisionWorld& world) : m_world(world) {}

    void drawBoxHulls(const geF3v& offset) override;
    void drawHulls(const geF3v& offset) override;
    // Cap centres as points, cap normals as lines one length long.
    void drawCylinders(const geF3v& offset) override;

private:
    enCollisionWorld& m_world;
};
