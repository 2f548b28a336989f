/*
 * Moves a viewpoint through a list of markers and hands it to an inner static camera each step.
 * start takes the position from the first marker and the direction from the first two; update then
 * moves, steers and passes the result on. Speed is held in units per step but stored in the
 * parameters per second.
 */
#include "behaviours/cameras/aiFlyByCamera.h"

#include "core/broker/enParamNode.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enMarkerManager.h"

namespace
{
constexpr const char* kListKey = "Marker List Name";
constexpr const char* kAiFlyByCameraSpeedKey = "Speed";
constexpr const char* kAiFlyByCameraCameraKey = "CameraID";

constexpr float kAiFlyByCameraStepsPerSecond = 30.0f;
constexpr float kSecondsPerStep = 0.033333335f;
constexpr float kSteering = 0.002f; // per unit of speed, per second
}

aiFlyByCamera::aiFlyByCamera()
    : aiCamera(kClassName)
{
}

std::unique_ptr<enAI> aiFlyByCamera::create() const
{
    return std::make_unique<aiFlyByCamera>();
}

std::unique_ptr<enXmlElement> aiFlyByCamera::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setString(kListKey, markerListName);
    // Stored per second: the default of 1 unit per step is written as 30, and readParams turns 30
    // back into about 1.
    node.setFloat(kAiFlyByCameraSpeedKey, speed * kAiFlyByCameraStepsPerSecond);
    node.setInt(kAiFlyByCameraCameraKey, cameraIndex);
    return element;
}

void aiFlyByCamera::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getString(kListKey, markerListName);
    node.getFloat(kAiFlyByCameraSpeedKey, speed);
    speed *= kSecondsPerStep;
    node.getInt(kAiFlyByCameraCameraKey, cameraIndex);
}

void aiFlyByCamera::start(enEntity&)
{
    const enMarkerList* list = enMarkerManager::instance().getList(markerListName);
    m_listFound = list != nullptr;
    // Two markers are needed to give a direction; with fewer, position and direction keep the
    // values they had.
    if (list != nullptr && list->getCount() > 1)
    {
        m_position = list->get(0).getPosition();
        m_direction = normalised(list->get(1).getPosition() - m_position);
    }
    m_static.useEntityPosition = false;
    m_static.position = m_position;
    m_static.direction = m_direction;
    m_static.cameraIndex = cameraIndex;
}

void aiFlyByCamera::update(enEntity& entity)
{
    if (editorsOpen())
        return;
    // Looked up again each step: the list dies with its scene.
    const enMarkerList* list = m_listFound ? enMarkerManager::instance().getList(markerListName) : nullptr;
    // With the list gone or empty the viewpoint stays put, but the static camera below still runs.
    if (list != nullptr && !list->isEmpty())
        advance(*list);
    m_static.position = m_position;
    m_static.direction = m_direction;
    m_static.update(entity);
}

void aiFlyByCamera::advance(const enMarkerList& list)
{
    const geF3v next = m_position + m_direction * speed;
    int nearest = 0;
    float nearestSquared = (list.get(0).getPosition() - m_position).lengthSquared();
    // Distances are taken from the place before this step's move, and on a tie the earlier marker
    // wins.
    for (int i = 1; i < list.getCount(); ++i)
    {
        const float squared = (list.get(i).getPosition() - m_position).lengthSquared();
        if (squared < nearestSquared)
        {
            nearest = i;
            nearestSquared = squared;
        }
    }
    // Ends the flight at the last marker, and keeps nearest + 1 inside the list below.
    if (nearest == list.getCount() - 1)
        return;
    const geF3v toward = normalised(list.get(nearest + 1).getPosition() - next);
    if (toward == geF3v::zero)
        return;
    m_position = next;
    // At speed 1 the pull is 1 * 0.002 * 30 = 0.06 against a direction of length 1, so a marker at
    // right angles turns the flight by about 3.4 degrees in a step.
    m_direction = normalised(m_direction + toward * speed * kSteering * kAiFlyByCameraStepsPerSecond);
}
