#pragma once

#include "behaviours/cameras/aiCamera.h"
#include "core/collision/enSegmentProbe.h"

#include <memory>
#include <vector>

class enEntity;

// Keeps a camera out of the scenery and its car in sight: pulls the camera
// in front of what hides the car, pushes it out of nearby geometry and,
// when the car is near the view axis, eases the camera and its view over
// ground that rises between them. Works on the collision geometry of one
// named entity through the collision services: one segment test at a time
// and one batch of twelve probes per push-out that is not in open air.
class aiCameraGeometryIntersector : public aiCamera
{
public:
    static constexpr const char* kClassName = "aiCameraGeometryIntersector";
    static constexpr const char* kDefaultEntityName = "landscape";
    static constexpr float kBlendLength = 60.0f; // steps

    aiCameraGeometryIntersector();

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;
    void start(enEntity& entity) override;

    bool isDirectionBlending() const { return m_directionBlend; }
    bool isPositionBlending() const { return m_positionBlend; }

    enName entityName{kDefaultEntityName};

private:
    struct Hit
    {
        bool hit = false;
        geF3v point;
        geF3v normal;
    };

    // The nearest hit of the segment on the scenery.
    static Hit testSegment(const geF3v& from, const geF3v& to, enEntity& scenery);
    // The point moved out of the scenery by the probes that reach into it.
    geF3v pushOut(const geF3v& point, float radius, const geF3v& view, enEntity& scenery);
    // The car near the view axis: the camera position, and the view
    // direction updated in place.
    geF3v followOverGround(const geF3v& carPoint, const geF3v& camera, float alignment, geF3v& view,
                           enEntity& scenery);

    float m_blendSteps = 0.0f; // [0, 60]
    bool m_directionBlend = false;
    bool m_positionBlend = false;
    geF3v m_previousPosition;
    geF3v m_previousDirection;
    std::vector<enSegmentProbe> m_probes; // the push-out's batch, kept between steps
};
