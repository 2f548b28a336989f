/*
 * Drops an entity onto the surface under it by testing a vertical line on each update. A hit gives
 * the new position and, if asked for, a surface normal that turnUpTo makes into a rotation.
 * Without a hit, position and rotation stay as they were.
 */
#include "behaviours/scene/aiSnapToFloor.h"

#include "core/graphics/enGeometryQuery.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "core/geometry/geF33m.h"
#include "core/geometry/geF4q.h"
#include "core/geometry/geTolerances.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"

#include <cmath>

namespace
{
constexpr const char* kAiSnapToFloorOffsetKey = "LockTerrainHeightOffset";
constexpr const char* kNormalKey = "LockEditToSurfaceNormal";
constexpr std::uint32_t kAllBits = 0xFFFFFFFFu;

// The normalised quaternion that turns +y onto the unit normal; a half turn
// about x for a normal straight down.
geF4q turnUpTo(const geF3v& normal)
{
    const geF3v up = geF3v::unitY;
    const geF3v axis = cross(up, normal);
    // One plus the cosine, with the cross product as axis, is a multiple of the half-angle
    // quaternion, so normalising is enough and no trigonometry is needed. For normal (1, 0, 0)
    // this gives (1, 0, 0, -1), then about (0.707, 0, 0, -0.707), a quarter turn about -z.
    geF4q q(1.0f + dot(up, normal), axis.x, axis.y, axis.z);
    const float length = std::sqrt(q.dot(q));
    // For a normal straight down all four parts cancel to zero and could not be divided by the
    // length.
    if (length <= geEpsilon)
        return {0.0f, 1.0f, 0.0f, 0.0f};
    return {q.w / length, q.x / length, q.y / length, q.z / length};
}
}

std::unique_ptr<enXmlElement> aiSnapToFloor::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setFloat(kAiSnapToFloorOffsetKey, heightOffset);
    node.setBool(kNormalKey, alignToNormal);
    return element;
}

void aiSnapToFloor::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getFloat(kAiSnapToFloorOffsetKey, heightOffset);
    node.getBool(kNormalKey, alignToNormal);
}

void aiSnapToFloor::update(enEntity& entity)
{
    geF44m& transform = entity.get3d().transform;
    const geF3v position = transform.position();
    // Starting above the entity still finds a floor it has sunk into by less than 2 units. At y =
    // 5 the line runs from 7 to -995.
    const geF3v start{position.x, position.y + kAbove, position.z};
    const geF3v end{position.x, position.y - kBelow, position.z};
    enGeometryQuery& query = enEntityManager::instance().hitTest(start, end, kAllBits);
    if (query.hasHit())
    {
        geF3v hit;
        query.getHitPosition(hit);
        // Aligning rebuilds the matrix from identity, which drops the entity's earlier heading and
        // scale; without it both are kept.
        if (alignToNormal)
        {
            geF3v normal;
            query.getHitNormal(normal);
            geF33m rotation;
            turnUpTo(normal).toMatrix33(rotation);
            // Row vectors: each row is the image of an axis, a column of the
            // column-vector form.
            transform = geF44m::identity;
            for (int row = 0; row < 3; ++row)
                transform.setRow(row, {rotation.m[0][row], rotation.m[1][row], rotation.m[2][row]});
        }
        // The position goes in after the rotation, because the reset to identity clears this row.
        transform.setRow(3, {hit.x, hit.y + heightOffset, hit.z});
    }
    transform.m[3][3] = 1.0f;
}
