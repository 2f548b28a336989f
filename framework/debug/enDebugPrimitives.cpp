/*
 * Collects debug drawings as plain records in one list. The typed add functions bring their
 * arguments to a common form of three 3D points, a colour, a kind and a reference entity, and hand
 * it to the private add, which appends the record. A sphere has no kind of its own: it is broken
 * up into 3D lines in world space.
 */
#include "framework/debug/enDebugPrimitives.h"

#include <cmath>

namespace
{
constexpr float kPi = 3.14159265358979323846f;

geF3v flat(const geF2v& point)
{
    return geF3v(point.x, point.y, 0.0f);
}
}

enDebugPrimitives& enDebugPrimitives::instance()
{
    static enDebugPrimitives* const primitives = new enDebugPrimitives;
    return *primitives;
}

void enDebugPrimitives::addRect2d(const geF2v& corner1, const geF2v& corner2, const geF4v& colour)
{
    add(enDebugPrimitive::kRect2d, flat(corner1), flat(corner2), geF3v::zero, colour, nullptr);
}

void enDebugPrimitives::addLine2d(const geF2v& start, const geF2v& end, const geF4v& colour)
{
    add(enDebugPrimitive::kLine2d, flat(start), flat(end), geF3v::zero, colour, nullptr);
}

void enDebugPrimitives::addPoint2d(const geF2v& point, const geF4v& colour)
{
    add(enDebugPrimitive::kPoint2d, flat(point), geF3v::zero, geF3v::zero, colour, nullptr);
}

void enDebugPrimitives::addLine3d(const geF3v& start, const geF3v& end, const geF4v& colour,
                                  const enEntity* reference)
{
    add(enDebugPrimitive::kLine3d, start, end, geF3v::zero, colour, reference);
}

void enDebugPrimitives::addPoint3d(const geF3v& point, const geF4v& colour, const enEntity* reference)
{
    add(enDebugPrimitive::kPoint3d, point, geF3v::zero, geF3v::zero, colour, reference);
}

void enDebugPrimitives::addTriangle3d(const geF3v& point1, const geF3v& point2, const geF3v& point3,
                                      const geF4v& colour, const enEntity* reference)
{
    add(enDebugPrimitive::kTriangle3d, point1, point2, point3, colour, reference);
}

void enDebugPrimitives::addSphere(const geF3v& centre, float radius, const geF4v& colour, int segments, int rings)
{
    for (int ring = 1; ring <= rings; ++ring)
    {
        // Dividing by rings + 1 keeps both poles out. With 3 rings the angles are 45, 90 and 135
        // degrees, measured from the bottom pole, so the middle ring has the full radius.
        const float polar = float(ring) * kPi / float(rings + 1);
        const float ringRadius = radius * std::sin(polar);
        // This equals centre.y - radius * cos(polar): with radius 2 around height 0, three rings
        // lie at about -1.41, 0 and 1.41.
        const float height = (centre.y - radius) + radius * (1.0f - std::cos(polar));
        auto ringPoint = [&](int segment) {
            // Segment 0 needs no division, so a sphere of no segments stays finite.
            const float around = segment == 0 ? 0.0f : float(segment) * 2.0f * kPi / float(segments);
            return geF3v(centre.x + ringRadius * std::sin(around), height, centre.z + ringRadius * std::cos(around));
        };
        // The first line starts and ends at the ring's first point.
        const geF3v first = ringPoint(0);
        geF3v previous = first;
        // With 4 segments, the passes add one line of no length and three sides; the closing line
        // below adds the fourth side, which makes 5 lines for the ring.
        for (int segment = 0; segment < segments; ++segment)
        {
            const geF3v point = ringPoint(segment);
            addLine3d(previous, point, colour, nullptr);
            previous = point;
        }
        // With no segments the loop adds nothing, and this line from the first point to itself is
        // all the ring gets.
        addLine3d(previous, first, colour, nullptr);
    }
}

void enDebugPrimitives::forgetEntity(const enEntity* entity)
{
    // Null marks the 2D and world-space drawings, so matching on it would erase all of them.
    if (entity == nullptr)
        return;
    // The records hold bare pointers, so they have to go before the entity does. Those that stay
    // keep their order.
    std::erase_if(m_primitives, [entity](const enDebugPrimitive& primitive) { return primitive.reference == entity; });
}

void enDebugPrimitives::add(std::int32_t kind, const geF3v& point1, const geF3v& point2, const geF3v& point3,
                            const geF4v& colour, const enEntity* reference)
{
    // This reference is good only until the next append, which may move the vector's storage.
    enDebugPrimitive& primitive = m_primitives.emplace_back();
    primitive.points[0] = point1;
    primitive.points[1] = point2;
    primitive.points[2] = point3;
    primitive.colour = colour;
    primitive.kind = kind;
    primitive.reference = reference;
}
