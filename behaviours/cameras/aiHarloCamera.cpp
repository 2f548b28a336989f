/*
 * Eases a camera toward a point beside the entity that is worked out from where the camera already
 * stands. update seeds the camera record on its first run, calls placeDesired, moves part of the
 * way there, then handles the height keys. The camera's place is read back from the record each
 * step, so anything else that moves the record also shifts the side the camera keeps to. The
 * pending first view is shared by all instances, and the first one to update uses it up.
 */
#include "behaviours/cameras/aiHarloCamera.h"

#include "core/graphics/enCamera.h"
#include "core/services/enInputDevices.h"
#include "core/broker/enParamNode.h"
#include "framework/entities/enEntity.h"

#include <algorithm>

namespace
{
constexpr const char* kMinimumKey = "Distance Min";
constexpr const char* kMaximumKey = "Distance Max";
constexpr const char* kHeightKey = "Height";
constexpr const char* kPivotKey = "Pivot (0-1)";

constexpr float kAiHarloCameraStepsPerSecond = 30.0f;
constexpr float kLookHeightScale = 1.5f;
constexpr float kViewDrop = 0.15f; // y of the view direction
constexpr float kHeightStep = 0.1f;
constexpr float kMaximumHeight = 20.0f;

bool g_firstViewPending = true;

geF44m rawLookAt(const geF3v& eye, const geF3v& target)
{
    geF44m view;
    buildLookAtMatrix44(eye, target, geF3v::unitY, view);
    return view;
}
}

aiHarloCamera::aiHarloCamera()
    : aiCamera(kClassName)
{
}

void aiHarloCamera::armFirstView()
{
    g_firstViewPending = true;
}

std::unique_ptr<enAI> aiHarloCamera::create() const
{
    return std::make_unique<aiHarloCamera>();
}

std::unique_ptr<enXmlElement> aiHarloCamera::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setFloat(kMinimumKey, minimumDistance);
    node.setFloat(kMaximumKey, maximumDistance);
    node.setFloat(kHeightKey, height);
    node.setFloat(kPivotKey, pivot);
    return element;
}

void aiHarloCamera::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getFloat(kMinimumKey, minimumDistance);
    node.getFloat(kMaximumKey, maximumDistance);
    node.getFloat(kHeightKey, height);
    node.getFloat(kPivotKey, pivot);
}

void aiHarloCamera::setDistances(float minimum, float maximum)
{
    minimumDistance = minimum;
    maximumDistance = maximum;
    m_currentDistance = maximum;
}

void aiHarloCamera::placeDesired(const enEntity& entity, const geF44m& camera)
{
    m_lookPoint = entity.get3d().transform.position() + geF3v(0.0f, height * kLookHeightScale, 0.0f);
    // The side is judged from a point behind the camera along its row 2, by pivot times the
    // current distance: 0.5 * 8 = 4 units.
    geF3v pivotPoint = camera.position() + camera.row(2) * -(pivot * m_currentDistance);
    pivotPoint.y = 0.0f;
    geF3v away = pivotPoint - m_lookPoint;
    away.y = 0.0f;
    // With the pivot point exactly above or below the look point there is no side to keep, so the
    // horizontal part becomes zero.
    const geF3v flat = (away.x == 0.0f && away.z == 0.0f) ? geF3v::zero : normalised(away);
    // Grows by 2 / 30, about 0.067, per call. A maximum read as 12 is reached from 8 in about 60
    // calls; a maximum below the current distance takes effect at once.
    m_currentDistance = std::min(m_currentDistance + m_growthPerSecond / kAiHarloCameraStepsPerSecond, maximumDistance);
    m_direction = geF3v(flat.x, kViewDrop, flat.z);
    m_desired = m_lookPoint + m_direction * m_currentDistance;
}

void aiHarloCamera::update(enEntity& entity)
{
    enCamera* record = getRecord();
    if (!record)
        return;
    const geF44m& transform = entity.get3d().transform;
    // placeDesired reads the camera's position, so the record needs a sensible one first. Without
    // a record the flag stays set and this waits.
    if (m_firstUpdate)
    {
        const geF3v eye = transform.position() + geF3v(0.0f, height, 0.0f);
        record->current = rawLookAt(eye, eye + transform.row(2));
        record->dolly(-m_currentDistance);
        m_firstUpdate = false;
    }
    placeDesired(entity, record->current);
    // Comes after placeDesired, which supplies the place to jump to; the easing below then has no
    // distance left to cover.
    if (g_firstViewPending)
    {
        record->current = rawLookAt(m_desired, m_desired + m_direction);
        g_firstViewPending = false;
    }
    const geF3v position = record->current.position();
    // Covers 0.3 of the remaining way each step: from 10 units off it moves 3 and leaves 7.
    const geF3v next = position + (m_desired - position) * m_smoothing;
    record->current = rawLookAt(next, next + m_direction);
    record->fieldOfView = m_fieldOfView;

    enKeyboard& keys = enInputDevices::instance().getKeyboard();
    if (keys.isKeypadDividePressed())
    {
        height = std::max(height - kHeightStep, 0.0f);
        // Refreshes the desired place for the new height; the camera itself starts moving there on
        // the next update.
        placeDesired(entity, record->current);
    }
    if (keys.isKeypadMultiplyPressed())
    {
        height = std::min(height + kHeightStep, kMaximumHeight);
        placeDesired(entity, record->current);
    }
}
