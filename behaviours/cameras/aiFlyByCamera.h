#pragma once

#include "behaviours/cameras/aiStaticCamera.h"

#include <memory>

class enMarkerList;

// A camera that flies along a marker list from its first marker, steering
// toward the marker after the nearest one, and stops at the last marker.
class aiFlyByCamera : public aiCamera
{
public:
    static constexpr const char* kClassName = "aiFlyByCamera";
    static constexpr const char* kDefaultList = "CameraFlyBy";

    aiFlyByCamera();

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;
    void start(enEntity& entity) override;

    const geF3v& getPosition() const { return m_position; }
    const geF3v& getDirection() const { return m_direction; }

    enName markerListName{kDefaultList};
    float speed = 1.0f; // units per step

private:
    void advance(const enMarkerList& list);

    aiStaticCamera m_static;
    bool m_listFound = false;
    geF3v m_position;
    geF3v m_direction;
};
