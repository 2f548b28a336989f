#pragma once

#include "core/geometry/geF2v.h"
#include "core/geometry/geF3v.h"
#include "core/geometry/geF4v.h"

#include <cstdint>
#include <vector>

class enEntity;

// One debug drawing: a 2D rectangle, line or point, or a 3D line, point or
// triangle. Points a kind does not use are zero and never read.
struct enDebugPrimitive
{
    enum Kind : std::int32_t
    {
        kRect2d = 0,     // point 1 and point 2 are opposite corners (z 0)
        kLine2d = 1,     // point 1 to point 2 (z 0)
        kPoint2d = 2,    // point 1 (z 0)
        kLine3d = 3,     // point 1 to point 2
        kPoint3d = 4,    // point 1
        kTriangle3d = 5, // points 1, 2, 3
    };

    geF3v points[3];
    geF4v colour; // red, green, blue, alpha, each in [0, 1]
    std::int32_t kind = kPoint2d;
    // 3D kinds only: the points are in this entity's frame; none means world.
    const enEntity* reference = nullptr;
};

// The debug drawings of the current step, in the order added: any code adds
// during a step, the per-step services empty the list at the next step's
// start and the renderer draws what it holds at each frame's end. No limit
// on the count; an add costs one append. Main thread only.
class enDebugPrimitives
{
public:
    // Made empty on first use, never destroyed.
    static enDebugPrimitives& instance();

    void addRect2d(const geF2v& corner1, const geF2v& corner2, const geF4v& colour);
    void addLine2d(const geF2v& start, const geF2v& end, const geF4v& colour);
    void addPoint2d(const geF2v& point, const geF4v& colour);
    void addLine3d(const geF3v& start, const geF3v& end, const geF4v& colour, const enEntity* reference);
    void addPoint3d(const geF3v& point, const geF4v& colour, const enEntity* reference);
    void addTriangle3d(const geF3v& point1, const geF3v& point2, const geF3v& point3, const geF4v& colour,
                       const enEntity* reference);
    // A wire sphere of rings x (segments + 1) world-space lines: each ring,
    // from the bottom up and leaving out the poles, is closed back to its
    // first point. Nothing when rings is below 1.
    void addSphere(const geF3v& centre, float radius, const geF4v& colour, int segments, int rings);

    void clear() { m_primitives.clear(); }
    // Drops the primitives drawn in the entity's frame; the entity is going
    // away before the list would next be cleared.
    void forgetEntity(const enEntity* entity);

    int getCount() const { return static_cast<int>(m_primitives.size()); }
    const std::vector<enDebugPrimitive>& getPrimitives() const { return m_primitives; }

private:
    enDebugPrimitives() = default;

    void add(std::int32_t kind, const geF3v& point1, const geF3v& point2, const geF3v& point3, const geF4v& colour,
             const enEntity* reference);

    std::vector<enDebugPrimitive> m_primitives;
};
