/*
 * Corrects a camera already placed in its record so that the scenery entity neither hides the car
 * nor crowds the camera. Each update compares the direction to the car with the view: far off the
 * axis it only pulls the camera in front of the first obstacle and pushes it out of nearby
 * surfaces, while near the axis followOverGround may also turn the view and ease the motion. The
 * last position and view are kept as the starting point of those eases. It has to run after the
 * behaviour that places the camera, and start has to come first to seed that history.
 */
#include "behaviours/cameras/aiCameraGeometryIntersector.h"

#include "core/graphics/enCamera.h"
#include "core/collision/enCollisionServices.h"
#include "core/broker/enParamNode.h"
#include "core/collision/enSegmentProbe.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr const char* kEntityNameKey = "Intersection Entity Name";
constexpr const char* kAiCameraGeometryIntersectorCameraKey = "CameraID";

constexpr float kCarPointLift = 0.1f;
constexpr float kOffAxis = 0.7f;          // view-axis cosine at or below which only the pull acts
constexpr float kBehindCamera = 0.5f;
constexpr float kPullGap = 0.002f;
constexpr float kNearRadius = 0.06f;
constexpr float kGroundRadius = 0.17f;
constexpr float kSurfaceGap = 0.01f;
constexpr float kReturnGap = 0.35f;
constexpr float kDirectionEase = 0.05f;
constexpr float kDirectionSettled = 0.1f;
constexpr float kBlendEnd = 0.001f;
constexpr float kBlendStart = 0.4f;
constexpr float kBlendRange = 0.6f;
constexpr float kPositionSettled = 0.2f;
constexpr float kDirectionKept = 0.2f;
}

aiCameraGeometryIntersector::aiCameraGeometryIntersector()
    : aiCamera(kClassName)
{
}

std::unique_ptr<enAI> aiCameraGeometryIntersector::create() const
{
    return std::make_unique<aiCameraGeometryIntersector>();
}

std::unique_ptr<enXmlElement> aiCameraGeometryIntersector::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setString(kEntityNameKey, entityName);
    node.setInt(kAiCameraGeometryIntersectorCameraKey, cameraIndex);
    return element;
}

void aiCameraGeometryIntersector::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getString(kEntityNameKey, entityName);
    node.getInt(kAiCameraGeometryIntersectorCameraKey, cameraIndex);
}

void aiCameraGeometryIntersector::start(enEntity&)
{
    if (const enCamera* record = getRecord())
    {
        m_previousPosition = record->current.row(3);
        m_previousDirection = viewDirection(record->current);
    }
    m_directionBlend = false;
    m_positionBlend = false;
    m_blendSteps = 0.0f;
}

// The query object is shared through the collision services, so it is reset before each test.
// Point and normal are filled in only on a hit; callers must check the flag before they use them.
aiCameraGeometryIntersector::Hit aiCameraGeometryIntersector::testSegment(const geF3v& from, const geF3v& to,
                                                                         enEntity& scenery)
{
    enGeometryQuery& query = enCollisionServices::instance().getGeometryQuery();
    query.reset();
    query.testSegment(from, to, &scenery);
    Hit hit;
    hit.hit = query.hasHit();
    if (hit.hit)
    {
        query.getHitPosition(hit.point);
        query.getHitNormal(hit.normal);
    }
    return hit;
}

geF3v aiCameraGeometryIntersector::pushOut(const geF3v& point, float radius, const geF3v& view, enEntity& scenery)
{
    enCollisionRegistry& registry = enCollisionServices::instance().getRegistry();
    // No probe reaches farther than the radius times the view's squared
    // length (when above one): in open air none can hit and the point stays.
    if (registry.isClearAround(point, radius * std::max(1.0f, view.lengthSquared()), &scenery))
        return point;
    const geF3v a = view;
    // b is level and c is perpendicular to both a and b. For a unit view both are as long as its
    // level part: a view of (0.6, -0.8, 0) gives b = (0, 0, 0.6) and c = (0.48, 0.36, 0), each 0.6
    // long.
    const geF3v b{-a.z, 0.0f, a.x};
    const geF3v c{-a.x * a.y, a.x * a.x + a.z * a.z, -a.y * a.z};
    const geF3v diagonals[] = {normalised(a + c), normalised(c + b), normalised(b + a)};
    // Three axes, three diagonals and their opposites make the twelve directions. The diagonals
    // are normalised and so reach the full radius.
    const geF3v reaches[] = {a * radius, c * radius, b * radius, -a * radius, -c * radius, -b * radius,
        diagonals[0] * radius, diagonals[1] * radius, diagonals[2] * radius,
        -diagonals[0] * radius, -diagonals[1] * radius, -diagonals[2] * radius};

    std::vector<enSegmentProbe>& probes = m_probes;
    probes.clear();
    for (const geF3v& reach : reaches)
    {
        enSegmentProbe probe;
        probe.start = point;
        probe.end = point + reach;
        probes.push_back(probe);
    }
    registry.querySegments(probes, &scenery);

    geF3v moved = point;
    // Each hit pushes along its surface normal by the part of the probe beyond the surface: a 0.17
    // probe that hits after 0.05 adds 0.12. All probes start from the original point and their
    // pushes add up, so several hits on one wall move the point farther than one would.
    for (const enSegmentProbe& probe : probes)
    {
        if (probe.hit)
            moved += probe.hitNormal * (probe.end - probe.hitPoint).length();
    }
    return moved;
}

void aiCameraGeometryIntersector::update(enEntity& entity)
{
    enCamera* record = getRecord();
    if (editorsOpen() || record == nullptr)
        return;
    enEntity* scenery = enEntityManager::instance().findEntity(entityName);
    if (scenery == nullptr || scenery->getHitMask() == 0)
        return;

    const geF44m& transform = entity.get3d().transform;
    const geF3v carPoint = transform.row(3) + transform.row(1) * kCarPointLift;
    const geF3v camera = record->current.row(3);
    const geF3v recordView = viewDirection(record->current);
    const geF3v up = record->current.row(1);
    const geF3v toCar = normalised(carPoint - camera);
    // For a unit view this is the cosine of the angle between the view and the car; 0.7 is about
    // 45.6 degrees.
    const float alignment = dot(toCar, recordView);

    geF3v view = recordView;
    geF3v position;
    if (alignment <= kOffAxis)
    {
        // The segment starts at the car, so the nearest hit is the first obstacle seen from there,
        // and the camera goes 0.002 to the car's side of it.
        const Hit hit = testSegment(carPoint, camera - toCar * kBehindCamera, *scenery);
        position = hit.hit ? hit.point + toCar * kPullGap : camera;
        position = pushOut(position, kNearRadius, view, *scenery);
        // Stored before the early return, so a later ease starts from where the camera was last
        // step even if nothing was corrected.
        m_previousPosition = position;
        m_previousDirection = view;
        if (position == camera)
            return;
    }
    else
    {
        position = followOverGround(carPoint, camera, alignment, view, *scenery);
        m_previousPosition = position;
        m_previousDirection = view;
        // A turn alone rewrites the record only when a component changes by more than 0.2. A
        // smaller one is dropped from the record but still kept in m_previousDirection.
        const geF3v turn = view - recordView;
        const bool viewKept =
            std::fabs(turn.x) <= kDirectionKept && std::fabs(turn.y) <= kDirectionKept && std::fabs(turn.z) <= kDirectionKept;
        if (position == camera && viewKept)
            return;
    }
    // The record's own up row is passed on, so the camera's roll survives the rewrite.
    record->current = cameraLookAt(position, position + view, up);
}

// Handles three cases in order: ground between the car point and the level of the view axis,
// scenery between that level point and the camera, and neither. The first two always start the
// view ease and only the second starts the position ease; a flag once set stays on over later
// steps until its own settling test clears it.
geF3v aiCameraGeometryIntersector::followOverGround(const geF3v& carPoint, const geF3v& camera, float alignment,
                                                    geF3v& view, enEntity& scenery)
{
    const geF3v axisPoint = camera + view * alignment;
    const float lift = carPoint.y - axisPoint.y;
    geF3v level{carPoint.x, axisPoint.y, carPoint.z}; // the car point at the axis point's height

    geF3v position;
    const Hit ground = testSegment(carPoint, level, scenery);
    if (ground.hit)
    {
        // Looks down from the car's height to the camera. A hit means the ground lies above the
        // camera, which is lifted onto it; otherwise the camera takes the height of the ground
        // found at the car and looks level.
        const Hit below = testSegment({camera.x, carPoint.y, camera.z}, camera, scenery);
        if (below.hit)
        {
            position = below.point + below.normal * kSurfaceGap;
        }
        else
        {
            position = camera;
            position.y = ground.point.y;
            position += ground.normal * kSurfaceGap;
            view.y = 0.0f;
        }
        position = pushOut(position, kGroundRadius, view, scenery);
        m_directionBlend = true;
        m_blendSteps = 0.0f;
    }
    else
    {
        const Hit between = testSegment(level, camera, scenery);
        if (between.hit)
        {
            position = pushOut(between.point + between.normal * kSurfaceGap, kGroundRadius, view, scenery);
            const geF3v reference =
                std::fabs(level.y - position.y) < std::fabs(level.y - carPoint.y) ? carPoint : level;
            // Keeps the camera's distance from the reference point: it goes out through the
            // corrected position to the old distance. If scenery blocks that path, the camera
            // stops 0.35 off the surface instead.
            const geF3v swung = reference + normalised(position - reference) * (reference - camera).length();
            const Hit back = testSegment(reference, swung, scenery);
            position = back.hit ? back.point + back.normal * kReturnGap : pushOut(swung, kGroundRadius, view, scenery);
            // Aims lower the farther the camera was moved, by the full lift from a move of 0.5 on:
            // a move of 0.25 with a lift of 1 lowers the target by 0.5.
            level.y -= std::fabs(lift) * std::min(1.0f, 2.0f * (position - camera).length());
            view = normalised(level - position);
            m_directionBlend = true;
            m_positionBlend = true;
            m_blendSteps = 0.0f;
        }
        else
        {
            position = pushOut(camera, kGroundRadius, view, scenery);
            // Exact comparison works here because pushOut returns the point unchanged when no
            // probe hits.
            if (!(position == camera))
            {
                level.y -= std::fabs(lift) * std::min(1.0f, 2.0f * (position - camera).length());
                view = normalised(level - position);
                m_directionBlend = true;
                m_blendSteps = 0.0f;
            }
        }
    }

    if (m_directionBlend)
    {
        // Only the height of the view is eased; its level part follows at once. From a previous
        // view (0, 0, 1) to (0, -0.5, 0.866) the eased y is about -0.024, and since the gap is at
        // least 0.1 the ease goes on.
        const geF3v eased = normalised(view * kDirectionEase + m_previousDirection);
        if (std::fabs(view.y - eased.y) >= kDirectionSettled)
            view.y = eased.y;
        else
            m_directionBlend = false;
    }
    if (m_positionBlend)
    {
        if (kBlendLength - m_blendSteps > kBlendEnd)
            m_blendSteps += 1.0f;
        // The share of the shift taken this step grows with the steps since the last correction:
        // 0.41 at step 1, 0.7 at step 30 and 1 at step 60. While corrections keep resetting the
        // count it stays at 0.41.
        const float f = m_blendSteps / kBlendLength * kBlendRange + kBlendStart;
        const geF3v shift = position - m_previousPosition;
        if (shift.length() < kPositionSettled)
            m_positionBlend = false;
        else
            position = m_previousPosition + shift * f;
    }
    return position;
}
