#pragma once

#include "behaviours/cameras/aiStaticCamera.h"

#include <memory>

class enMarkerList;

// What the cameras placed by a marker list share: the list's name and
// camera index as parameters, and a static camera that each step stands at
// the place the class picks from the list and looks at the car. Nothing is
// written while the scene has no list of that name.
class aiMarkerCameraBase : public aiCamera
{
public:
    static constexpr const char* kDefaultList = "CameraList";

    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;
    // Gives the static camera this camera's index, then updates.
    void start(enEntity& entity) override;

    const aiStaticCamera& getStaticCamera() const { return m_static; }

    enName markerListName{kDefaultList};

protected:
    explicit aiMarkerCameraBase(const char* className);

    // Where the camera stands this step.
    virtual geF3v place(const enMarkerList& list, const geF3v& carPosition) = 0;

    aiStaticCamera m_static;
};
