/*
 * Runs the shared step of the marker cameras: find the list by name, let the derived class choose
 * a place for the car's position, and have the static camera stand there.
 */
#include "behaviours/cameras/aiMarkerCameraBase.h"

#include "core/broker/enParamNode.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enMarkerManager.h"

namespace
{
constexpr const char* kAiMarkerCameraBaseListKey = "Camera MarkerListName";
constexpr const char* kAiMarkerCameraBaseCameraKey = "CameraID";
}

aiMarkerCameraBase::aiMarkerCameraBase(const char* className)
    : aiCamera(className)
{
}

std::unique_ptr<enXmlElement> aiMarkerCameraBase::writeParams() const
{
    // Takes the name given by the derived class, so each kind of camera is written under its own.
    auto element = std::make_unique<enXmlElement>(getClassName());
    enParamNode node(element.get());
    node.setString(kAiMarkerCameraBaseListKey, markerListName);
    node.setInt(kAiMarkerCameraBaseCameraKey, cameraIndex);
    return element;
}

void aiMarkerCameraBase::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getString(kAiMarkerCameraBaseListKey, markerListName);
    node.getInt(kAiMarkerCameraBaseCameraKey, cameraIndex);
}

void aiMarkerCameraBase::start(enEntity& entity)
{
    m_static.cameraIndex = cameraIndex;
    update(entity);
}

void aiMarkerCameraBase::update(enEntity& entity)
{
    if (editorsOpen())
        return;
    // Looked up each step, so a list that appears after start is picked up.
    const enMarkerList* list = enMarkerManager::instance().getList(markerListName);
    if (list == nullptr)
        return;
    // The position must be set before the static camera updates from it.
    m_static.position = place(*list, entity.get3d().transform.row(3));
    m_static.update(entity);
}
